#pragma once

#include "core/data/entities/commands/command_copy.h"
#include "features/management/domain/command_parser/parsers/command_parser.h"

namespace vantrel {

/// Reads "copy --source S --destination D [--if-failed stop|continue]"; both paths normalised, then
/// classified.
class CommandParserCopy : public CommandParser<CommandCopy> {
public:
    using CommandParser::CommandParser;

    [[nodiscard]] CommandCopy parse(const QStringList& tokens,
                                    const std::optional<QString>& initialId = {}) const override;
};

}  // namespace vantrel
