#pragma once

#include "core/data/entities/commands/command_copy.h"
#include "features/installation/domain/command_executor/command_executor.h"

namespace vantrel {

/// Copies a file into a folder, a file to a file, or a folder tree into a folder.
class CommandExecutorCopy : public CommandExecutor<CommandCopy> {
public:
    QCoro::Task<InstallResult<CommandCopy>> call(CommandCopy command) override;
};

}  // namespace vantrel
