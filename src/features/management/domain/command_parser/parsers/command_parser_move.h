#pragma once

#include "core/data/entities/commands/command_move.h"
#include "features/management/domain/command_parser/parsers/command_parser.h"

namespace vantrel {

/// Reads "move --source S --destination D [--if-failed stop|continue]"; both paths normalised and
/// kept as files.
class CommandParserMove : public CommandParser<CommandMove> {
public:
    using CommandParser::CommandParser;

    [[nodiscard]] CommandMove parse(const QStringList& tokens,
                                    const std::optional<QString>& initialId = {}) const override;
};

}  // namespace vantrel
