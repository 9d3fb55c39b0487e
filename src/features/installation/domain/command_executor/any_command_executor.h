#pragma once

#include <QCoroTask>

#include "core/data/entities/commands/base_command.h"
#include "core/failures/result.h"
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
};

}  // namespace vantrel
