#pragma once

#include <QCoroTask>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

#include "core/data/data_sources/command_persistent_data_source.h"
#include "core/data/data_sources/script_file_data_source.h"
#include "core/data/entities/program.h"
#include "core/data/models/interactable_command.h"

namespace vantrel {

/// Loads one program's commands as feed nodes, from the database or from its script file,
/// as the program's storage type says.
class GetProgramCommandsUsecase {
public:
    /// Parses a script file: its commands, or nothing when the file cannot be found. A script
    /// that does not parse is thrown as an error.
    using ParseScript =
        std::function<QCoro::Task<std::optional<QList<BaseCommand>>>(FileSystemEntity file)>;

    GetProgramCommandsUsecase(std::shared_ptr<CommandPersistentDataSource> commandDataSource,
                              ParseScript parseScript,
                              std::shared_ptr<ScriptFileDataSource> scriptFileDataSource);

    /// The program's commands in execution order, each an idle, unselected node. A script
    /// program without a script-file record, or whose file is missing, has none.
    QCoro::Task<QList<InteractableCommandPtr>> call(Program program) const;

private:
    std::shared_ptr<CommandPersistentDataSource> m_commandDataSource;
    ParseScript m_parseScript;
    std::shared_ptr<ScriptFileDataSource> m_scriptFileDataSource;
};

}  // namespace vantrel
