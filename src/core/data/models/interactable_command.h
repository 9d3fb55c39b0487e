#pragma once

#include <QList>
#include <QString>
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
    /// The last part of what the command's program wrote (standard output and error in the
    /// order written); empty for commands that run no program or have not run.
    QString output;
    /// The command succeeded with a code that says the machine must restart to finish.
    bool restartNeeded = false;
    /// How long the command took, in milliseconds; -1 while it has not run.
    qint64 durationMs = -1;

    /// Whether the command failed but lets its program go on: its failure is shown and
    /// reported, and counts as a warning of its program rather than a failure.
    [[nodiscard]] bool failureIgnored() const {
        return executionState == ExecutionState::failed && command.continuesOnFailure();
    }
};

using InteractableCommandPtr = std::shared_ptr<InteractableCommand>;

/// Command nodes made in one block: each node of a list keeps the whole block alive, so a
/// list costs one allocation instead of one per command.
using CommandNodeBlock = std::vector<InteractableCommand>;

/// Nodes for the commands of the block, in its order.
[[nodiscard]] inline QList<InteractableCommandPtr> nodesOf(
    const std::shared_ptr<CommandNodeBlock>& block) {
    QList<InteractableCommandPtr> nodes;
    nodes.reserve(qsizetype(block->size()));
    for (InteractableCommand& node : *block) nodes.append(InteractableCommandPtr(block, &node));
    return nodes;
}

/// Nodes for the commands, in their order.
[[nodiscard]] inline QList<InteractableCommandPtr> makeCommandNodes(QList<BaseCommand> commands) {
    if (commands.isEmpty()) return {};
    auto block = std::make_shared<CommandNodeBlock>();
    block->reserve(size_t(commands.size()));
    for (BaseCommand& command : commands) block->emplace_back(std::move(command));
    return nodesOf(block);
}

}  // namespace vantrel
