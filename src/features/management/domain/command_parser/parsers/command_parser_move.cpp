#include "features/management/domain/command_parser/parsers/command_parser_move.h"

namespace vantrel {

namespace {
const OptionDefinition kSource{QStringLiteral("source"), QLatin1Char('s')};
const OptionDefinition kDestination{QStringLiteral("destination"), QLatin1Char('d')};
}  // namespace

CommandMove CommandParserMove::parse(const QStringList& tokens,
                                     const std::optional<QString>& initialId) const {
    static const OptionParser parser({kSource, kDestination});
    const auto options = parser.parse(tokens);
    const QString source = requiredValue(options, kSource);
    const QString destination = requiredValue(options, kDestination);
    return CommandMove(idOf(initialId), programId(), -1, FileSystemEntity::file(normalized(source)),
                       FileSystemEntity::file(normalized(destination)));
}

}  // namespace vantrel
