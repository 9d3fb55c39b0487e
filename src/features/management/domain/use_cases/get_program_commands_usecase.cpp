/*
 * Gives the commands of one program or of many as nodes, either reading stored commands from the
 * database or parsing the program's script file. call and the single callForRun both go through
 * load, and the flag only changes how a missing script file is treated. The list form of
 * callForRun batches every stored program into one database read and sends each script program
 * through load in list order.
 */
#include "features/management/domain/use_cases/get_program_commands_usecase.h"

#include "features/management/domain/command_parser/script_parse_error.h"

namespace vantrel {

GetProgramCommandsUsecase::GetProgramCommandsUsecase(
    std::shared_ptr<CommandPersistentDataSource> commandDataSource,
    std::shared_ptr<ParseScriptFileUsecase> parseScriptFile,
    std::shared_ptr<ScriptFileDataSource> scriptFileDataSource)
    : m_commandDataSource(std::move(commandDataSource)),
      m_parseScriptFile(std::move(parseScriptFile)),
      m_scriptFileDataSource(std::move(scriptFileDataSource)) {}

QCoro::Task<QList<InteractableCommandPtr>> GetProgramCommandsUsecase::call(Program program) const {
    return load(std::move(program), false);
}

QCoro::Task<QList<InteractableCommandPtr>> GetProgramCommandsUsecase::callForRun(
    Program program) const {
    return load(std::move(program), true);
}

QCoro::Task<QHash<QString, QList<InteractableCommandPtr>>> GetProgramCommandsUsecase::callForRun(
    QList<Program> programs) const {
    const auto commandDataSource = m_commandDataSource;
    QStringList storedIds;
    for (const Program& program : programs) {
        if (program.programCommandStorageType() == ProgramCommandStorageType::persistent) {
            storedIds.append(program.id());
        }
    }
    QHash<QString, QList<BaseCommand>> stored;
    // Skips the database when every program is a script program.
    if (!storedIds.isEmpty()) {
        stored = co_await commandDataSource->fetchCommandsByProgramIds(storedIds);
    }
    QHash<QString, QList<InteractableCommandPtr>> byProgram;
    byProgram.reserve(programs.size());
    for (const Program& program : programs) {
        if (program.programCommandStorageType() == ProgramCommandStorageType::persistent) {
            // take removes the list from the hash; a stored program with no commands gets an empty
            // list.
            byProgram.insert(program.id(), makeCommandNodes(stored.take(program.id())));
        } else {
            byProgram.insert(program.id(), co_await load(program, true));
        }
    }
    co_return byProgram;
}

QCoro::Task<QList<InteractableCommandPtr>> GetProgramCommandsUsecase::load(Program program,
                                                                           bool forRun) const {
    // Copied into the frame: this object may be gone before the stores answer.
    const auto commandDataSource = m_commandDataSource;
    const auto parseScriptFile = m_parseScriptFile;
    const auto scriptFileDataSource = m_scriptFileDataSource;

    QList<BaseCommand> commands;
    if (program.programCommandStorageType() == ProgramCommandStorageType::persistent) {
        commands = co_await commandDataSource->fetchCommandsByProgramId(program.id());
    } else {
        const std::optional<ScriptFile> scriptFile =
            co_await scriptFileDataSource->fetchByProgramId(program.id());
        if (scriptFile) {
            // Nothing here catches, so a ScriptParseError from parsing, such as for a file over
            // the size limit, ends the task.
            const auto parsed = co_await parseScriptFile->call(scriptFile->path().path());
            if (parsed.isSuccess()) {
                commands = parsed.value();
            } else if (forRun) {
                throw ScriptParseError::inFile(
                    scriptFile->path().path(),
                    QStringLiteral("does not exist (the commands of \"%1\")").arg(program.name()));
            }
        }
    }

    co_return makeCommandNodes(std::move(commands));
}

}  // namespace vantrel
