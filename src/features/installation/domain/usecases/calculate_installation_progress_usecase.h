#pragma once

#include "core/data/models/interactable_category.h"

namespace vantrel {

/// The share of a tree's commands that the run has finished with, in percent: executed,
/// failed, or not run because an earlier command of their program failed. So the bar is full
/// when a run ends; an aborted run stops where it is.
class CalculateInstallationProgressUsecase {
public:
    explicit CalculateInstallationProgressUsecase(FeedTree tree);

    /// Finished commands over all commands times 100; 0 when the tree holds no command.
    /// Paused, running, aborted and unreached commands do not count.
    [[nodiscard]] double call() const;

    /// Whether a command in `state` counts as finished.
    [[nodiscard]] static bool isFinished(ExecutionState state) {
        return state == ExecutionState::executed || state == ExecutionState::failed ||
               state == ExecutionState::notRun;
    }
    /// `finished` over `total` times 100; 0 when `total` is 0. For views that keep the
    /// counts themselves as states change.
    [[nodiscard]] static double percent(qsizetype finished, qsizetype total) {
        if (total <= 0) return 0.0;
        return static_cast<double>(finished) / static_cast<double>(total) * 100.0;
    }

private:
    FeedTree m_tree;
};

}  // namespace vantrel
