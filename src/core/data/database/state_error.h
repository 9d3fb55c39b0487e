#pragma once

#include <QString>
#include <stdexcept>

namespace vantrel {

/// A query result that contradicts what the caller expects, such as more than one row where
/// at most one is expected.
class StateError : public std::logic_error {
public:
    explicit StateError(const QString& message) : std::logic_error(message.toStdString()) {}
};

}  // namespace vantrel
