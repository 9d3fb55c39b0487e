// A stop of the installation ends the program under way with every process it started.

#include <gtest/gtest.h>

#include <QCoroTask>
#include <optional>
#include <stop_token>

#include "features/installation/domain/command_executor/executors/command_executor_execute.h"
#include "features/installation/domain/failures/failure_stopped.h"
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

QCoro::Task<> runStoppedInto(CommandExecutorExecute* executor, CommandExecute command,
                             std::stop_token stop, Outcome* outcome) {
    *outcome = co_await executor->callStoppable(std::move(command), std::move(stop));
}

CommandExecute execOf(const QString& path) {
    return CommandExecute("id", "program", 0, FileSystemEntity::file(path), std::nullopt, {});
}

class CommandExecutorExecuteStopTest : public ::testing::Test {
protected:
    vantrel::test::ScopedWorkingDirectory cwd;
};

TEST_F(CommandExecutorExecuteStopTest, aStopEndsTheProgramWithEveryProcessItStarted) {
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
        // Ignored signals stay ignored in the programs a shell starts.
        {"the tree ignores the request and is killed after the grace",
         "trap '' TERM\n"
         "echo $$ > parent.pid\n"
         "sleep 1000 &\n"
         "echo $! > child.pid\n"
         "while :; do sleep 0.05; done\n"},
        {"the program ends but the process it started ignores the request",
         "echo $$ > parent.pid\n"
         "sh -c 'trap \"\" TERM; echo $$ > child.pid; exec sleep 1000' &\n"
         "wait\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove("parent.pid");
        QFile::remove("child.pid");
        writeShellScript("hang.sh", c.body);
        LeftoverKiller leftovers;

        CommandExecutorExecute executor(300ms);
        std::stop_source stop;
        Outcome outcome;
        auto task = runStoppedInto(&executor, execOf("hang.sh"), stop.get_token(), &outcome);
        ASSERT_TRUE(waitUntil([] { return pidIn("parent.pid") != 0 && pidIn("child.pid") != 0; }));
        const pid_t parent = pidIn("parent.pid");
        const pid_t child = pidIn("child.pid");
        leftovers.add(parent);
        leftovers.add(child);
        EXPECT_FALSE(outcome.has_value());

        stop.request_stop();
        ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        ASSERT_TRUE(outcome->isFailure());
        EXPECT_NE(dynamic_cast<const FailureStopped*>(outcome->failureValue().get()), nullptr)
            << outcome->failureValue()->toString().toStdString();
        // The command is over only once its whole tree is.
        EXPECT_TRUE(processEnded(parent));
        EXPECT_TRUE(waitUntilEnded(child)) << "pid " << child;
    }
}

TEST_F(CommandExecutorExecuteStopTest,
       aStopAlreadyRequestedEndsTheProgramAtOnceAndAnUnusedOneChangesNothing) {
    writeShellScript("quick.sh", "echo ran > ran.txt\nexit 0\n");

    // Requested before the command starts: the program is ended at once.
    CommandExecutorExecute executor(300ms);
    std::stop_source stopped;
    stopped.request_stop();
    Outcome early;
    auto first = runStoppedInto(&executor, execOf("quick.sh"), stopped.get_token(), &early);
    ASSERT_TRUE(waitUntil([&] { return early.has_value(); }));
    ASSERT_TRUE(early->isFailure());
    EXPECT_NE(dynamic_cast<const FailureStopped*>(early->failureValue().get()), nullptr);

    // A token that is never stopped: judged by the exit code as usual.
    Outcome normal;
    auto second =
        runStoppedInto(&executor, execOf("quick.sh"), std::stop_source().get_token(), &normal);
    ASSERT_TRUE(waitUntil([&] { return normal.has_value(); }));
    EXPECT_TRUE(normal->isSuccess());
    EXPECT_EQ(readFile("ran.txt"), "ran\n");
}

#endif

}  // namespace
