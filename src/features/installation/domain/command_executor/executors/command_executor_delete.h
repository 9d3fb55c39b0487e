#pragma once

#include "core/data/entities/commands/command_delete.h"
#include "features/installation/domain/command_executor/command_executor.h"

namespace vantrel {

/// Deletes a file, or a folder with everything in it, or a link itself; never the working
/// folder, its ancestors, the catalogue or the settings file.
class CommandExecutorDelete : public CommandExecutor<CommandDelete> {
public:
    QCoro::Task<InstallResult<CommandDelete>> call(CommandDelete command) override;
};

}  // namespace vantrel
