#pragma once

#include "core/data/entities/commands/command_delete.h"
#include "features/installation/domain/command_executor/command_executor.h"

namespace vantrel {

/// Deletes a file, or a folder with everything in it, or a link itself; never one of Vantrel's
/// own files (own_files.h), the working folder's ancestors or a folder that holds one of them.
class CommandExecutorDelete : public CommandExecutor<CommandDelete> {
public:
    QCoro::Task<InstallResult<CommandDelete>> call(CommandDelete command) override;
};

}  // namespace vantrel
