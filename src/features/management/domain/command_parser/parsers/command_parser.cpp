/*
 * Steps shared by the command parsers: rejecting NUL characters and reading required values and
 * the "--if-failed" value. Paths and the program id are passed through the services given at
 * construction. Each service is called whenever its result is asked for, so the result reflects
 * the moment of parsing.
 */
#include "features/management/domain/command_parser/parsers/command_parser.h"

#include "features/management/domain/command_parser/script_parse_error.h"

namespace vantrel {

void CommandParserBase::refuseNulCharacters(const QStringList& tokens) {
    for (const QString& token : tokens) {
        // A NUL in any token, keyword included, rejects the whole line.
        if (token.contains(QChar(0))) {
            throw ScriptParseError(
                QStringLiteral("a NUL character cannot be part of a path or an argument"));
        }
    }
}

QString CommandParserBase::programId() const {
    return m_services.getEditingProgramId->call();
}

QString CommandParserBase::normalized(const QString& path) const {
    return m_services.normalizePath->call(path);
}

FileSystemEntity CommandParserBase::normalizedAndClassified(const QString& path) const {
    // The path is normalized first, and the normalized text is what gets classified.
    return m_services.normalizeFileSystemEntity->call(normalized(path));
}

QString CommandParserBase::requiredValue(const ParsedOptions& options,
                                         const OptionDefinition& definition) {
    auto value = options.value(definition.longName);
    if (!value) {
        // The message names both spellings; for "path" it reads "--path" ("-p").
        throw ScriptParseError(QStringLiteral("missing required option \"--%1\" (\"-%2\")")
                                   .arg(definition.longName, definition.shortName));
    }
    return *std::move(value);
}

bool CommandParserBase::continuesOnFailure(const ParsedOptions& options) {
    const std::optional<QString> value = options.value(command_options::ifFailed.longName);
    // Only the exact words are accepted, and an absent option means stop.
    if (!value || *value == QLatin1String("stop")) return false;
    if (*value == QLatin1String("continue")) return true;
    throw ScriptParseError(
        QStringLiteral("invalid value \"%1\" for \"--%2\" (\"-%3\"): it is "
                       "\"stop\" or \"continue\"")
            .arg(*value, command_options::ifFailed.longName, command_options::ifFailed.shortName));
}

}  // namespace vantrel
