/*
 * Implements the script-file store as direct calls on the MainDatabase's script_files table; each
 * task makes one call and returns its result.
 */
#include "core/data/data_sources/script_file_local_data_source.h"

#include "core/data/database/main_database.h"

namespace vantrel {

ScriptFileLocalDataSource::ScriptFileLocalDataSource(std::shared_ptr<MainDatabase> database)
    : m_database(std::move(database)) {}

QCoro::Task<std::optional<ScriptFile>> ScriptFileLocalDataSource::fetchByProgramId(
    QString programId) {
    // The program link is the fk_program column; no matching row gives an empty optional.
    co_return m_database->selectSingleOrNull(
        m_database->scriptFiles(), Where::equals(QStringLiteral("fk_program"), programId));
}

QCoro::Task<QList<ScriptFile>> ScriptFileLocalDataSource::fetchAll() {
    // With no Where, the whole table is read.
    co_return m_database->select(m_database->scriptFiles());
}

QCoro::Task<> ScriptFileLocalDataSource::insert(ScriptFile scriptFile) {
    m_database->insertOrUpdate(m_database->scriptFiles(), scriptFile);
    co_return;
}

}  // namespace vantrel
