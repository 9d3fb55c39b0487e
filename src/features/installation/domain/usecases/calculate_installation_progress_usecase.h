#pragma once

#include "core/data/models/interactable_category.h"

namespace vantrel {

/// The share of a tree's commands that have been executed, in percent.
class CalculateInstallationProgressUsecase {
public:
    explicit CalculateInstallationProgressUsecase(FeedTree tree);

    /// Executed commands over all commands times 100; 0 when the tree holds no command.
    /// Failed, paused and running commands do not count.
    [[nodiscard]] double call() const;

private:
    FeedTree m_tree;
};

}  // namespace vantrel
