/*
 * Turns the tokens of a makedir line into a CommandMakeDir. The required path is normalised and
 * always kept as a directory, without classification, and the parsed options go to marked along
 * with the command.
 */
#include "features/management/domain/command_parser/parsers/command_parser_make_dir.h"

namespace vantrel {

CommandMakeDir CommandParserMakeDir::parse(const QStringList& tokens,
                                           const std::optional<QString>& initialId) const {
    static const OptionParser parser({command_options::path, command_options::ifFailed});
    const auto options = parser.parse(tokens);
    const QString path = requiredValue(options, command_options::path);
    return marked(CommandMakeDir(idOf(initialId), programId(), -1,
                                 FileSystemEntity::directory(normalized(path))),
                  options);
}

}  // namespace vantrel
