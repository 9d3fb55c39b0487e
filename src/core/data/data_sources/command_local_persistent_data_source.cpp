/*
 * Stores commands of five kinds, each kind in its own table on the MainDatabase. Writes go through
 * two helpers: insertByKind sorts a mixed list by the alternative each command's variant holds and
 * bulk-inserts each group into its table, and deleteOfProgram removes a program's rows from all
 * five tables by fk_program_id. insertAll and replaceCommandsOfProgram run these helpers inside a
 * database transaction; reads are single database calls.
 */
#include "core/data/data_sources/command_local_persistent_data_source.h"

#include "core/data/database/main_database.h"

namespace vantrel {

CommandLocalPersistentDataSource::CommandLocalPersistentDataSource(
    std::shared_ptr<MainDatabase> database)
    : m_database(std::move(database)) {}

QCoro::Task<QList<BaseCommand>> CommandLocalPersistentDataSource::fetchCommandsByProgramId(
    QString programId) {
    co_return m_database->selectCommandsOfProgram(programId);
}

QCoro::Task<QHash<QString, QList<BaseCommand>>>
CommandLocalPersistentDataSource::fetchCommandsByProgramIds(QStringList programIds) {
    co_return m_database->selectCommandsOfPrograms(programIds);
}

QCoro::Task<QHash<QString, qsizetype>>
CommandLocalPersistentDataSource::countCommandsByProgramId() {
    co_return m_database->countCommandsByProgram();
}

void CommandLocalPersistentDataSource::insertByKind(const QList<BaseCommand>& commands) {
    QList<CommandExecute> executes;
    QList<CommandCopy> copies;
    QList<CommandDelete> deletes;
    QList<CommandMove> moves;
    QList<CommandMakeDir> makeDirs;
    // Each command lands in exactly one group, so the five inserts together cover the whole input.
    for (const auto& command : commands) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                // Any alternative other than the first four falls into the make-directory group.
                if constexpr (std::is_same_v<T, CommandExecute>)
                    executes << c;
                else if constexpr (std::is_same_v<T, CommandCopy>)
                    copies << c;
                else if constexpr (std::is_same_v<T, CommandDelete>)
                    deletes << c;
                else if constexpr (std::is_same_v<T, CommandMove>)
                    moves << c;
                else
                    makeDirs << c;
            },
            command.variant());
    }
    // Groups are inserted copy, execute, delete, move, make-directory; an empty group still gets
    // its insertAll call.
    MainDatabase& db = *m_database;
    db.insertAll(db.commandsCopy(), copies);
    db.insertAll(db.commandsExecuteTable(), executes);
    db.insertAll(db.commandsDelete(), deletes);
    db.insertAll(db.commandsMove(), moves);
    db.insertAll(db.commandsMakeDir(), makeDirs);
}

void CommandLocalPersistentDataSource::deleteOfProgram(const QString& programId) {
    MainDatabase& db = *m_database;
    // One Where is built and reused for all five tables, which all tie a command to its program by
    // fk_program_id.
    const Where where = Where::equals(QStringLiteral("fk_program_id"), programId);
    db.deleteWhere(db.commandsExecuteTable(), where);
    db.deleteWhere(db.commandsCopy(), where);
    db.deleteWhere(db.commandsDelete(), where);
    db.deleteWhere(db.commandsMove(), where);
    db.deleteWhere(db.commandsMakeDir(), where);
}

QCoro::Task<> CommandLocalPersistentDataSource::insertAll(QList<BaseCommand> commands) {
    // Commands of every kind share this one transaction, so a failing insert into any table undoes
    // the inserts into the others.
    m_database->transaction([&] { insertByKind(commands); });
    co_return;
}

QCoro::Task<> CommandLocalPersistentDataSource::deleteExistingCommandsByProgramId(
    QString programId) {
    // The five deletions run one after the other, with no transaction opened here.
    deleteOfProgram(programId);
    co_return;
}

QCoro::Task<> CommandLocalPersistentDataSource::replaceCommandsOfProgram(
    QString programId, QList<BaseCommand> commands) {
    m_database->transaction([&] {
        // Old rows are deleted before the new ones are inserted, in the same transaction, so the
        // program ends up with only the new list.
        deleteOfProgram(programId);
        insertByKind(commands);
    });
    co_return;
}

}  // namespace vantrel
