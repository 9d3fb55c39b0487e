#pragma once

#include <memory>

#include "core/data/data_sources/command_persistent_data_source.h"

namespace vantrel {

class MainDatabase;

/// The command store over the five command tables of the MainDatabase.
class CommandLocalPersistentDataSource : public CommandPersistentDataSource {
public:
    explicit CommandLocalPersistentDataSource(std::shared_ptr<MainDatabase> database);

    QCoro::Task<QList<BaseCommand>> fetchCommandsByProgramId(QString programId) override;
    QCoro::Task<QHash<QString, QList<BaseCommand>>> fetchCommandsByProgramIds(
        QStringList programIds) override;
    QCoro::Task<QHash<QString, qsizetype>> countCommandsByProgramId() override;
    QCoro::Task<> insertAll(QList<BaseCommand> commands) override;
    QCoro::Task<> deleteExistingCommandsByProgramId(QString programId) override;
    QCoro::Task<> replaceCommandsOfProgram(QString programId, QList<BaseCommand> commands) override;

private:
    /// Plain inserts by kind: copy, execute, delete, move, make-directory.
    void insertByKind(const QList<BaseCommand>& commands);
    /// One deletion per command table, in kind order.
    void deleteOfProgram(const QString& programId);

    std::shared_ptr<MainDatabase> m_database;
};

}  // namespace vantrel
