#include "features/management/domain/command_parser/parsers/command_parser_delete.h"

namespace vantrel {

CommandDelete CommandParserDelete::parse(const QStringList& tokens,
                                         const std::optional<QString>& initialId) const {
    static const OptionParser parser({command_options::path, command_options::ifFailed});
    const auto options = parser.parse(tokens);
    const QString path = requiredValue(options, command_options::path);
    // The language has no way to ask for a recursive delete.
    return marked(
        CommandDelete(idOf(initialId), programId(), -1, normalizedAndClassified(path), false),
        options);
}

}  // namespace vantrel
