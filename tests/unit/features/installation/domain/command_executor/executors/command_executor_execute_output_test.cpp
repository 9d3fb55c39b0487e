// What a run program writes is kept: its last 64 KiB, both channels in the order written.

#include <gtest/gtest.h>

#include <QCoroTask>

#include "core/async/blocking_wait.h"
#include "features/installation/domain/command_executor/executors/command_executor_execute.h"
#include "features/installation/domain/command_executor/output_tail.h"
#include "support/install_test_files.h"
#include "support/scoped_working_directory.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

#ifndef Q_OS_WIN

// Pairs the success flag with the run details that callReporting fills as the program runs.
struct ExecuteOutcome {
    bool success = false;
    CommandRunDetails details;
};

// A default-constructed stop_token has no stop state, so no stop can ever be requested, and
// details are written into the outcome by reference.
QCoro::Task<> runInto(CommandExecutorExecute* executor, CommandExecute command,
                      ExecuteOutcome* outcome) {
    std::stop_token never;
    const auto result =
        co_await executor->callReporting(std::move(command), std::move(never), outcome->details);
    outcome->success = result.isSuccess();
}

ExecuteOutcome run(const QString& path, std::optional<ExitCode> expected = std::nullopt) {
    CommandExecutorExecute executor;
    ExecuteOutcome outcome;
    CommandExecute command("id", "program", 0, FileSystemEntity::file(path), expected, {});
    blockingWait(runInto(&executor, std::move(command), &outcome));
    return outcome;
}

class CommandExecutorExecuteOutputTest : public ::testing::Test {
protected:
    vantrel::test::ScopedWorkingDirectory cwd;
};

// With the 64 KiB capacity from the file's header, the kept tail starts at byte 52,363,264, which
// is 17 × 3,080,192, so it begins on a line boundary, and the check against the rebuilt pattern
// catches any shift; exit 4 shows that output is kept on failure too.
TEST_F(CommandExecutorExecuteOutputTest, aProgramPrintingFiftyMegabytesKeepsExactlyItsLast64KiB) {
    // A repeating 17-byte line, so that any byte lost, repeated or out of place shows.
    const QByteArray line = "0123456789abcdef\n";
    constexpr qint64 kTotal = 50LL * 1024 * 1024;
    writeShellScript("install/talk.sh", QByteArray("yes 0123456789abcdef | head -c ") +
                                            QByteArray::number(kTotal) + "\nexit 4\n");

    const ExecuteOutcome outcome = run("install/talk.sh");

    EXPECT_FALSE(outcome.success);
    QByteArray expected;
    for (qint64 i = kTotal - OutputTail::kDefaultCapacity; i < kTotal; ++i) {
        expected += line.at(qsizetype(i % line.size()));
    }
    const QByteArray kept = outcome.details.output.toUtf8();
    ASSERT_EQ(kept.size(), OutputTail::kDefaultCapacity);
    EXPECT_TRUE(kept == expected);
}

// Writes to both channels alternate, and read fails at once, so stdin gives the program nothing;
// the expected text must match that exact interleaving, including the UTF-8 é.
TEST_F(CommandExecutorExecuteOutputTest, bothChannelsAreKeptInTheOrderWrittenAndInputIsEmpty) {
    writeShellScript("install/mixed.sh",
                     "printf 'out 1\\n'\n"
                     "printf 'err 1\\n' >&2\n"
                     "printf 'out 2 \\303\\251\\n'\n"
                     "read answer || printf 'no input\\n' >&2\n"
                     "exit 0\n");

    const ExecuteOutcome outcome = run("install/mixed.sh");

    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(outcome.details.output, QString::fromUtf8("out 1\nerr 1\nout 2 é\nno input\n"));
    EXPECT_FALSE(outcome.details.restartNeeded);
}

TEST_F(CommandExecutorExecuteOutputTest, aSilentProgramKeepsNoOutput) {
    // The script has no trailing newline and prints nothing, so the kept output is empty rather
    // than a blank line.
    writeShellScript("install/quiet.sh", "exit 0");
    const ExecuteOutcome outcome = run("install/quiet.sh");
    EXPECT_TRUE(outcome.success);
    EXPECT_TRUE(outcome.details.output.isEmpty());
}

#endif

// Only 3010 and 1641 ask for a restart; 3010 % 256 is 194, the code a POSIX program is left with,
// and it must not count.
TEST(RestartNeededCodeTest, onlyTheInstallersRestartCodesAskForARestart) {
    struct Case {
        ExitCode code;
        bool restart;
    };
    for (const Case& c : {Case{3010, true}, Case{1641, true}, Case{0, false}, Case{1, false},
                          Case{3010 % 256, false}, Case{0xC0000005u, false}}) {
        EXPECT_EQ(exit_codes::meansRestartNeeded(c.code), c.restart) << c.code;
    }
}

}  // namespace
