#pragma once

#include <QString>
#include <stdexcept>

namespace vantrel {

/// An error reported by SQLite, or a database file that cannot be used. The message names
/// the database file.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(QString filePath, int code, const QString& message)
        : std::runtime_error(message.toStdString()),
          m_filePath(std::move(filePath)),
          m_code(code) {}

    [[nodiscard]] const QString& filePath() const { return m_filePath; }
    /// SQLite's (extended) result code, or 0 when the error did not come from SQLite.
    [[nodiscard]] int code() const { return m_code; }

private:
    QString m_filePath;
    int m_code;
};

}  // namespace vantrel
