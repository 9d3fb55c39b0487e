/*
 * Gathers a program, its commands as plain values and its script-file record for the editor, using
 * GetProgramCommandsUsecase's non-run call.
 */
#include "features/management/domain/use_cases/get_editable_program_usecase.h"

#include "features/management/domain/command_parser/script_parse_error.h"

namespace vantrel {

QCoro::Task<EditableProgram> GetEditableProgramUsecase::call(QString programId) const {
    // Copied into the frame: this object may be gone before the stores answer.
    const auto programs = m_programDataSource;
    const auto getCommands = m_getProgramCommands;
    const auto scriptFiles = m_scriptFileDataSource;

    EditableProgram entry;
    entry.program = co_await programs->fetchSingle(programId);
    if (!entry.program) co_return entry;

    try {
        const Program program = *entry.program;
        const QList<InteractableCommandPtr> nodes = co_await getCommands->call(program);
        QList<BaseCommand> commands;
        commands.reserve(nodes.size());
        for (const auto& node : nodes) commands.append(node->command);
        entry.commands = std::move(commands);
    } catch (const ScriptParseError&) {
        entry.commandsError = std::current_exception();
    }
    // Read even after a parse error, so the editor still has the script-file record to change.
    entry.scriptFile = co_await scriptFiles->fetchByProgramId(programId);
    co_return entry;
}

}  // namespace vantrel
