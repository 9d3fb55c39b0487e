#pragma once

#include <QString>
#include <stdexcept>

namespace vantrel {

/// A command line or script file that cannot be parsed. The text says where and what is wrong.
class ScriptParseError : public std::runtime_error {
public:
    /// An error in one command line, without its place in a file.
    explicit ScriptParseError(const QString& reason);

    /// reason, placed at lineNumber (from 1) of filePath, with the line itself.
    [[nodiscard]] static ScriptParseError atLine(const QString& filePath, int lineNumber,
                                                 const QString& line, const QString& reason);
    /// A file-level error (unreadable, not UTF-8) naming the file.
    [[nodiscard]] static ScriptParseError inFile(const QString& filePath, const QString& reason);

    /// What is wrong, without the place.
    [[nodiscard]] const QString& reason() const { return m_reason; }
    /// The line number from 1, or 0 when the error is not about one line.
    [[nodiscard]] int lineNumber() const { return m_lineNumber; }
    [[nodiscard]] const QString& line() const { return m_line; }
    [[nodiscard]] const QString& filePath() const { return m_filePath; }
    /// The full text, as what() gives it.
    [[nodiscard]] QString message() const { return QString::fromUtf8(what()); }

private:
    ScriptParseError(const QString& message, QString reason, QString filePath, int lineNumber,
                     QString line);

    QString m_reason;
    QString m_filePath;
    int m_lineNumber = 0;
    QString m_line;
};

}  // namespace vantrel
