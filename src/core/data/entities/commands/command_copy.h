#pragma once

#include "core/data/entities/commands/source_and_destination.h"

namespace vantrel {

/// Copies a file or a folder tree.
class CommandCopy : public TransferCommand<CommandCopy, CommandName::copy> {
public:
    static constexpr const char* kTypeName = "CommandCopy";
    using TransferCommand::TransferCommand;
    bool operator==(const CommandCopy&) const = default;
};

}  // namespace vantrel
