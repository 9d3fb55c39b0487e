#pragma once

#include "core/data/entities/commands/command_execute.h"
#include "features/installation/domain/command_executor/command_executor.h"
#include "features/installation/domain/command_executor/process_tree.h"

namespace vantrel {

/// Runs an executable with its arguments and judges it by its exit code. A stop ends the
/// program with every process it started (see ProcessTree).
class CommandExecutorExecute : public CommandExecutor<CommandExecute> {
public:
    /// `stopGrace`: how long an ended program's processes get to end by themselves before
    /// they are killed.
    explicit CommandExecutorExecute(
        std::chrono::milliseconds stopGrace = ProcessTree::kDefaultGrace);

    QCoro::Task<InstallResult<CommandExecute>> call(CommandExecute command) override;
    QCoro::Task<InstallResult<CommandExecute>> callStoppable(CommandExecute command,
                                                             std::stop_token stop) override;
    /// Also keeps the last 64 KiB of what the program writes (standard output and error in the
    /// order written) and tells whether its exit code asks for a restart.
    QCoro::Task<InstallResult<CommandExecute>> callReporting(CommandExecute command,
                                                             std::stop_token stop,
                                                             CommandRunDetails& details) override;

private:
    std::chrono::milliseconds m_stopGrace;
};

}  // namespace vantrel
