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

    QCoro::Task<InstallResult<BaseCommand>> callCommand(BaseCommand command) final {
        const T* typed = command.template as<T>();
        if (typed == nullptr) {
            throw std::invalid_argument("command " + command.toString().toStdString() +
                                        " handed to the executor of another kind");
        }
        InstallResult<T> result = co_await call(*typed);
        if (result.isFailure()) {
            co_return InstallResult<BaseCommand>::failure(result.failureValue());
        }
        co_return InstallResult<BaseCommand>::success(BaseCommand(result.value()));
    }
};

}  // namespace vantrel
