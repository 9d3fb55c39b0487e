/*
 * Runs shell scripts written into a scoped working folder through CommandExecutorExecute and
 * checks how it starts them and how it reports their end. Each test goes through execute(), which
 * builds a fresh executor and blocks on its call, so the runs happen one after another. Exit codes
 * are judged against the command's expected code. Arguments must arrive unchanged, the program
 * must run in the working folder with this process's environment, and a program with a lot of
 * output must not hang. A file that is missing or cannot be started fails with FailureFileNotFound
 * or FailureFileOperation, which failedWith tells apart by dynamic type.
 */
#include "features/installation/domain/command_executor/executors/command_executor_execute.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QDir>
#include <QFile>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

#include "core/async/blocking_wait.h"
#include "features/installation/domain/failures/failure_file_not_found.h"
#include "features/installation/domain/failures/failure_file_operation.h"
#include "features/installation/domain/failures/failure_unexpected_exit_code.h"
#include "features/installation/domain/failures/installation_error.h"
#include "support/install_run_helpers.h"
#include "support/install_test_files.h"
#include "support/scoped_working_directory.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

#ifndef Q_OS_WIN

// POSIX keeps only the low 8 bits of an exit status, so the installer's "reboot required"
// code 3010 arrives as 3010 % 256.
constexpr int kRebootRequired = 3010 % 256;

// The expected code is the command's fifth constructor argument. With std::nullopt, exit 0 passes
// and exit 194 fails, so no expectation behaves like expecting 0.
InstallResult<CommandExecute> execute(const QString& path, std::optional<int> expected,
                                      QStringList arguments = {}) {
    CommandExecutorExecute executor;
    return blockingWait(executor.call(
        CommandExecute("id", "program", 0, FileSystemEntity::file(path), expected, arguments)));
}

// True only for a failure whose object is an F or derives from F; a success, or a failure of
// another type, gives false.
template <typename F>
bool failedWith(const InstallResult<CommandExecute>& r) {
    return r.isFailure() && dynamic_cast<const F*>(r.failureValue().get()) != nullptr;
}

class CommandExecutorExecuteTest : public ::testing::Test {
protected:
    vantrel::test::ScopedWorkingDirectory cwd;
};

TEST_F(CommandExecutorExecuteTest, theExitCodeIsJudgedAgainstTheExpectedOne) {
    // 3010 is 11 * 256 + 194, so the script runs "exit 194", which is the value the executor sees
    // on POSIX.
    writeShellScript("install/setup.sh", QByteArray("exit ") + QByteArray::number(kRebootRequired));
    writeShellScript("install/ok.sh", "exit 0");

    const auto expected = execute("install/setup.sh", kRebootRequired);
    ASSERT_TRUE(expected.isSuccess());
    // The returned command keeps the expected code it was given.
    EXPECT_EQ(expected.value().expectedExitCode(), kRebootRequired);

    EXPECT_TRUE(failedWith<FailureUnexpectedExitCode>(execute("install/setup.sh", std::nullopt)));
    EXPECT_TRUE(failedWith<FailureUnexpectedExitCode>(execute("install/setup.sh", 0)));
    EXPECT_TRUE(execute("install/ok.sh", std::nullopt).isSuccess());
    EXPECT_TRUE(failedWith<FailureUnexpectedExitCode>(execute("install/ok.sh", 1)));
}

TEST_F(CommandExecutorExecuteTest, everyArgumentArrivesVerbatimAsExactlyOneArgument) {
    // Each argument is written out followed by a NUL byte, so any splitting or expansion shows.
    writeShellScript("install/echo args.sh", "printf '%s\\0' \"$@\" > \"$OUT\"\n");
    // The path is made absolute so the script's output file does not depend on where it is
    // resolved; qputenv sets it in this process, which the child inherits.
    qputenv("OUT", QDir(cwd.path()).filePath("args.out").toUtf8());
    // The list holds shell and batch metacharacters, quotes, a tab, non-ASCII text and one empty
    // string. The empty one is only visible because each argument is ended by a NUL.
    const QStringList arguments = {
        "plain",      "with space",    "two  spaces", "double\"quote",
        "\"quoted\"", "a & b",         "a | b",       "100%",
        "%PATH%",     "^caret",        "$HOME",       "${HOME}",
        "<in",        ">out",          "'single'",    "",
        "trailing\\", "back\\\"slash", "!bang!",      "(paren)",
        "semi;colon", "`tick`",        "*",           "?",
        "tab\there",  "ünïcødé",
    };

    const auto result = execute("install/echo args.sh", 0, arguments);
    // The variable is removed before any ASSERT, so a failed assertion cannot leave it set for
    // later tests.
    qunsetenv("OUT");

    ASSERT_TRUE(result.isSuccess());
    QList<QByteArray> received = readFile("args.out").split('\0');
    // Every argument is followed by a NUL, so splitting the 26 arguments gives 27 parts and the
    // last one is empty; what remains must equal the list in order.
    ASSERT_EQ(received.takeLast(), QByteArray());
    QStringList decoded;
    for (const QByteArray& argument : received) decoded.append(QString::fromUtf8(argument));
    EXPECT_EQ(decoded, arguments);
    // If the ">out" argument had reached a shell, a file named "out" would exist now.
    EXPECT_FALSE(QFile::exists("out")) << "a redirection was carried out";
}

TEST_F(CommandExecutorExecuteTest, runsInTheWorkingDirectoryWithTheInheritedEnvironment) {
    // pwd -P prints the path with links resolved, which is why the comparison below uses
    // canonicalPath of the scoped folder.
    writeShellScript("tool", "pwd -P > where.out\nprintf '%s' \"$VANTREL_TEST_VALUE\" > env.out\n");
    qputenv("VANTREL_TEST_VALUE", "inherited value");

    // A bare file name names the file in the working folder, not one on the PATH.
    const auto result = execute("tool", 0);
    // Unset before the assertions, for the same reason as OUT above.
    qunsetenv("VANTREL_TEST_VALUE");

    ASSERT_TRUE(result.isSuccess());
    EXPECT_EQ(readFile("where.out").trimmed(), QDir(cwd.path()).canonicalPath().toUtf8());
    EXPECT_EQ(readFile("env.out"), "inherited value");
}

// The script writes 3,000,000 zero bytes to stdout and then to stderr, then reads a line. It only
// reaches "exit 7" if both streams are drained while it runs and its input ends rather than
// waiting for a line that never comes.
TEST_F(CommandExecutorExecuteTest, aTalkativeProgramThatReadsItsInputDoesNotHang) {
    writeShellScript("chatty.sh",
                     "head -c 3000000 /dev/zero\n"
                     "head -c 3000000 /dev/zero >&2\n"
                     "read answer\n"
                     "exit 7\n");

    // 7 is the expected code, so success here means the script ran to its end.
    const auto result = execute("chatty.sh", 7);

    EXPECT_TRUE(result.isSuccess());
}

TEST_F(CommandExecutorExecuteTest, aMissingExecutableIsNotFound) {
    // The folder exists, so "a-folder" names a folder rather than nothing; a folder, a missing
    // file and the empty path all fail as not found.
    QDir().mkpath("a-folder");

    EXPECT_TRUE(failedWith<FailureFileNotFound>(execute("missing.sh", 0)));
    EXPECT_TRUE(failedWith<FailureFileNotFound>(execute("a-folder", 0)));
    EXPECT_TRUE(failedWith<FailureFileNotFound>(execute("", 0)));
}

TEST_F(CommandExecutorExecuteTest, aFileThatCannotBeStartedFailsWithTheSystemsReason) {
    // Written without the execute permission, so starting it fails with the system's "Permission
    // denied".
    writeFile("setup/not executable.sh", "#!/bin/sh\nexit 0\n");
    // Created as a script first so the file carries the execute permission, then its contents are
    // replaced with bytes that are neither a program nor a script with an interpreter line.
    writeShellScript("setup/no-interpreter.bin", "");
    writeFile("setup/no-interpreter.bin", "\x7f\x01 neither a program nor a script\n");
    writeShellScript("setup/ok.sh", "exit 0\n");
    // More than the system takes in one start, arguments and environment together.
    const QStringList tooMany(2 * ::sysconf(_SC_ARG_MAX) / 1000 + 1, QString(999, u'a'));
    const struct {
        const char* path;
        QStringList arguments;
        const char* reason;
    } cases[] = {
        {"setup/not executable.sh", {}, "Permission denied"},
        {"setup/no-interpreter.bin", {}, "Exec format error"},
        {"setup/ok.sh", tooMany, "Argument list too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto result = execute(c.path, 0, c.arguments);
        ASSERT_TRUE(failedWith<FailureFileOperation>(result));
        const auto* failure =
            dynamic_cast<const FailureFileOperation*>(result.failureValue().get());
        // The operation is the start of the program and the path is the one the command gave.
        EXPECT_EQ(failure->operation(), FileOperation::start);
        EXPECT_EQ(failure->path(), QString::fromUtf8(c.path));
        // The reason is the system's own text for the start error, so it is compared word for
        // word.
        EXPECT_EQ(failure->reason(), QString::fromUtf8(c.reason));
    }
    // Without the long argument list the same script starts and succeeds, so the failure above
    // came from the size of the arguments.
    EXPECT_TRUE(execute("setup/ok.sh", 0).isSuccess());
}

#endif

}  // namespace
