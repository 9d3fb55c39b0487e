#include "features/management/domain/command_parser/parsers/command_parser_execute.h"

#include "core/data/entities/commands/exit_code.h"
#include "features/management/domain/command_parser/script_parse_error.h"

namespace vantrel {

namespace {
const OptionDefinition kPath{QStringLiteral("path"), QLatin1Char('p')};
const OptionDefinition kExitCode{QStringLiteral("exit-code"), QLatin1Char('c')};
const OptionDefinition kArgument{QStringLiteral("argument"), QLatin1Char('a'), true, true};

/// The value of "--exit-code": empty (the form's empty field) is 0; otherwise a written exit
/// code (exit_codes::parse), anything else is refused.
ExitCode exitCodeOf(const QString& text) {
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
}  // namespace

CommandExecute CommandParserExecute::parse(const QStringList& tokens,
                                           const std::optional<QString>& initialId) const {
    static const OptionParser parser({kPath, kExitCode, kArgument});
    const auto options = parser.parse(tokens);
    const QString path = requiredValue(options, kPath);
    const QString exitCode = options.value(kExitCode.longName).value_or(QStringLiteral("0"));
    return CommandExecute(idOf(initialId), programId(), -1,
                          FileSystemEntity::file(normalized(path)), exitCodeOf(exitCode),
                          options.values(kArgument.longName));
}

}  // namespace vantrel
