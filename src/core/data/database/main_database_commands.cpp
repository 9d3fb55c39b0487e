/*
 * Reads commands by program through command_rows on this object's connection, and counts commands
 * per program. The count reuses a finished read-ahead when the connection has written nothing
 * since that read-ahead began.
 */
#include "core/data/database/command_rows.h"
#include "core/data/database/main_database.h"

namespace vantrel {

QList<BaseCommand> MainDatabase::selectCommandsOfProgram(const QString& programId) {
    return command_rows::select(*m_native,
                                Where::equals(QStringLiteral("fk_program_id"), programId));
}

QHash<QString, QList<BaseCommand>> MainDatabase::selectCommandsOfPrograms(
    const QStringList& programIds) {
    // An empty list returns an empty table without running a query.
    if (programIds.isEmpty()) return {};
    return command_rows::selectByProgram(*m_native,
                                         Where::isIn(QStringLiteral("fk_program_id"), programIds));
}

QHash<QString, qsizetype> MainDatabase::countCommandsByProgram() {
    if (m_prefetch) {
        // Taking the read-ahead out of m_prefetch means each one is used at most once; get() waits
        // for it to finish.
        Prefetch prefetch = *std::exchange(m_prefetch, std::nullopt);
        std::optional<CommandCounts> read = prefetch.result.get();
        // Any write since the read-ahead began makes its count stale, so the count is read again
        // here.
        if (read && m_native->totalChanges() == prefetch.changesAtStart) return *std::move(read);
    }
    return command_rows::countByProgram(*m_native);
}

}  // namespace vantrel
