// The reason a command failed, as the run keeps it on the command's node.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

#include "features/installation/domain/command_executor/executors/command_executor_copy.h"
#include "features/installation/domain/command_executor/executors/command_executor_delete.h"
#include "features/installation/domain/command_executor/executors/command_executor_execute.h"
#include "features/installation/domain/command_executor/executors/command_executor_make_dir.h"
#include "features/installation/domain/command_executor/executors/command_executor_move.h"
#include "features/installation/domain/failures/failure_file_not_found.h"
#include "features/installation/domain/failures/failure_file_operation.h"
#include "features/installation/domain/failures/failure_refused.h"
#include "features/installation/domain/failures/failure_unexpected_exit_code.h"
#include "features/installation/domain/failures/failure_unsupported_command.h"
#include "features/installation/domain/usecases/install_programs_usecase.h"
#include "support/install_run_helpers.h"
#include "support/install_test_files.h"
#include "support/scoped_working_directory.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace std::chrono_literals;

namespace {

/// One category with one program holding `commands`, in order. Each is marked to let its
/// program go on when it fails, so that every one of them runs and fails on its own.
FeedTree treeOf(const QList<BaseCommand>& commands) {
    // Builds one category holding one empty program, then appends the commands itself so that each
    // can be copied with the continue-on-failure flag set.
    FeedTree tree = makeTree({{"Tools", {{"Program", {}}}}});
    for (const BaseCommand& command : commands) {
        // The node stores the flagged copy. Index i in the program matches index i in the list
        // passed in, which commandAt relies on.
        tree.first()->programs.first()->commands.append(
            std::make_shared<InteractableCommand>(command.withContinuesOnFailure(true)));
    }
    return tree;
}

// Reaches the command at index in the first program of the first category. The tree must have
// both, and index must lie within the command list.
InteractableCommandPtr commandAt(const FeedTree& tree, qsizetype index) {
    return tree.first()->programs.first()->commands.at(index);
}

/// The snapshot, as the listener saw it, in which the command at `index` was first failed.
InteractableCommandPtr failedInSnapshots(const RunRecord& record, qsizetype index) {
    // Walks the snapshots in the order the listener got them and returns the first whose node at
    // index is failed. It returns nullptr when none is, and the callers turn that into a failed
    // assertion tagged with the index.
    for (const FeedTree& snapshot : record.lists) {
        const InteractableCommandPtr command = commandAt(snapshot, index);
        if (command->executionState == ExecutionState::failed) return command;
    }
    return nullptr;
}

// Each test gets its own cwd. The relative paths the tests write and check, such as
// setup/install.sh, ran.txt or made, are taken against the working directory.
class InstallFailureDetailsTest : public ::testing::Test {
protected:
    vantrel::test::ScopedWorkingDirectory cwd;
};

#ifndef Q_OS_WIN
// Three scripts run in turn. a exits 3 where no code is given and 0 is expected, b exits 0 where 7
// is asked for, and c exits 3 where 3 is asked for, so only the first two fail.
TEST_F(InstallFailureDetailsTest, anUnexpectedExitCodeKeepsTheCodeReturnedAndTheOneExpected) {
    writeShellScript("setup/install.sh", "exit 3");
    writeShellScript("setup/other.sh", "exit 0");
    const FeedTree tree = treeOf({
        CommandExecute("a", "p", 0, FileSystemEntity::file("setup/install.sh"), std::nullopt, {}),
        CommandExecute("b", "p", 1, FileSystemEntity::file("setup/other.sh"), 7, {}),
        CommandExecute("c", "p", 2, FileSystemEntity::file("setup/install.sh"), 3, {}),
    });

    // recordRun listens to the stream until it is done and keeps every emitted tree, its
    // description and any error. The usecase is built over the real executors.
    const RunRecord record = recordRun(InstallProgramsUsecase(realCoordinator(), 1ms).call(tree));

    ASSERT_TRUE(record.done);
    // Command failures are kept on the nodes and not sent as stream errors; a stream error is what
    // a thrown InstallationError gives, as the usecase tests show.
    ASSERT_TRUE(record.errors.isEmpty());
    struct Case {
        qsizetype index;
        int returned;
        int expected;
    };
    // Case{0, 3, 0}: install.sh returned 3 and, with std::nullopt given, 0 was expected. Case{1,
    // 0, 7}: other.sh returned 0 against the 7 asked for.
    for (const Case& c : {Case{0, 3, 0}, Case{1, 0, 7}}) {
        const InteractableCommandPtr command = failedInSnapshots(record, c.index);
        ASSERT_NE(command, nullptr) << c.index;
        const auto* failure =
            dynamic_cast<const FailureUnexpectedExitCode*>(command->failure.get());
        ASSERT_NE(failure, nullptr) << c.index;
        EXPECT_EQ(failure->exitCode(), c.returned) << c.index;
        EXPECT_EQ(failure->expectedExitCode(), c.expected) << c.index;
        EXPECT_FALSE(failure->crashed()) << c.index;
        EXPECT_TRUE(failure->toString().startsWith("FailureUnexpectedExitCode(")) << c.index;
    }
    // The third command got the 3 it asked for, so in the caller's own tree it ends executed and
    // keeps no failure.
    EXPECT_EQ(commandAt(tree, 2)->executionState, ExecutionState::executed);
    EXPECT_EQ(commandAt(tree, 2)->failure, nullptr);
}

// Broken and Huge hold one command each, added without the continue-on-failure flag, so each
// program ends at its failed start. Next must still run both of its commands.
TEST_F(InstallFailureDetailsTest, aProgramThatCannotStartFailsWithTheReasonAndTheRunGoesOn) {
    // writeFile gives no execute permission, unlike writeShellScript, so starting this script
    // fails with the system's permission error rather than with an exit code.
    cwd.writeFile("setup/install.sh", "#!/bin/sh\nexit 0\n");  // not executable
    writeShellScript("setup/next.sh", "echo ran >> ran.txt\n");
    // Enough 999-character arguments to pass twice the system's argument size limit. With an
    // ARG_MAX of 2,000,000 that is 4,001 strings, about 4 MB, so the start fails with the argument
    // list too long error.
    const QStringList tooMany(2 * ::sysconf(_SC_ARG_MAX) / 1000 + 1, QString(999, u'x'));
    // The label made ends up as a folder that the test checks for at the end. add appends each
    // execute command after what makeTree put there.
    FeedTree tree = makeTree({{"Tools", {{"Broken", {}}, {"Huge", {}}, {"Next", {"made"}}}}});
    const auto add = [&](qsizetype program, const BaseCommand& command) {
        tree.first()->programs.at(program)->commands.append(
            std::make_shared<InteractableCommand>(command));
    };
    add(0,
        CommandExecute("a", "p", 0, FileSystemEntity::file("setup/install.sh"), std::nullopt, {}));
    add(1, CommandExecute("b", "q", 0, FileSystemEntity::file("setup/next.sh"), std::nullopt,
                          tooMany));
    add(2, CommandExecute("c", "r", 1, FileSystemEntity::file("setup/next.sh"), std::nullopt,
                          {QStringLiteral("--quiet")}));

    const RunRecord record = recordRun(InstallProgramsUsecase(realCoordinator(), 1ms).call(tree));

    ASSERT_TRUE(record.done);
    EXPECT_TRUE(record.errors.isEmpty()) << record.errors.join('\n').toStdString();
    const char* reasons[] = {"Permission denied", "Argument list too long"};
    for (qsizetype i = 0; i < 2; ++i) {
        const InteractableProgramPtr program = tree.first()->programs.at(i);
        const InteractableCommandPtr command = program->commands.first();
        EXPECT_EQ(command->executionState, ExecutionState::failed) << i;
        const auto* failure = dynamic_cast<const FailureFileOperation*>(command->failure.get());
        ASSERT_NE(failure, nullptr) << i;
        EXPECT_EQ(failure->operation(), FileOperation::start);
        EXPECT_EQ(failure->path(), "setup/" + QString::fromUtf8(i == 0 ? "install.sh" : "next.sh"));
        EXPECT_EQ(failure->reason(), QString::fromUtf8(reasons[i]));
        EXPECT_NE(program->executionState, ExecutionState::executing) << i;
    }
    // The next program runs, every command of it.
    const InteractableProgramPtr next = tree.first()->programs.at(2);
    EXPECT_EQ(next->executionState, ExecutionState::executed);
    for (const InteractableCommandPtr& command : next->commands) {
        EXPECT_EQ(command->executionState, ExecutionState::executed);
    }
    // One line proves that next.sh ran once, from Next; the Huge program's call to the same script
    // never started.
    EXPECT_EQ(readFile("ran.txt"), "ran\n");
    EXPECT_TRUE(QDir("made").exists());
    EXPECT_NE(tree.first()->executionState, ExecutionState::executing);
}

TEST_F(InstallFailureDetailsTest, aProcessThatIsKilledIsReportedAsCrashed) {
    // The shell kills itself with SIGKILL, so the process ends by a signal and has no exit code of
    // its own.
    writeShellScript("setup/dies.sh", "kill -9 $$");
    const FeedTree tree = treeOf(
        {CommandExecute("a", "p", 0, FileSystemEntity::file("setup/dies.sh"), std::nullopt, {})});

    const RunRecord record = recordRun(InstallProgramsUsecase(realCoordinator(), 1ms).call(tree));

    ASSERT_TRUE(record.done);
    const auto* failure =
        dynamic_cast<const FailureUnexpectedExitCode*>(commandAt(tree, 0)->failure.get());
    ASSERT_NE(failure, nullptr);
    // A death by signal is reported as crashed and still carries the default expected code of 0.
    EXPECT_TRUE(failure->crashed());
    EXPECT_EQ(failure->expectedExitCode(), 0);
}
#endif

// Each of the four commands points at a path that was never made, and each failure must carry that
// path in the very form the command gave it. The fifth copy shows that the run went on.
TEST_F(InstallFailureDetailsTest, aMissingPathIsNamedAsTheCommandNamesIt) {
    cwd.makeDirectory("target");
    cwd.writeFile("present.txt", "x");
    const QString missingCopy = QStringLiteral("downloads/setup.zip");
    const QString missingMove = QStringLiteral("downloads/readme.txt");
    const QString missingDelete = QStringLiteral("old/cache");
    const QString missingExec = QStringLiteral("tools/setup.exe");
    const FeedTree tree = treeOf({
        CommandCopy("a", "p", 0, FileSystemEntity::file(missingCopy),
                    FileSystemEntity::directory("target")),
        CommandMove("b", "p", 1, FileSystemEntity::file(missingMove),
                    FileSystemEntity::file("target/readme.txt")),
        CommandDelete("c", "p", 2, FileSystemEntity::directory(missingDelete), true),
        CommandExecute("d", "p", 3, FileSystemEntity::file(missingExec), std::nullopt, {}),
        CommandCopy("e", "p", 4, FileSystemEntity::file("present.txt"),
                    FileSystemEntity::directory("target")),
    });

    const RunRecord record = recordRun(InstallProgramsUsecase(realCoordinator(), 1ms).call(tree));

    ASSERT_TRUE(record.done);
    ASSERT_TRUE(record.errors.isEmpty());
    const QStringList expected{missingCopy, missingMove, missingDelete, missingExec};
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const InteractableCommandPtr command = failedInSnapshots(record, i);
        ASSERT_NE(command, nullptr) << i;
        const auto* failure = dynamic_cast<const FailureFileNotFound*>(command->failure.get());
        ASSERT_NE(failure, nullptr) << i;
        EXPECT_EQ(failure->path(), expected.at(i));
    }
    EXPECT_EQ(commandAt(tree, 4)->executionState, ExecutionState::executed);
    EXPECT_EQ(commandAt(tree, 4)->failure, nullptr);
}

TEST_F(InstallFailureDetailsTest, aKindWithoutExecutorNamesTheKind) {
    // executors is a local copy of the real table. Dropping the makedir entry leaves a coordinator
    // with no executor for that kind of command, so no folder is made.
    CommandCoordinator::Executors executors = realCoordinator().executors();
    executors.erase(CommandName::makedir);
    const FeedTree tree = treeOf({
        CommandMakeDir("a", "p", 0, FileSystemEntity::directory("made")),
    });

    const RunRecord record =
        recordRun(InstallProgramsUsecase(CommandCoordinator(executors), 1ms).call(tree));

    ASSERT_TRUE(record.done);
    const InteractableCommandPtr command = failedInSnapshots(record, 0);
    ASSERT_NE(command, nullptr);
    const auto* failure = dynamic_cast<const FailureUnsupportedCommand*>(command->failure.get());
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->commandName(), CommandName::makedir);
    EXPECT_FALSE(QDir("made").exists());
}

TEST_F(InstallFailureDetailsTest, aFileOperationTheSystemRefusesFailsItsCommandAndTheRunGoesOn) {
    // A file named taken sits where the first command wants a folder and where the second wants to
    // write a whole tree, so the system refuses both. The third copy names its destination with a
    // trailing slash, and no folder called missing exists, so that write fails too.
    cwd.writeFile("taken", "a file where a folder should be");
    cwd.writeFile("tree/a.txt", "a");
    const FeedTree tree = treeOf({
        CommandMakeDir("a", "p", 0, FileSystemEntity::directory("taken")),
        CommandCopy("b", "p", 1, FileSystemEntity::directory("tree"),
                    FileSystemEntity::file("taken")),
        CommandCopy("c", "p", 2, FileSystemEntity::file("tree/a.txt"),
                    FileSystemEntity::file("missing/")),
        CommandMakeDir("d", "p", 3, FileSystemEntity::directory("after")),
    });

    const RunRecord record = recordRun(InstallProgramsUsecase(realCoordinator(), 1ms).call(tree));

    ASSERT_TRUE(record.done);
    EXPECT_TRUE(record.errors.isEmpty()) << record.errors.join('\n').toStdString();
    const FileOperation operations[] = {FileOperation::createFolder, FileOperation::write,
                                        FileOperation::write};
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(commandAt(tree, i)->executionState, ExecutionState::failed) << i;
        const auto* failure =
            dynamic_cast<const FailureFileOperation*>(commandAt(tree, i)->failure.get());
        ASSERT_NE(failure, nullptr) << i;
        EXPECT_EQ(failure->operation(), operations[i]) << i;
        EXPECT_FALSE(failure->reason().isEmpty()) << i;
    }
    EXPECT_EQ(commandAt(tree, 3)->executionState, ExecutionState::executed);
    EXPECT_TRUE(QDir("after").exists());
    // filesBelow lists files, not folders, since after is absent from it. Only the two files
    // written before the run remain, so no failed command left anything behind.
    EXPECT_EQ(filesBelow("."), (QStringList{"taken", "tree/a.txt"}));
}

TEST_F(InstallFailureDetailsTest, aNulInAnyPathOrArgumentIsRefusedAndNothingIsCutShort) {
    cwd.writeFile("install/keep", "kept");
    cwd.writeFile("install/keep.tmp", "kept too");
    // The path carries a NUL after install/keep. Code that cut the path there would act on
    // install/keep, an existing file, instead of on the path given.
    const QString cut = QStringLiteral("install/keep") + QChar(0) + QStringLiteral(".tmp");
    // The NUL goes into every slot a command has: a path to delete, a copy destination and source,
    // a move source, a folder to make and a program to start. In g only an argument holds it, and
    // it must still be refused.
    const FeedTree tree = treeOf({
        CommandDelete("a", "p", 0, FileSystemEntity::file(cut), false),
        CommandCopy("b", "p", 1, FileSystemEntity::file("install/keep.tmp"),
                    FileSystemEntity::file(cut)),
        CommandCopy("c", "p", 2, FileSystemEntity::file(cut), FileSystemEntity::file("out")),
        CommandMove("d", "p", 3, FileSystemEntity::file(cut), FileSystemEntity::file("out")),
        CommandMakeDir("e", "p", 4, FileSystemEntity::directory(cut + "/sub")),
        CommandExecute("f", "p", 5, FileSystemEntity::file(cut), std::nullopt, {}),
        CommandExecute("g", "p", 6, FileSystemEntity::file("install/keep"), std::nullopt,
                       {QStringLiteral("--x"), cut}),
        CommandMakeDir("h", "p", 7, FileSystemEntity::directory("after")),
    });

    const RunRecord record = recordRun(InstallProgramsUsecase(realCoordinator(), 1ms).call(tree));

    ASSERT_TRUE(record.done);
    EXPECT_TRUE(record.errors.isEmpty()) << record.errors.join('\n').toStdString();
    for (qsizetype i = 0; i < 7; ++i) {
        EXPECT_EQ(commandAt(tree, i)->executionState, ExecutionState::failed) << i;
        const auto* failure =
            dynamic_cast<const FailureRefused*>(commandAt(tree, i)->failure.get());
        ASSERT_NE(failure, nullptr) << i;
        // Every command is refused for the NUL and names it in its text as a backslash and a zero,
        // so the message shows where the path would have been cut.
        EXPECT_EQ(failure->reason(), RefusalReason::nulCharacter) << i;
        EXPECT_TRUE(failure->text().contains(QStringLiteral("keep\\0.tmp"))) << i;
    }
    EXPECT_EQ(commandAt(tree, 7)->executionState, ExecutionState::executed);
    // Neither file was deleted, overwritten or moved, and nothing named out was made, so no
    // command acted on the path cut at the NUL.
    EXPECT_EQ(filesBelow("install"), (QStringList{"keep", "keep.tmp"}));
    EXPECT_EQ(readFile("install/keep"), "kept");
    EXPECT_FALSE(QFileInfo::exists("out"));
}

// Destinations given as files before the run must be judged on disk as each copy runs. install/app
// is a folder by the time b runs, so setup.ini goes inside it. c's source is a folder although it
// is called a file, and its whole tree is copied.
TEST_F(InstallFailureDetailsTest, aFolderMadeByAnEarlierCommandReceivesTheCopy) {
    cwd.writeFile("payload/setup.ini", "settings");
    cwd.writeFile("payload/tree/bin/tool.bin", "tool");
    // As a catalogue read before the run gives them: nothing was there, so "a file".
    const FeedTree tree = treeOf({
        CommandMakeDir("a", "p", 0, FileSystemEntity::directory("install/app")),
        CommandCopy("b", "p", 1, FileSystemEntity::file("payload/setup.ini"),
                    FileSystemEntity::file("install/app")),
        CommandCopy("c", "p", 2, FileSystemEntity::file("payload/tree"),
                    FileSystemEntity::file("install/tree")),
    });

    const RunRecord record = recordRun(InstallProgramsUsecase(realCoordinator(), 1ms).call(tree));

    ASSERT_TRUE(record.done);
    EXPECT_TRUE(record.errors.isEmpty()) << record.errors.join('\n').toStdString();
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(commandAt(tree, i)->executionState, ExecutionState::executed) << i;
    }
    // app/setup.ini shows the file went into the folder rather than replacing it, and
    // tree/bin/tool.bin shows the folder copy kept its inner layout.
    EXPECT_EQ(filesBelow("install"), (QStringList{"app/setup.ini", "tree/bin/tool.bin"}));
}

}  // namespace
