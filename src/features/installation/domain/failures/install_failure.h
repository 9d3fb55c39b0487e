#pragma once

#include <QString>
#include <memory>

namespace vantrel {

/// A foreseen reason why one installation command did not succeed. The run marks the command
/// failed whatever the kind, and keeps the failure on the command's node so that the user can
/// be told why.
class InstallFailure {
public:
    virtual ~InstallFailure() = default;

    /// The class name of the failure kind, for logs and tests.
    [[nodiscard]] virtual QString toString() const = 0;
};

using InstallFailurePtr = std::shared_ptr<const InstallFailure>;

}  // namespace vantrel
