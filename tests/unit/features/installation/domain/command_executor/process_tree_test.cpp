// Everything a command started ends with it when it is ended, also what left its process
// group; nothing else Vantrel started is touched, and what the command left behind is
// collected once it ends. Programs start with the default signal dispositions.

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QProcess>
#include <optional>
#include <stop_token>

#include "features/installation/domain/command_executor/executors/command_executor_execute.h"
#include "features/installation/domain/failures/failure_stopped.h"
#include "features/installation/domain/failures/failure_timed_out.h"
#include "support/install_run_helpers.h"
#include "support/install_test_files.h"
#include "support/process_probe.h"
#include "support/scoped_working_directory.h"

#ifdef Q_OS_LINUX
#include <sys/wait.h>

#include <csignal>
#endif

using namespace vantrel;
using namespace vantrel::testing;
using namespace std::chrono_literals;

namespace {

#ifdef Q_OS_LINUX

using Outcome = std::optional<InstallResult<CommandExecute>>;

QCoro::Task<> runTreeInto(CommandExecutorExecute* executor, CommandExecute command,
                          std::stop_token stop, Outcome* outcome) {
    *outcome = co_await executor->callStoppable(std::move(command), std::move(stop));
}

CommandExecute treeCommand(const QString& path, std::optional<std::chrono::seconds> limit) {
    return CommandExecute("id", "program", 0, FileSystemEntity::file(path), std::nullopt, {},
                          limit);
}

class ProcessTreeTest : public ::testing::Test {
protected:
    /// Waits until each file holds a pid, and keeps them so that nothing outlives the test.
    std::vector<pid_t> pidsIn(const QStringList& files) {
        std::vector<pid_t> pids;
        EXPECT_TRUE(waitUntil([&] {
            for (const QString& file : files) {
                if (pidIn(file) == 0) return false;
            }
            return true;
        })) << files.join(' ').toStdString();
        for (const QString& file : files) {
            pids.push_back(pidIn(file));
            leftovers.add(pids.back());
        }
        return pids;
    }

    vantrel::test::ScopedWorkingDirectory cwd;
    LeftoverKiller leftovers;
};

TEST_F(ProcessTreeTest, whatLeftTheProcessGroupEndsWithTheCommand) {
    // Ignores the request to end and starts a process every 50 ms: it must be stopped before
    // it is killed, or what it starts last escapes.
    writeShellScript("stubborn.sh",
                     "trap '' TERM\n"
                     "echo $$ > \"$1\"\n"
                     "while :; do sleep 0.05; done\n");
    const struct {
        const char* name;
        QByteArray escapes;
    } trees[] = {
        {"they end when asked",
         "setsid -f sh -c 'echo $$ > setsid.pid; exec sleep 777'\n"
         "sh -c '(sleep 777 & echo $! > double.pid) &'\n"},
        {"they ignore the request, keep starting processes and are killed after the grace",
         "setsid -f ./stubborn.sh setsid.pid\n"
         "sh -c '(./stubborn.sh double.pid &) &'\n"},
    };
    for (const auto& tree : trees) {
        for (const bool byTimeLimit : {true, false}) {
            SCOPED_TRACE(tree.name);
            SCOPED_TRACE(byTimeLimit ? "time limit" : "stop");
            for (const char* file : {"parent.pid", "setsid.pid", "double.pid"}) QFile::remove(file);
            writeShellScript("hang.sh",
                             "echo $$ > parent.pid\n" + tree.escapes + "exec sleep 1000\n");

            CommandExecutorExecute executor(300ms);
            std::stop_source stop;
            Outcome outcome;
            auto task = runTreeInto(&executor, treeCommand("hang.sh", byTimeLimit ? 1s : 1h),
                                    stop.get_token(), &outcome);
            const std::vector<pid_t> pids = pidsIn({"parent.pid", "setsid.pid", "double.pid"});
            if (!byTimeLimit) stop.request_stop();
            ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));

            ASSERT_TRUE(outcome->isFailure());
            const InstallFailure* failure = outcome->failureValue().get();
            if (byTimeLimit) {
                EXPECT_NE(dynamic_cast<const FailureTimedOut*>(failure), nullptr);
            } else {
                EXPECT_NE(dynamic_cast<const FailureStopped*>(failure), nullptr);
            }
            // Over only once all of them are, and collected: no zombie is left.
            for (const pid_t pid : pids) EXPECT_TRUE(processGone(pid)) << "pid " << pid;
        }
    }
}

TEST_F(ProcessTreeTest, whatVantrelStartedItselfMeanwhileIsNotTouched) {
    writeShellScript("hang.sh", "echo $$ > parent.pid\nexec sleep 1000\n");
    CommandExecutorExecute executor(300ms);
    Outcome outcome;
    auto task = runTreeInto(&executor, treeCommand("hang.sh", 1s), std::stop_source().get_token(),
                            &outcome);
    ASSERT_FALSE(pidsIn({"parent.pid"}).empty());

    // Started while the command runs: a detached process (as a browser opened for a report),
    // and processes Qt waits for, one of which ends meanwhile.
    qint64 detached = 0;
    ASSERT_TRUE(QProcess::startDetached("sleep", {"777"}, QString(), &detached));
    leftovers.add(static_cast<pid_t>(detached));
    QProcess waited;
    waited.start("sleep", {"777"});
    QProcess quick;
    quick.start("sh", {"-c", "exit 7"});
    ASSERT_TRUE(waited.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));

    ASSERT_TRUE(outcome->isFailure());
    EXPECT_FALSE(processEnded(static_cast<pid_t>(detached)));
    EXPECT_EQ(waited.state(), QProcess::Running);
    // Its end is still Qt's to see.
    ASSERT_TRUE(waitUntil([&] { return quick.state() == QProcess::NotRunning; }));
    EXPECT_EQ(quick.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(quick.exitCode(), 7);

    waited.kill();
    waited.waitForFinished();
    ::kill(static_cast<pid_t>(detached), SIGKILL);
    ::waitpid(static_cast<pid_t>(detached), nullptr, 0);  // adopted while the command ran
}

TEST_F(ProcessTreeTest, whatTheCommandLeftBehindRunsOnAndIsCollectedOnceItEnds) {
    // Writes its pid to NAME.pid, waits SECONDS, then writes "done" to NAME.txt.
    writeShellScript("later.sh", "echo $$ > \"$1.pid\"\nsleep \"$2\"\necho done > \"$1.txt\"\n");
    writeShellScript("leave.sh",
                     // Ends while the command runs.
                     "setsid -f ./later.sh during 0.5\n"
                     // A daemon's start: its first fork makes a session and ends at once.
                     "setsid -f sh -c 'echo $$ > leader.pid; ./later.sh daemon 2 &'\n"
                     // A double fork that stays in the command's group.
                     "sh -c '(./later.sh after 2 &) &'\n"
                     "sleep 1\n");
    CommandExecutorExecute executor(300ms);
    Outcome outcome;
    auto task = runTreeInto(&executor, treeCommand("leave.sh", std::nullopt),
                            std::stop_source().get_token(), &outcome);
    const std::vector<pid_t> pids = pidsIn({"during.pid", "leader.pid", "daemon.pid", "after.pid"});
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));

    EXPECT_TRUE(outcome->isSuccess());
    EXPECT_EQ(readFile("during.txt"), "done\n");
    // Those that ended during the command are collected by then.
    EXPECT_TRUE(processGone(pids[0])) << "during " << pids[0];
    EXPECT_TRUE(processGone(pids[1])) << "leader " << pids[1];
    // The others are not ended with the command: they finish their work, and are collected
    // afterwards.
    for (const char* file : {"daemon.txt", "after.txt"}) {
        EXPECT_TRUE(waitUntil([&] { return readFile(file) == "done\n"; }, 10s)) << file;
    }
    EXPECT_TRUE(waitUntil([&] { return processGone(pids[2]); }, 5s)) << "daemon " << pids[2];
    EXPECT_TRUE(waitUntil([&] { return processGone(pids[3]); }, 5s)) << "after " << pids[3];
}

/// Sets what the test process (as Vantrel) ignores and blocks, and puts it back after.
class SignalSetUp {
public:
    SignalSetUp() {
        m_previousFileSize = ::signal(SIGXFSZ, SIG_IGN);
        m_previousPipe = ::signal(SIGPIPE, SIG_IGN);
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGUSR1);
        ::pthread_sigmask(SIG_BLOCK, &blocked, &m_previousMask);
    }
    ~SignalSetUp() {
        ::pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
        ::signal(SIGPIPE, m_previousPipe);
        ::signal(SIGXFSZ, m_previousFileSize);
    }
    SignalSetUp(const SignalSetUp&) = delete;
    SignalSetUp& operator=(const SignalSetUp&) = delete;

private:
    sighandler_t m_previousFileSize;
    sighandler_t m_previousPipe;
    sigset_t m_previousMask;
};

TEST_F(ProcessTreeTest, aProgramStartsWithEverySignalAtItsDefaultAndNoneBlocked) {
    writeShellScript("signals.sh", "grep -E '^Sig(Ign|Blk)' /proc/self/status > signals.txt\n");
    CommandExecutorExecute executor;
    Outcome outcome;
    {
        const SignalSetUp vantrel;
        auto task = runTreeInto(&executor, treeCommand("signals.sh", std::nullopt),
                                std::stop_source().get_token(), &outcome);
        ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    }
    EXPECT_TRUE(outcome->isSuccess());
    EXPECT_EQ(readFile("signals.txt").toStdString(),
              "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

#endif

}  // namespace
