#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <QStringList>
#include "core/data/entities/commands/base_command.h"

namespace vantrel {

/// Access to the five command tables.
class CommandPersistentDataSource {
public:
    virtual ~CommandPersistentDataSource() = default;

    /// The program's commands of all kinds, ordered by index.
    virtual QCoro::Task<QList<BaseCommand>> fetchCommandsByProgramId(QString programId) = 0;
    /// The commands of each of the programs, by program id (a program without any is left
    /// out), each list ordered by index: one read of each table for the whole list.
    virtual QCoro::Task<QHash<QString, QList<BaseCommand>>> fetchCommandsByProgramIds(
        QStringList programIds) = 0;
    /// How many commands each program has, by program id (a program without any is left out):
    /// a count, which reads no command.
    virtual QCoro::Task<QHash<QString, qsizetype>> countCommandsByProgramId() = 0;
    /// Inserts all rows in one transaction: all or nothing.
    virtual QCoro::Task<> insertAll(QList<BaseCommand> commands) = 0;
    /// Deletes the program's rows from each of the five tables.
    virtual QCoro::Task<> deleteExistingCommandsByProgramId(QString programId) = 0;
    /// Replaces the program's whole command list in one transaction: on failure the old
    /// list stays exactly as it was.
    virtual QCoro::Task<> replaceCommandsOfProgram(QString programId,
                                                   QList<BaseCommand> commands) = 0;
};

}  // namespace vantrel
