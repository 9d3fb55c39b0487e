#pragma once

#include <QString>
#include <stdexcept>

namespace vantrel {

/// An unforeseen error met while carrying out a command (a folder that cannot be created,
/// access denied, ...). It ends the installation run. (A program that cannot be started is a
/// failed command instead: FailureFileOperation.)
class InstallationError : public std::runtime_error {
public:
    explicit InstallationError(const QString& message);

    [[nodiscard]] QString message() const { return QString::fromUtf8(what()); }
};

}  // namespace vantrel
