#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <memory>
#include <optional>

#include "core/data/data_sources/command_persistent_data_source.h"
#include "core/data/data_sources/script_file_data_source.h"
#include "core/data/entities/program.h"
#include "core/data/models/interactable_command.h"
#include "features/management/domain/use_cases/parse_script_file_usecase.h"

namespace vantrel {

/// Loads one program's commands as feed nodes, from the database or from its script file,
/// as the program's storage type says.
class GetProgramCommandsUsecase {
public:
    GetProgramCommandsUsecase(std::shared_ptr<CommandPersistentDataSource> commandDataSource,
                              std::shared_ptr<ParseScriptFileUsecase> parseScriptFile,
                              std::shared_ptr<ScriptFileDataSource> scriptFileDataSource);

    /// The program's commands in execution order, each an idle, unselected node. A script
    /// program without a script-file record, or whose file is missing, has none; a script
    /// that does not parse ends the task with the parser's error.
    QCoro::Task<QList<InteractableCommandPtr>> call(Program program) const;
    /// The same for a run, which must not start on a program whose commands cannot be read: a
    /// script file that is missing ends the task with a ScriptParseError naming its path.
    QCoro::Task<QList<InteractableCommandPtr>> callForRun(Program program) const;
    /// callForRun for each of the programs, by program id: the stored commands of all of them
    /// come from one read, each script is parsed in the order of the list.
    QCoro::Task<QHash<QString, QList<InteractableCommandPtr>>> callForRun(
        QList<Program> programs) const;

private:
    QCoro::Task<QList<InteractableCommandPtr>> load(Program program, bool forRun) const;

    std::shared_ptr<CommandPersistentDataSource> m_commandDataSource;
    std::shared_ptr<ParseScriptFileUsecase> m_parseScriptFile;
    std::shared_ptr<ScriptFileDataSource> m_scriptFileDataSource;
};

}  // namespace vantrel
