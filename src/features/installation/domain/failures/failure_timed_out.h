#pragma once

#include <chrono>

#include "features/installation/domain/failures/install_failure.h"

namespace vantrel {

/// An executed program did not finish within its command's time limit, and was ended with
/// every process it had started.
class FailureTimedOut final : public InstallFailure {
public:
    explicit FailureTimedOut(std::chrono::seconds limit) : m_limit(limit) {}

    [[nodiscard]] QString toString() const override;

    /// The time limit the program ran out of.
    [[nodiscard]] std::chrono::seconds limit() const { return m_limit; }

private:
    std::chrono::seconds m_limit;
};

}  // namespace vantrel
