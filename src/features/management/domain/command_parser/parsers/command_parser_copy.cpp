/*
 * Turns the tokens of a copy line into a CommandCopy. Both the source and the destination are read
 * as required values, and each path is normalised and then classified before the command is built
 * from them.
 */
#include "features/management/domain/command_parser/parsers/command_parser_copy.h"

namespace vantrel {

namespace {
const OptionDefinition kSource{QStringLiteral("source"), QLatin1Char('s')};
const OptionDefinition kDestination{QStringLiteral("destination"), QLatin1Char('d')};
}  // namespace

CommandCopy CommandParserCopy::parse(const QStringList& tokens,
                                     const std::optional<QString>& initialId) const {
    // Static, so this option set is built on the first call and shared by every later call.
    static const OptionParser parser({kSource, kDestination});
    const auto options = parser.parse(tokens);
    const QString source = requiredValue(options, kSource);
    const QString destination = requiredValue(options, kDestination);
    return CommandCopy(idOf(initialId), programId(), -1, normalizedAndClassified(source),
                       normalizedAndClassified(destination));
}

}  // namespace vantrel
