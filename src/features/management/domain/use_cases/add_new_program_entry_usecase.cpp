#include "features/management/domain/use_cases/add_new_program_entry_usecase.h"

namespace vantrel {

QCoro::Task<AddNewProgramEntryUsecase::ResultType> AddNewProgramEntryUsecase::call(
    QString categoryId, QList<BaseCommand> commands, std::optional<QString> description,
    bool forcedInstall, QString name, ProgramCommandStorageType storageType, QString scriptPath,
    bool selectedByDefault) const {
    // Copied into the frame: this object may be gone before the stores answer.
    const auto categories = m_categoryDataSource;
    const auto programs = m_programDataSource;
    const auto saveScriptFile = m_saveScriptFile;
    const auto saveCommands = m_saveCommands;
    const QString id = m_getEditingProgramId->call();

    const bool categoryExists = co_await categories->checkExistenceById(categoryId);
    if (!categoryExists) {
        co_return ResultType::failure(std::make_shared<InvalidFieldFailure>());
    }
    Program program(id, categoryId, name, description, selectedByDefault, forcedInstall,
                    storageType);
    // The program row and its commands (or script record) are one write: a process ended
    // midway leaves the old entry or the new one, never the new name over the old commands.
    std::function<QCoro::Task<>()> write =
        [programs, saveScriptFile, saveCommands, program = std::move(program), storageType, id,
         scriptPath, commands = std::move(commands)]() mutable -> QCoro::Task<> {
        co_await programs->insert(program);
        if (storageType == ProgramCommandStorageType::script) {
            co_await saveScriptFile->call(id, scriptPath);
        } else {
            co_await saveCommands->call(commands, id);
        }
    };
    co_await programs->inOneTransaction(std::move(write));
    co_return ResultType::success(id);
}

}  // namespace vantrel
