/*
 * Turns the tokens of an exec line into a CommandExecute. The helpers below each convert one raw
 * option value, treat an empty field as that option's default, and throw ScriptParseError naming
 * the option by its long and short name when the text cannot be read. parse reads the tokens
 * through a shared option parser and passes each value through its helper. The path is normalised
 * and always kept as a file, never classified.
 */
#include "features/management/domain/command_parser/parsers/command_parser_execute.h"

#include "core/data/entities/commands/exit_code.h"
#include "core/data/entities/commands/time_limit.h"
#include "features/management/domain/command_parser/script_parse_error.h"

namespace vantrel {

namespace {
const OptionDefinition kExitCode{QStringLiteral("exit-code"), QLatin1Char('c')};
const OptionDefinition kArgument{QStringLiteral("argument"), QLatin1Char('a'), true, true};
const OptionDefinition kTimeLimit{QStringLiteral("time-limit"), QLatin1Char('t')};
const OptionDefinition kSuccessCodes{QStringLiteral("success-codes"), QLatin1Char('s'), true};

/// The value of "--exit-code": empty (the form's empty field) is 0; otherwise a written exit
/// code (exit_codes::parse), anything else is refused.
ExitCode exitCodeOf(const QString& text) {
    // Reached by a given but empty "--exit-code" value; the "0" that parse puts in for a missing
    // option is read by exit_codes::parse like any written code.
    if (text.isEmpty()) return 0;
    const std::optional<ExitCode> code = exit_codes::parse(text);
    if (!code) {
        throw ScriptParseError(
            QStringLiteral("invalid exit code \"%1\" for \"--%2\" (\"-%3\"): an "
                           "exit code is %4")
                .arg(text, kExitCode.longName, kExitCode.shortName, exit_codes::rangeText()));
    }
    return *code;
}

/// The value of "--time-limit": empty (the form's empty field) is none.
std::optional<std::chrono::seconds> timeLimitOf(const std::optional<QString>& text) {
    // A missing value, or one of only spaces such as "  ", means no limit; any other text goes to
    // time_limits::parse as given, untrimmed.
    if (!text || text->trimmed().isEmpty()) return std::nullopt;
    QString why;
    const std::optional<std::chrono::seconds> limit = time_limits::parse(*text, &why);
    if (!limit) {
        throw ScriptParseError(QStringLiteral("invalid time limit for \"--%1\" (\"-%2\"): %3")
                                   .arg(kTimeLimit.longName, kTimeLimit.shortName, why));
    }
    return limit;
}

/// Every value of "--success-codes", each a comma-separated list; empty values add nothing.
QList<ExitCode> successCodesOf(const QStringList& values) {
    QStringList items;
    for (const QString& value : values) {
        // Blank values are dropped before joining, so the values "1,2", "" and "3" become "1,2,3"
        // rather than "1,2,,3", and parseList then checks them as one list.
        if (!value.trimmed().isEmpty()) items << value;
    }
    QString why;
    const std::optional<QList<ExitCode>> codes =
        exit_codes::parseList(items.join(QLatin1Char(',')), &why);
    if (!codes) {
        throw ScriptParseError(QStringLiteral("invalid success codes for \"--%1\" (\"-%2\"): %3")
                                   .arg(kSuccessCodes.longName, kSuccessCodes.shortName, why));
    }
    return *codes;
}
}  // namespace

CommandExecute CommandParserExecute::parse(const QStringList& tokens,
                                           const std::optional<QString>& initialId) const {
    static const OptionParser parser({command_options::path, kExitCode, kArgument, kTimeLimit,
                                      kSuccessCodes, command_options::ifFailed});
    const auto options = parser.parse(tokens);
    const QString path = requiredValue(options, command_options::path);
    // A missing "--exit-code" becomes "0" here, so exitCodeOf always gets text.
    const QString exitCode = options.value(kExitCode.longName).value_or(QStringLiteral("0"));
    return marked(
        CommandExecute(idOf(initialId), programId(), -1, FileSystemEntity::file(normalized(path)),
                       exitCodeOf(exitCode), options.values(kArgument.longName),
                       timeLimitOf(options.value(kTimeLimit.longName)),
                       successCodesOf(options.values(kSuccessCodes.longName))),
        options);
}

}  // namespace vantrel
