/*
 * Turns the tokens of a move line into a CommandMove. Source and destination are both required,
 * and each is normalised and kept as a file rather than classified. The parsed options, including
 * "--if-failed", go to marked along with the command.
 */
#include "features/management/domain/command_parser/parsers/command_parser_move.h"

namespace vantrel {

CommandMove CommandParserMove::parse(const QStringList& tokens,
                                     const std::optional<QString>& initialId) const {
    static const OptionParser parser(
        {command_options::source, command_options::destination, command_options::ifFailed});
    const auto options = parser.parse(tokens);
    const QString source = requiredValue(options, command_options::source);
    const QString destination = requiredValue(options, command_options::destination);
    return marked(
        CommandMove(idOf(initialId), programId(), -1, FileSystemEntity::file(normalized(source)),
                    FileSystemEntity::file(normalized(destination))),
        options);
}

}  // namespace vantrel
