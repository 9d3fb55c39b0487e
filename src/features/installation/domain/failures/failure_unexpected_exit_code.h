#pragma once

#include "features/installation/domain/failures/install_failure.h"

namespace vantrel {

/// An executed process ended with an exit code other than the expected one.
class FailureUnexpectedExitCode final : public InstallFailure {
public:
    [[nodiscard]] QString toString() const override;
};

}  // namespace vantrel
