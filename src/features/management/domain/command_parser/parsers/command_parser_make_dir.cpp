#include "features/management/domain/command_parser/parsers/command_parser_make_dir.h"

namespace vantrel {

namespace {
const OptionDefinition kPath{QStringLiteral("path"), QLatin1Char('p')};
}  // namespace

CommandMakeDir CommandParserMakeDir::parse(const QStringList& tokens,
                                           const std::optional<QString>& initialId) const {
    static const OptionParser parser({kPath});
    const auto options = parser.parse(tokens);
    const QString path = requiredValue(options, kPath);
    return CommandMakeDir(idOf(initialId), programId(), -1,
                          FileSystemEntity::directory(normalized(path)));
}

}  // namespace vantrel
