#pragma once

#include "core/data/entities/commands/command_delete.h"
#include "features/management/domain/command_parser/parsers/command_parser.h"

namespace vantrel {

/// Reads "delete --path P [--if-failed stop|continue]"; the path normalised, then classified; never
/// recursive.
class CommandParserDelete : public CommandParser<CommandDelete> {
public:
    using CommandParser::CommandParser;

    [[nodiscard]] CommandDelete parse(const QStringList& tokens,
                                      const std::optional<QString>& initialId = {}) const override;
};

}  // namespace vantrel
