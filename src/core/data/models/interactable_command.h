#pragma once

#include <memory>

#include "core/data/entities/commands/base_command.h"
#include "core/data/models/interactable_item.h"

namespace vantrel {

/// A command node of the feed tree.
class InteractableCommand : public InteractableItem {
public:
    explicit InteractableCommand(BaseCommand c) : command(std::move(c)) {}
    BaseCommand command;
};

using InteractableCommandPtr = std::shared_ptr<InteractableCommand>;

}  // namespace vantrel
