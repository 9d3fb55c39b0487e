#include "features/management/domain/command_parser/parsers/command_parser_delete.h"

namespace vantrel {

namespace {
const OptionDefinition kPath{QStringLiteral("path"), QLatin1Char('p')};
}  // namespace

CommandDelete CommandParserDelete::parse(const QStringList& tokens,
                                         const std::optional<QString>& initialId) const {
    static const OptionParser parser({kPath});
    const auto options = parser.parse(tokens);
    const QString path = requiredValue(options, kPath);
    // The language has no way to ask for a recursive delete.
    return CommandDelete(idOf(initialId), programId(), -1, normalizedAndClassified(path), false);
}

}  // namespace vantrel
