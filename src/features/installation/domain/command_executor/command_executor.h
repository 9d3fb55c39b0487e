#pragma once

#include <stdexcept>

#include "features/installation/domain/command_executor/any_command_executor.h"

namespace vantrel {

/// Carries out the commands of one kind T. Stateless; `call` returns the command it was given
/// on success, a foreseen failure otherwise, and throws on unforeseen errors.
template <typename T>
class CommandExecutor : public AnyCommandExecutor {
public:
    virtual QCoro::Task<InstallResult<T>> call(T command) = 0;

    /// `call` for a command that a stop may end early; executors whose work cannot be ended
    /// ignore `stop`. By value: the overrides are coroutines that keep it past their first wait.
    virtual QCoro::Task<InstallResult<T>> callStoppable(
        T command, std::stop_token /*stop*/) {  // NOLINT(performance-unnecessary-value-param)
        return call(std::move(command));
    }

    /// `callStoppable` that also fills `details` (output, restart); executors that run no
    /// program leave it as it is.
    virtual QCoro::Task<InstallResult<T>> callReporting(T command, std::stop_token stop,
                                                        CommandRunDetails& details) {
        static_cast<void>(details);
        return callStoppable(std::move(command), std::move(stop));
    }

    QCoro::Task<InstallResult<BaseCommand>> callCommand(BaseCommand command) final {
        std::stop_token never;
        co_return co_await callStoppableCommand(std::move(command), std::move(never));
    }

    QCoro::Task<InstallResult<BaseCommand>> callStoppableCommand(BaseCommand command,
                                                                 std::stop_token stop) final {
        CommandRunDetails details;
        co_return co_await callReportingCommand(std::move(command), std::move(stop), details);
    }

    QCoro::Task<InstallResult<BaseCommand>> callReportingCommand(BaseCommand command,
                                                                 std::stop_token stop,
                                                                 CommandRunDetails& details) final {
        const T* typed = command.template as<T>();
        if (typed == nullptr) {
            throw std::invalid_argument("command " + command.toString().toStdString() +
                                        " handed to the executor of another kind");
        }
        InstallResult<T> result = co_await callReporting(*typed, std::move(stop), details);
        if (result.isFailure()) {
            co_return InstallResult<BaseCommand>::failure(result.failureValue());
        }
        co_return InstallResult<BaseCommand>::success(BaseCommand(result.value()));
    }
};

}  // namespace vantrel
