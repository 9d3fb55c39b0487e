#pragma once

#include "core/data/entities/commands/source_and_destination.h"

namespace vantrel {

/// Moves a file: a copy followed by a delete of the source.
class CommandMove : public TransferCommand<CommandMove, CommandName::move> {
public:
    static constexpr const char* kTypeName = "CommandMove";
    using TransferCommand::TransferCommand;
    bool operator==(const CommandMove&) const = default;
};

}  // namespace vantrel
