#pragma once

#include <map>
#include <memory>

#include "core/data/entities/commands/base_command.h"
#include "features/installation/domain/command_executor/any_command_executor.h"

namespace vantrel {

class CommandExecutorCopy;
class CommandExecutorDelete;
class CommandExecutorExecute;
class CommandExecutorMakeDir;
class CommandExecutorMove;

/// Hands each command to the executor registered for its kind.
class CommandCoordinator {
public:
    using Executors = std::map<CommandName, std::shared_ptr<AnyCommandExecutor>>;

    explicit CommandCoordinator(Executors executors);

    /// The five executors registered for their kinds.
    [[nodiscard]] static CommandCoordinator defaultExecutors(
        std::shared_ptr<CommandExecutorCopy> copy, std::shared_ptr<CommandExecutorDelete> remove,
        std::shared_ptr<CommandExecutorExecute> execute,
        std::shared_ptr<CommandExecutorMakeDir> makeDir, std::shared_ptr<CommandExecutorMove> move);

    /// The result of the command's executor, or FailureUnsupportedCommand when its kind has
    /// none, or FailureRefused when one of its paths or arguments holds a NUL character (no
    /// executor is called then). Errors thrown by the executor pass through.
    QCoro::Task<InstallResult<BaseCommand>> call(BaseCommand command) const;
    /// The same; once `stop` is requested, a command whose work can be ended is ended.
    QCoro::Task<InstallResult<BaseCommand>> call(BaseCommand command, std::stop_token stop) const;
    /// The same; `details` receives what the command's program wrote and whether it asked
    /// for a restart. It must outlive the call.
    QCoro::Task<InstallResult<BaseCommand>> call(BaseCommand command, std::stop_token stop,
                                                 CommandRunDetails& details) const;

    [[nodiscard]] const Executors& executors() const { return m_executors; }

private:
    Executors m_executors;
};

}  // namespace vantrel
