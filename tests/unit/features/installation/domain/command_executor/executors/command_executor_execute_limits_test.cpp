// The time limit of an exec command and the further exit codes it accepts, on real programs.

#include <gtest/gtest.h>

#include <QCoroTask>
#include <optional>
#include <stop_token>

#include "core/async/blocking_wait.h"
#include "features/installation/domain/command_executor/executors/command_executor_execute.h"
#include "features/installation/domain/failures/failure_stopped.h"
#include "features/installation/domain/failures/failure_timed_out.h"
#include "features/installation/domain/failures/failure_unexpected_exit_code.h"
#include "support/install_run_helpers.h"
#include "support/install_test_files.h"
#include "support/process_probe.h"
#include "support/scoped_working_directory.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace std::chrono_literals;

namespace {

#ifndef Q_OS_WIN

using Outcome = std::optional<InstallResult<CommandExecute>>;

// Stores the result once the command ends, so the test can poll for it while the program runs; the
// caller keeps the returned task alive, and outcome stays empty until then.
QCoro::Task<> runLimitedInto(CommandExecutorExecute* executor, CommandExecute command,
                             std::stop_token stop, Outcome* outcome) {
    *outcome = co_await executor->callStoppable(std::move(command), std::move(stop));
}

// Builds an exec command whose expected code defaults to none, with the given time limit and the
// list of further accepted exit codes.
CommandExecute limited(const QString& path, std::optional<std::chrono::seconds> limit,
                       QList<ExitCode> successCodes = {}, std::optional<ExitCode> expected = {}) {
    return CommandExecute("id", "program", 0, FileSystemEntity::file(path), expected, {}, limit,
                          std::move(successCodes));
}

class CommandExecutorExecuteLimitsTest : public ::testing::Test {
protected:
    vantrel::test::ScopedWorkingDirectory cwd;
};

// Both scripts record their own pid and that of a background sleep; the second also ignores TERM,
// so it ends only if the executor goes beyond asking.
TEST_F(CommandExecutorExecuteLimitsTest, aProgramOverItsTimeLimitIsEndedWithEveryProcessItStarted) {
    struct Case {
        const char* name;
        QByteArray body;
    };
    const Case cases[] = {
        {"the tree ends when asked",
         "echo $$ > parent.pid\n"
         "sleep 1000 &\n"
         "echo $! > child.pid\n"
         "wait\n"},
        {"the tree ignores the request and is killed after the grace",
         "trap '' TERM\n"
         "echo $$ > parent.pid\n"
         "sleep 1000 &\n"
         "echo $! > child.pid\n"
         "while :; do sleep 0.05; done\n"},
    };
    // Old pid files are removed first so that waitUntil cannot read pids from the previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove("parent.pid");
        QFile::remove("child.pid");
        writeShellScript("hang.sh", c.body);
        LeftoverKiller leftovers;

        // The 300 ms given here is the span the second case's name calls the grace; the command's
        // own limit is 1 s.
        CommandExecutorExecute executor(300ms);
        Outcome outcome;
        auto task = runLimitedInto(&executor, limited("hang.sh", 1s),
                                   std::stop_source().get_token(), &outcome);
        // Both pids must be written before the 1 s limit fires, or the tree would not yet exist to
        // be checked.
        ASSERT_TRUE(waitUntil([] { return pidIn("parent.pid") != 0 && pidIn("child.pid") != 0; }));
        const pid_t parent = pidIn("parent.pid");
        const pid_t child = pidIn("child.pid");
        leftovers.add(parent);
        leftovers.add(child);

        ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        ASSERT_TRUE(outcome->isFailure());
        const auto* timedOut = dynamic_cast<const FailureTimedOut*>(outcome->failureValue().get());
        ASSERT_NE(timedOut, nullptr) << outcome->failureValue()->toString().toStdString();
        EXPECT_EQ(timedOut->limit(), 1s);
        // The limit shows in whole seconds in the failure's text.
        EXPECT_EQ(timedOut->toString(), QStringLiteral("FailureTimedOut(limit: 1 s)"));
        // The command is over only once its whole tree is.
        EXPECT_TRUE(processEnded(parent));
        // The parent must be gone already when the outcome arrives, while the child is given a
        // wait before it counts as lingering.
        EXPECT_TRUE(waitUntilEnded(child)) << "pid " << child;
    }
}

// Within the limit the executor judges by exit code alone: the success value keeps the 30 s limit,
// and exit 4 is still an unexpected exit code, not a time-out.
TEST_F(CommandExecutorExecuteLimitsTest, aProgramWithinItsLimitIsJudgedByItsExitCodeAsUsual) {
    writeShellScript("quick.sh", "echo ran > ran.txt\nexit 0\n");
    writeShellScript("fails.sh", "exit 4\n");
    CommandExecutorExecute executor(300ms);
    const auto quick = blockingWait(executor.call(limited("quick.sh", 30s)));
    ASSERT_TRUE(quick.isSuccess());
    EXPECT_EQ(quick.value().timeLimit(), 30s);
    EXPECT_EQ(readFile("ran.txt"), "ran\n");
    const auto fails = blockingWait(executor.call(limited("fails.sh", 30s)));
    ASSERT_TRUE(fails.isFailure());
    EXPECT_NE(dynamic_cast<const FailureUnexpectedExitCode*>(fails.failureValue().get()), nullptr);
}

TEST_F(CommandExecutorExecuteLimitsTest, aStopBeforeTheLimitIsAStopNotATimeOut) {
    // exec makes the recorded pid the sleeping process itself, so that pid is the one left
    // running.
    writeShellScript("hang.sh", "echo $$ > parent.pid\nexec sleep 1000\n");
    LeftoverKiller leftovers;
    CommandExecutorExecute executor(300ms);
    std::stop_source stop;
    Outcome outcome;
    // The limit is an hour, so only the stop request can end this run.
    auto task = runLimitedInto(&executor, limited("hang.sh", 1h), stop.get_token(), &outcome);
    ASSERT_TRUE(waitUntil([] { return pidIn("parent.pid") != 0; }));
    leftovers.add(pidIn("parent.pid"));
    stop.request_stop();
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    ASSERT_TRUE(outcome->isFailure());
    EXPECT_NE(dynamic_cast<const FailureStopped*>(outcome->failureValue().get()), nullptr)
        << outcome->failureValue()->toString().toStdString();
}

TEST_F(CommandExecutorExecuteLimitsTest, aListedExitCodeCountsAsSuccessLikeTheExpectedOne) {
    // POSIX programs return 0 to 255; the codes above reach the judge on Windows only (see the
    // judge's own test for 3010).
    writeShellScript("restart.sh", "exit 194\n");
    writeShellScript("ok.sh", "exit 0\n");
    CommandExecutorExecute executor;
    // With no expected code given, 0 is expected; once 5 is expected, exit 0 fails even though 194
    // is listed, so listed codes add to the expected code rather than to 0.
    const struct {
        const char* name;
        const char* script;
        std::optional<ExitCode> expected;
        QList<ExitCode> listed;
        bool success;
    } cases[] = {
        {"not listed", "restart.sh", std::nullopt, {}, false},
        {"listed", "restart.sh", std::nullopt, {194u}, true},
        {"listed among others", "restart.sh", std::nullopt, {3010u, 194u, 1641u}, true},
        {"another code listed", "restart.sh", std::nullopt, {195u}, false},
        {"listed besides another expected code", "restart.sh", 5u, {194u}, true},
        {"the expected code still counts", "ok.sh", std::nullopt, {194u}, true},
        {"0 is not accepted when another code is expected", "ok.sh", 5u, {194u}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result =
            blockingWait(executor.call(limited(c.script, std::nullopt, c.listed, c.expected)));
        EXPECT_EQ(result.isSuccess(), c.success);
        if (!c.success) {
            const auto* failure =
                dynamic_cast<const FailureUnexpectedExitCode*>(result.failureValue().get());
            ASSERT_NE(failure, nullptr);
            // The failure reports the expected code, which is 0 when none was given.
            EXPECT_EQ(failure->expectedExitCode(), c.expected.value_or(0));
        }
    }
}

#endif

}  // namespace
