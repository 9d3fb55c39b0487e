#pragma once

#include <QString>
#include <stdexcept>

namespace vantrel {

/// A bundle that cannot be written or taken in because of what it holds or names: a file
/// outside the working folder, a hostile or damaged archive, a catalogue.json that does not
/// fit. The text says why and names the path or entry concerned. Nothing has been written
/// when it is thrown.
class BundleError : public std::runtime_error {
public:
    explicit BundleError(const QString& message) : std::runtime_error(message.toStdString()) {}
    [[nodiscard]] QString message() const { return QString::fromStdString(what()); }
};

/// The user named something that is not there, or named it ambiguously (a program name that
/// several categories hold). The text lists what matched nothing, or the candidates.
class BundleSelectionError : public std::runtime_error {
public:
    explicit BundleSelectionError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    [[nodiscard]] QString message() const { return QString::fromStdString(what()); }
};

}  // namespace vantrel
