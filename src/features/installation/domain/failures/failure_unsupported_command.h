#pragma once

#include "features/installation/domain/failures/install_failure.h"

namespace vantrel {

/// No executor is registered for the kind of a command.
class FailureUnsupportedCommand final : public InstallFailure {
public:
    [[nodiscard]] QString toString() const override;
};

}  // namespace vantrel
