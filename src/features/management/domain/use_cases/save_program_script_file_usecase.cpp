/*
 * Records the path of a program's script file through the data source, carrying over the id of the
 * record the program already has.
 */
#include "features/management/domain/use_cases/save_program_script_file_usecase.h"

namespace vantrel {

QCoro::Task<> SaveProgramScriptFileUsecase::call(QString programId, QString scriptPath) const {
    const auto dataSource = m_dataSource;
    const std::optional<ScriptFile> existing = co_await dataSource->fetchByProgramId(programId);
    // When no record is stored, the id is empty.
    const QString id = existing ? existing->id() : QString();
    ScriptFile record(id, programId, FileSystemEntity::file(scriptPath));
    co_await dataSource->insert(std::move(record));
}

}  // namespace vantrel
