// The run keeps on each command node what its program wrote, how long it took and whether it
// asked for a restart.

#include <gtest/gtest.h>

#include "features/installation/domain/command_executor/executors/command_executor_copy.h"
#include "features/installation/domain/command_executor/executors/command_executor_delete.h"
#include "features/installation/domain/command_executor/executors/command_executor_execute.h"
#include "features/installation/domain/command_executor/executors/command_executor_make_dir.h"
#include "features/installation/domain/command_executor/executors/command_executor_move.h"
#include "features/installation/domain/failures/failure_unexpected_exit_code.h"
#include "features/installation/domain/usecases/install_programs_usecase.h"
#include "support/install_run_helpers.h"
#include "support/install_test_files.h"
#include "support/scoped_working_directory.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace std::chrono_literals;

namespace {

// Builds a feed holding one category with one program and appends each given command to that
// program in the order given, wrapped as an InteractableCommand. These node objects are the ones
// the run writes its results back onto.
FeedTree outputTreeOf(const QList<BaseCommand>& commands) {
    FeedTree tree = makeTree({{"Tools", {{"Program", {}}}}});
    for (const BaseCommand& command : commands) {
        tree.first()->programs.first()->commands.append(
            std::make_shared<InteractableCommand>(command));
    }
    return tree;
}

// Returns the shared node itself rather than a copy, so after the run it shows the state, output,
// duration and restart flag that the run stored on it.
InteractableCommandPtr outputCommandAt(const FeedTree& tree, qsizetype index) {
    return tree.first()->programs.first()->commands.at(index);
}

/// Succeeds or fails as told, with an output and a restart request, as a Windows installer
/// returning 3010 would be reported.
class RestartingExecutor : public AnyCommandExecutor {
public:
    // m_fail only chooses whether callCommand reports success or a FailureUnexpectedExitCode. The
    // output and restart request are reported the same way in both cases.
    explicit RestartingExecutor(bool fail) : m_fail(fail) {}
    QCoro::Task<InstallResult<BaseCommand>> callCommand(BaseCommand command) override {
        if (m_fail) {
            co_return InstallResult<BaseCommand>::failure(
                std::make_shared<FailureUnexpectedExitCode>(3010, 0));
        }
        co_return InstallResult<BaseCommand>::success(std::move(command));
    }
    // The details are filled before the command is delegated, so the output and the restart
    // request exist whether the command then succeeds or fails. The test below relies on this to
    // check that the run keeps the output in both cases but marks a restart only on success.
    QCoro::Task<InstallResult<BaseCommand>> callReportingCommand(
        BaseCommand command, std::stop_token stop, CommandRunDetails& details) override {
        details.output = QStringLiteral("reboot to finish\n");
        details.restartNeeded = true;
        co_return co_await callCommand(std::move(command));
    }

private:
    bool m_fail;
};

class InstallRunOutputTest : public ::testing::Test {
protected:
    vantrel::test::ScopedWorkingDirectory cwd;
};

#ifndef Q_OS_WIN
// The first script writes one line to stdout and one to stderr, then exits with 3. The expected
// output "step 1\nbroken: disk\n" shows that both streams end up on the node in the order they
// were written. The make-dir step runs no program, so its output stays empty.
TEST_F(InstallRunOutputTest, eachCommandKeepsItsProgramsOutputAndDuration) {
    writeShellScript("setup/fail.sh", "echo 'step 1'\necho 'broken: disk' >&2\nexit 3");
    writeShellScript("setup/ok.sh", "echo done");
    // The failing step is allowed to fail, so the steps after it run too.
    const FeedTree tree = outputTreeOf({
        BaseCommand(
            CommandExecute("a", "p", 0, FileSystemEntity::file("setup/fail.sh"), std::nullopt, {}))
            .withContinuesOnFailure(true),
        CommandExecute("b", "p", 1, FileSystemEntity::file("setup/ok.sh"), std::nullopt, {}),
        CommandMakeDir("c", "p", 2, FileSystemEntity::directory("made")),
    });

    // A 1 ms step delay keeps the run short. recordRun gathers the snapshots and whether the
    // stream reached its end.
    const RunRecord record = recordRun(InstallProgramsUsecase(realCoordinator(), 1ms).call(tree));

    ASSERT_TRUE(record.done);
    EXPECT_EQ(outputCommandAt(tree, 0)->executionState, ExecutionState::failed);
    EXPECT_EQ(outputCommandAt(tree, 0)->output, "step 1\nbroken: disk\n");
    EXPECT_EQ(outputCommandAt(tree, 1)->output, "done\n");
    EXPECT_TRUE(outputCommandAt(tree, 2)->output.isEmpty());
    // Durations are only required to be non-negative, since a fast command can take 0 ms. None of
    // these commands asks for a restart.
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_GE(outputCommandAt(tree, i)->durationMs, 0) << i;
        EXPECT_FALSE(outputCommandAt(tree, i)->restartNeeded) << i;
    }
}
#endif

TEST_F(InstallRunOutputTest, onlyASucceededCommandIsMarkedAsNeedingARestart) {
    // Runs the same scenario twice, once with a succeeding executor and once with a failing one.
    // SCOPED_TRACE names which case an assertion failure belongs to.
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failed" : "succeeded");
        const FeedTree tree = outputTreeOf({labelledCommand("setup")});
        auto executor = std::make_shared<RestartingExecutor>(fail);
        // Only the makedir command name is mapped to the restarting executor in this coordinator.
        const CommandCoordinator coordinator(
            CommandCoordinator::Executors{{CommandName::makedir, executor}});

        const RunRecord record = recordRun(InstallProgramsUsecase(coordinator, 1ms).call(tree));

        ASSERT_TRUE(record.done);
        EXPECT_EQ(outputCommandAt(tree, 0)->executionState,
                  fail ? ExecutionState::failed : ExecutionState::executed);
        // restartNeeded follows the command's success. The output, by contrast, is kept even when
        // the command fails.
        EXPECT_EQ(outputCommandAt(tree, 0)->restartNeeded, !fail);
        EXPECT_EQ(outputCommandAt(tree, 0)->output, "reboot to finish\n");
    }
}

}  // namespace
