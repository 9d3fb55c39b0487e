#pragma once

#include <QString>
#include <memory>

namespace vantrel {

/// A foreseen reason why one installation command did not succeed. The run only looks at
/// whether a command failed, never at which kind of failure it was.
class InstallFailure {
public:
    virtual ~InstallFailure() = default;

    /// The class name of the failure kind, for logs and tests.
    [[nodiscard]] virtual QString toString() const = 0;
};

using InstallFailurePtr = std::shared_ptr<const InstallFailure>;

}  // namespace vantrel
