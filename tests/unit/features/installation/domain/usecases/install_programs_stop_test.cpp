// Stopping a run now: the command under way is ended and nothing further runs.

#include <gtest/gtest.h>

#include <QDir>
#include <QTimer>
#include <thread>

#include "features/installation/domain/command_executor/executors/command_executor_copy.h"
#include "features/installation/domain/command_executor/executors/command_executor_delete.h"
#include "features/installation/domain/command_executor/executors/command_executor_execute.h"
#include "features/installation/domain/command_executor/executors/command_executor_make_dir.h"
#include "features/installation/domain/command_executor/executors/command_executor_move.h"
#include "features/installation/domain/failures/failure_stopped.h"
#include "features/installation/domain/usecases/install_programs_usecase.h"
#include "support/install_run_helpers.h"
#include "support/install_test_files.h"
#include "support/process_probe.h"
#include "support/scoped_working_directory.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace std::chrono_literals;

namespace {

constexpr auto kStopStep = 5ms;

/// Makes the folder after a short wait, finishing at once as far as the event loop can tell.
class SlowMakeDir : public CommandExecutorMakeDir {
public:
    QCoro::Task<InstallResult<CommandMakeDir>> call(CommandMakeDir command) override {
        std::this_thread::sleep_for(2ms);
        return CommandExecutorMakeDir::call(std::move(command));
    }
};

// Five hundred slow folders take at least a second, far past the 30 ms timer. The timer can fire
// mid-run only if the run lets the event loop turn between quick commands.
TEST(InstallProgramsStopTest, aLongRunOfQuickCommandsStillHearsAStopWhileItRuns) {
    vantrel::test::ScopedWorkingDirectory cwd;
    auto copy = std::make_shared<CommandExecutorCopy>();
    auto remove = std::make_shared<CommandExecutorDelete>();
    // These are the real executors, except that folders are made by SlowMakeDir. The move executor
    // is built over the same copy and delete executors.
    InstallProgramsUsecase usecase(
        CommandCoordinator::defaultExecutors(
            copy, remove, std::make_shared<CommandExecutorExecute>(300ms),
            std::make_shared<SlowMakeDir>(), std::make_shared<CommandExecutorMove>(copy, remove)),
        0ms);
    QStringList folders;
    for (int i = 0; i < 500; ++i) folders << QStringLiteral("f%1").arg(i);
    const FeedTree tree = makeTree({{"A", {{"p1", folders}}}});
    // The stop is asked through the event loop, as the abort button and an interrupt do.
    QTimer::singleShot(30ms, [&] { usecase.stopNow(); });
    const RunRecord record = recordRun(usecase.call(tree));

    ASSERT_TRUE(record.done);
    int made = 0;
    for (const QString& folder : folders) made += QDir(folder).exists() ? 1 : 0;
    // Some folders were made but not all, so the stop was heard after the run began and before it
    // ended.
    EXPECT_GT(made, 0);
    EXPECT_LT(made, folders.size()) << "the stop was heard only after the last command";
    // The program is marked aborted, and its last command never left idle.
    EXPECT_EQ(tree.first()->programs.first()->executionState, ExecutionState::aborted);
    EXPECT_EQ(tree.first()->programs.first()->commands.last()->executionState,
              ExecutionState::idle);
}

#ifndef Q_OS_WIN

// hang.sh writes its own pid, starts a background sleep, writes that pid too and then waits. The
// stop must end both the script and its child.
TEST(InstallProgramsStopTest, aStopEndsTheProgramUnderWayAndRunsNothingFurther) {
    vantrel::test::ScopedWorkingDirectory cwd;
    writeShellScript("hang.sh",
                     "echo $$ > parent.pid\n"
                     "sleep 1000 &\n"
                     "echo $! > child.pid\n"
                     "wait\n");
    auto copy = std::make_shared<CommandExecutorCopy>();
    auto remove = std::make_shared<CommandExecutorDelete>();
    InstallProgramsUsecase usecase(
        CommandCoordinator::defaultExecutors(copy, remove,
                                             std::make_shared<CommandExecutorExecute>(300ms),
                                             std::make_shared<CommandExecutorMakeDir>(),
                                             std::make_shared<CommandExecutorMove>(copy, remove)),
        kStopStep);
    const FeedTree tree =
        makeTree({{"A", {{"p1", {"after"}}, {"p2", {"second"}}}}, {"B", {{"p3", {"later"}}}}});
    // Put first in p1, so the run is held on the script before the command labelled after; the
    // other programs hold second and later.
    tree.first()->programs.first()->commands.prepend(std::make_shared<InteractableCommand>(
        CommandExecute("x", "p1", 0, FileSystemEntity::file("hang.sh"), std::nullopt, {})));
    LeftoverKiller leftovers;

    // Stops once the program and the process it started are both there.
    QTimer watch;
    watch.setInterval(10);
    // Polls every 10 ms until both pid files hold a pid. It then stops polling, hands both pids to
    // leftovers and asks the run to stop.
    watch.callOnTimeout([&] {
        if (pidIn("parent.pid") != 0 && pidIn("child.pid") != 0) {
            watch.stop();
            leftovers.add(pidIn("parent.pid"));
            leftovers.add(pidIn("child.pid"));
            usecase.stopNow();
        }
    });
    watch.start();
    const RunRecord record = recordRun(usecase.call(tree));

    ASSERT_TRUE(record.done);
    EXPECT_TRUE(record.errors.isEmpty()) << record.errors.join("\n").toStdString();
    // The stopped script's command is failed and after stays idle. p2 and p3 never start, yet both
    // categories are marked aborted.
    EXPECT_EQ(describe(tree),
              "A:aborted{p1:aborted[exec:failed after:idle] p2:idle[second:idle]} | "
              "B:aborted{p3:idle[later:idle]}");
    const InteractableCommandPtr stopped = tree.first()->programs.first()->commands.first();
    EXPECT_NE(dynamic_cast<const FailureStopped*>(stopped->failure.get()), nullptr);
    EXPECT_EQ(usecase.status(), InstallStatus::aborted);
    EXPECT_TRUE(processEnded(pidIn("parent.pid")));
    // The shell must have ended by now, and the background sleep must end soon after, so the stop
    // reaches the child too.
    EXPECT_TRUE(waitUntilEnded(pidIn("child.pid")));
    for (const char* folder : {"after", "second", "later"}) EXPECT_FALSE(QDir(folder).exists());

    // A stopped run stays aborted.
    usecase.setStatus(InstallStatus::ongoing);
    EXPECT_EQ(usecase.status(), InstallStatus::aborted);
}

#endif

TEST(InstallProgramsStopTest, aStopWhilePausedRunsNotEvenTheHeldCommand) {
    auto executor = std::make_shared<ScriptedExecutor>();
    InstallProgramsUsecase usecase(coordinatorFor(executor), kStopStep);
    // The usecase is built twice so that the behaviour can capture it by reference. The lambda
    // names the variable, which holds the second usecase, built over this scripted executor, by
    // the time the run starts.
    executor = std::make_shared<ScriptedExecutor>(
        [&usecase](BaseCommand command) -> QCoro::Task<InstallResult<BaseCommand>> {
            if (labelOf(command) == "a1") usecase.setStatus(InstallStatus::paused);
            co_return InstallResult<BaseCommand>::success(command);
        });
    usecase = InstallProgramsUsecase(coordinatorFor(executor), kStopStep);
    const FeedTree tree = makeTree({{"A", {{"p1", {"a1", "a2"}}}}, {"B", {{"p2", {"b1"}}}}});

    const RunRecord record =
        recordRun(usecase.call(tree), [&](const FeedTree&, const RunRecord& soFar) {
            // The stop comes while a2 is held by the pause. Unlike an abort, which lets the held
            // program finish, stopNow means a2 is never called.
            if (soFar.snapshots.last().contains("a2:paused")) usecase.stopNow();
        });

    ASSERT_TRUE(record.done);
    EXPECT_EQ(executor->calls, (QStringList{"a1"}));
    EXPECT_EQ(describe(tree),
              "A:aborted{p1:aborted[a1:executed a2:idle]} | B:aborted{p2:idle[b1:idle]}");
}

}  // namespace
