#pragma once

#include "core/data/entities/commands/command_copy.h"
#include "features/installation/domain/command_executor/command_executor.h"

namespace vantrel {

/// Copies a file into a folder or to a file path, or a folder tree into a folder. What the
/// destination is (a folder there, or a path to write) is decided when the command runs.
class CommandExecutorCopy : public CommandExecutor<CommandCopy> {
public:
    QCoro::Task<InstallResult<CommandCopy>> call(CommandCopy command) override;
};

}  // namespace vantrel
