#pragma once

#include <chrono>
#include <memory>
#include <stop_token>

#include "core/async/stream.h"
#include "core/data/models/interactable_category.h"
#include "features/installation/domain/command_executor/command_coordinator.h"
#include "features/installation/domain/usecases/install_status.h"

namespace vantrel {

/// The installation run: walks a feed tree, hands each command to the coordinator, and
/// publishes a snapshot of the tree after every step. Pause, resume and abort only change
/// `status`, which the run reads before each category, program and command.
///
/// The first failed command of a program ends that program: its remaining commands end
/// `notRun`, the program and its category end `failed`, and the run goes on with the next
/// program. A command that continuesOnFailure() fails without ending its program, which then
/// ends `executed` (with a warning, see InteractableProgram::warnings()).
class InstallProgramsUsecase {
public:
    static constexpr std::chrono::milliseconds kDefaultStepDelay{100};

    explicit InstallProgramsUsecase(CommandCoordinator coordinator,
                                    std::chrono::milliseconds stepDelay = kDefaultStepDelay);

    [[nodiscard]] InstallStatus status() const;
    void setStatus(InstallStatus status);
    /// Stops the run now: the status becomes aborted, the command under way is ended (a
    /// program with every process it started; a file operation is let finish), it is marked
    /// failed with FailureStopped, and nothing further runs: its program and category end
    /// aborted. For good: a later status change does not undo it.
    void stopNow();
    /// Whether stopNow() was called.
    [[nodiscard]] bool stopRequested() const;
    /// The wait before the first step and between checks while paused.
    [[nodiscard]] std::chrono::milliseconds stepDelay() const;

    /// The run over `tree` as a stream of snapshots (lists of the tree's own category nodes,
    /// whose states the run changes in place). The run starts when the stream is first
    /// listened to; a second listener gets an error. Cancelling the subscription stops the
    /// run at its next step; the command under way still runs to its end. An error thrown by
    /// an executor marks that command failed, is emitted after one last snapshot, and ends
    /// the stream.
    [[nodiscard]] Stream<FeedTree> call(FeedTree tree) const;

    /// What the run shares with its coroutine, which may outlive this object.
    struct State {
        CommandCoordinator coordinator;
        InstallStatus status = InstallStatus::ongoing;
        std::chrono::milliseconds stepDelay;
        std::stop_source stop = std::stop_source();
    };

private:
    std::shared_ptr<State> m_state;
};

}  // namespace vantrel
