#pragma once

#include <memory>

#include "core/data/entities/commands/base_command.h"
#include "core/data/models/interactable_item.h"

namespace vantrel {

class InstallFailure;

/// A command node of the feed tree.
class InteractableCommand : public InteractableItem {
public:
    explicit InteractableCommand(BaseCommand c) : command(std::move(c)) {}
    BaseCommand command;
    /// Why the command failed, when the run met a foreseen failure on it; null otherwise
    /// (also when it failed through an unforeseen error, which the run reports itself).
    std::shared_ptr<const InstallFailure> failure;
};

using InteractableCommandPtr = std::shared_ptr<InteractableCommand>;

}  // namespace vantrel
