/*
 * Builds the exception for scripts that cannot be parsed. Each public form goes through the
 * private constructor, which stores the full text for what() and keeps the reason, file, line
 * number and line apart. The script parser catches the reason-only form and rethrows it through
 * atLine.
 */
#include "features/management/domain/command_parser/script_parse_error.h"

namespace vantrel {

ScriptParseError::ScriptParseError(const QString& reason)
    : ScriptParseError(reason, reason, {}, 0, {}) {}

ScriptParseError::ScriptParseError(const QString& message, QString reason, QString filePath,
                                   int lineNumber, QString line)
    : std::runtime_error(message.toStdString()),
      m_reason(std::move(reason)),
      m_filePath(std::move(filePath)),
      m_lineNumber(lineNumber),
      m_line(std::move(line)) {}

ScriptParseError ScriptParseError::atLine(const QString& filePath, int lineNumber,
                                          const QString& line, const QString& reason) {
    QString place = QStringLiteral("line %1").arg(lineNumber);
    if (!filePath.isEmpty()) place = filePath + QStringLiteral(", ") + place;
    // A NUL in the line is shown, not let through to end the message there.
    const QString shown = QString(line).replace(QChar(0), QStringLiteral("\\0"));
    return ScriptParseError(place + QStringLiteral(": ") + reason + QStringLiteral(" in: ") + shown,
                            reason, filePath, lineNumber, line);
}

// Line number 0 and an empty line mark an error that is about the file as a whole.
ScriptParseError ScriptParseError::inFile(const QString& filePath, const QString& reason) {
    return ScriptParseError(QStringLiteral("script file \"%1\": %2").arg(filePath, reason), reason,
                            filePath, 0, {});
}

}  // namespace vantrel
