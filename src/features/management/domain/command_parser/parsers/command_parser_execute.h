#pragma once

#include "core/data/entities/commands/command_execute.h"
#include "features/management/domain/command_parser/parsers/command_parser.h"

namespace vantrel {

/// Reads "exec --path P [--exit-code N] [--argument A,B ...] [--time-limit T]
/// [--success-codes C,D ...] [--if-failed stop|continue]". N is an exit code as exit_codes::parse
/// reads it (empty means 0); T a time limit as time_limits::parse reads it (empty means none); C, D
/// exit codes, in one or more comma-separated lists, none twice (empty means none). Anything else
/// is a ScriptParseError.
class CommandParserExecute : public CommandParser<CommandExecute> {
public:
    using CommandParser::CommandParser;

    [[nodiscard]] CommandExecute parse(const QStringList& tokens,
                                       const std::optional<QString>& initialId = {}) const override;
};

}  // namespace vantrel
