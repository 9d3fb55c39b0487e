#pragma once

#include <QCoroTask>
#include <stop_token>

#include "core/data/entities/commands/base_command.h"
#include "core/failures/result.h"
#include "features/installation/domain/command_executor/command_run_details.h"
#include "features/installation/domain/failures/install_failure.h"

namespace vantrel {

/// The outcome of one command: a foreseen failure, or the command that was carried out.
template <typename T>
using InstallResult = Result<InstallFailurePtr, T>;

/// An executor seen through the kind-independent face the coordinator uses.
class AnyCommandExecutor {
public:
    virtual ~AnyCommandExecutor() = default;

    /// Carries out the command, which must be of the executor's kind (std::invalid_argument
    /// otherwise). Unforeseen errors are thrown, foreseen ones returned as failures.
    virtual QCoro::Task<InstallResult<BaseCommand>> callCommand(BaseCommand command) = 0;

    /// The same, for a command that a stop of the installation may end early: an executor
    /// whose work can be ended (a started program) ends it once `stop` is requested and
    /// reports FailureStopped; the others finish their work as usual. The token is taken by
    /// value because the overrides are coroutines that keep it past their first wait.
    virtual QCoro::Task<InstallResult<BaseCommand>> callStoppableCommand(
        BaseCommand command,
        std::stop_token /*stop*/) {  // NOLINT(performance-unnecessary-value-param)
        return callCommand(std::move(command));
    }

    /// The same, also telling what the command's program wrote and whether it asked for a
    /// restart, in `details`, which must outlive the call.
    virtual QCoro::Task<InstallResult<BaseCommand>> callReportingCommand(
        BaseCommand command, std::stop_token stop, CommandRunDetails& details) {
        static_cast<void>(details);
        return callStoppableCommand(std::move(command), std::move(stop));
    }
};

}  // namespace vantrel
