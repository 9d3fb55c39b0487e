/*
 * Routes each command to the executor registered under its command name, after two checks that
 * need no executor. A kind with no entry, or with a null one, gives FailureUnsupportedCommand. Any
 * path or argument holding a NUL gives FailureRefused. The two shorter call overloads supply a
 * token that is never stopped and a local CommandRunDetails, then forward to the full overload, so
 * every check is made in one place.
 */
#include "features/installation/domain/command_executor/command_coordinator.h"

#include "features/installation/domain/command_executor/executors/command_executor_copy.h"
#include "features/installation/domain/command_executor/executors/command_executor_delete.h"
#include "features/installation/domain/command_executor/executors/command_executor_execute.h"
#include "features/installation/domain/command_executor/executors/command_executor_make_dir.h"
#include "features/installation/domain/command_executor/executors/command_executor_move.h"
#include "features/installation/domain/failures/failure_refused.h"
#include "features/installation/domain/failures/failure_unsupported_command.h"

namespace vantrel {

namespace {

/// Every path and argument of the command, as the system would be handed them.
QStringList textsOf(const BaseCommand& command) {
    // Visits the command's variant. An exec command gives its program path followed by its
    // arguments in order, copy and move give their two paths, delete gives its target, and every
    // other kind gives its target folder.
    return std::visit(
        [](const auto& c) -> QStringList {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, CommandExecute>) {
                return QStringList{c.executableFile().path()} + c.arguments();
            } else if constexpr (std::is_same_v<T, CommandCopy> || std::is_same_v<T, CommandMove>) {
                return {c.sourceFile().path(), c.destinationFile().path()};
            } else if constexpr (std::is_same_v<T, CommandDelete>) {
                return {c.targetEntity().path()};
            } else {
                return {c.targetDirectory().path()};
            }
        },
        command.variant());
}

}  // namespace

CommandCoordinator::CommandCoordinator(Executors executors) : m_executors(std::move(executors)) {}

CommandCoordinator CommandCoordinator::defaultExecutors(
    std::shared_ptr<CommandExecutorCopy> copy, std::shared_ptr<CommandExecutorDelete> remove,
    std::shared_ptr<CommandExecutorExecute> execute,
    std::shared_ptr<CommandExecutorMakeDir> makeDir, std::shared_ptr<CommandExecutorMove> move) {
    // The keys are the names the commands carry, so call finds each executor by
    // command.commandName().
    return CommandCoordinator(Executors{
        {CommandName::exec, std::move(execute)},
        {CommandName::copy, std::move(copy)},
        {CommandName::delete_, std::move(remove)},
        {CommandName::move, std::move(move)},
        {CommandName::makedir, std::move(makeDir)},
    });
}

QCoro::Task<InstallResult<BaseCommand>> CommandCoordinator::call(BaseCommand command) const {
    // A default-constructed token has no stop state, so a stop is never requested.
    std::stop_token never;
    co_return co_await call(std::move(command), std::move(never));
}

QCoro::Task<InstallResult<BaseCommand>> CommandCoordinator::call(BaseCommand command,
                                                                 std::stop_token stop) const {
    // A local details object the caller never sees; it lives until the awaited call ends.
    CommandRunDetails details;
    co_return co_await call(std::move(command), std::move(stop), details);
}

QCoro::Task<InstallResult<BaseCommand>> CommandCoordinator::call(BaseCommand command,
                                                                 std::stop_token stop,
                                                                 CommandRunDetails& details) const {
    const auto found = m_executors.find(command.commandName());
    // A null entry counts as unsupported, so a map built by hand may name a kind without giving it
    // an executor.
    if (found == m_executors.end() || !found->second) {
        co_return InstallResult<BaseCommand>::failure(
            std::make_shared<FailureUnsupportedCommand>(command.commandName()));
    }
    // No path or argument can hold a NUL: the system would take the text as ending there,
    // and act on another file than the one named.
    for (const QString& text : textsOf(command)) {
        // Example: a copy whose source is "a.txt" followed by a NUL and more text is refused with
        // that whole text, and no executor runs.
        if (text.contains(QChar(0))) {
            co_return InstallResult<BaseCommand>::failure(
                std::make_shared<FailureRefused>(RefusalReason::nulCharacter, text));
        }
    }
    // Held here so the executor outlives this call even if the coordinator does not.
    const std::shared_ptr<AnyCommandExecutor> executor = found->second;
    co_return co_await executor->callReportingCommand(std::move(command), std::move(stop), details);
}

}  // namespace vantrel
