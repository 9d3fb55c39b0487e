#pragma once

#include "features/installation/domain/failures/install_failure.h"

namespace vantrel {

/// The command was under way when the installation was stopped, and its program (with every
/// process it had started) was ended.
class FailureStopped final : public InstallFailure {
public:
    [[nodiscard]] QString toString() const override;
};

}  // namespace vantrel
