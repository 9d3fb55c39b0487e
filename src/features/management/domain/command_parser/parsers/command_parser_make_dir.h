#pragma once

#include "core/data/entities/commands/command_make_dir.h"
#include "features/management/domain/command_parser/parsers/command_parser.h"

namespace vantrel {

/// Reads "makedir --path P [--if-failed stop|continue]"; the path normalised, as a directory.
class CommandParserMakeDir : public CommandParser<CommandMakeDir> {
public:
    using CommandParser::CommandParser;

    [[nodiscard]] CommandMakeDir parse(const QStringList& tokens,
                                       const std::optional<QString>& initialId = {}) const override;
};

}  // namespace vantrel
