#pragma once

#include "features/installation/domain/failures/install_failure.h"

namespace vantrel {

/// The source of a copy or move, the target of a delete, or the executable of an exec does not
/// exist.
class FailureFileNotFound final : public InstallFailure {
public:
    [[nodiscard]] QString toString() const override;
};

}  // namespace vantrel
