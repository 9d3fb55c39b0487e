#pragma once

#include <QCoroTask>

#include "features/installation/domain/command_executor/executors/command_executor_copy.h"
#include "features/installation/domain/failures/installation_error.h"

namespace vantrel::testing {

/// A copy executor with a fault of Vantrel itself: a copy whose destination names
/// "missing-folder" throws, which ends the run with an error. Every other copy is real.
class FaultingCopyExecutor : public CommandExecutorCopy {
public:
    QCoro::Task<InstallResult<CommandCopy>> call(CommandCopy command) override {
        const QString destination = command.destinationFile().path();
        if (destination.contains(QStringLiteral("missing-folder"))) {
            throw InstallationError(
                QStringLiteral("Cannot copy to \"%1\": a fault of the test").arg(destination));
        }
        co_return co_await CommandExecutorCopy::call(std::move(command));
    }
};

}  // namespace vantrel::testing
