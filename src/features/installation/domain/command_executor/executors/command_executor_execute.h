#pragma once

#include "core/data/entities/commands/command_execute.h"
#include "features/installation/domain/command_executor/command_executor.h"

namespace vantrel {

/// Runs an executable with its arguments and judges it by its exit code.
class CommandExecutorExecute : public CommandExecutor<CommandExecute> {
public:
    QCoro::Task<InstallResult<CommandExecute>> call(CommandExecute command) override;
};

}  // namespace vantrel
