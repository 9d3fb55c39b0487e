#include "features/management/domain/command_parser/parsers/command_parser_execute.h"

#include <limits>

namespace vantrel {

namespace {
const OptionDefinition kPath{QStringLiteral("path"), QLatin1Char('p')};
const OptionDefinition kExitCode{QStringLiteral("exit-code"), QLatin1Char('c')};
const OptionDefinition kArgument{QStringLiteral("argument"), QLatin1Char('a'), true, true};

/// An optionally signed run of decimal digits that fits an int; anything else is 0.
int exitCodeOf(QStringView text) {
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text.front() == QLatin1Char('-');
    if (!text.isEmpty() && (negative || text.front() == QLatin1Char('+'))) i = 1;
    if (i == text.size()) return 0;
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return 0;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > qint64(std::numeric_limits<int>::max()) + 1) return 0;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(value);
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
