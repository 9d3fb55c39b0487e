#pragma once

#include <QList>
#include <memory>
#include <vector>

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

/// Nodes for the commands, in their order. The nodes of one list are made in one block that
/// lives as long as any of them is held: one allocation per list instead of one per command.
[[nodiscard]] inline QList<InteractableCommandPtr> makeCommandNodes(QList<BaseCommand> commands) {
    QList<InteractableCommandPtr> nodes;
    if (commands.isEmpty()) return nodes;
    auto block = std::make_shared<std::vector<InteractableCommand>>();
    block->reserve(commands.size());
    for (BaseCommand& command : commands) block->emplace_back(std::move(command));
    nodes.reserve(commands.size());
    for (InteractableCommand& node : *block) nodes.append(InteractableCommandPtr(block, &node));
    return nodes;
}

}  // namespace vantrel
