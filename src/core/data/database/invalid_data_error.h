#pragma once

#include <QString>
#include <stdexcept>

namespace vantrel {

/// A row that cannot be written or read: a value of the wrong type, a NULL where the column
/// forbids it, or a stored text that does not decode.
class InvalidDataError : public std::runtime_error {
public:
    InvalidDataError(QString field, const QString& message)
        : std::runtime_error(message.toStdString()), m_field(std::move(field)) {}

    /// The record field or column the error is about.
    [[nodiscard]] const QString& field() const { return m_field; }

private:
    QString m_field;
};

}  // namespace vantrel
