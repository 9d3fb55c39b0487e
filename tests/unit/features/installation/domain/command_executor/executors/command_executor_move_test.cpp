/*
 * Runs CommandExecutorMove, built from a copy executor and a delete executor, on files in a scoped
 * working folder. It checks that a move replaces the destination and removes the source. A folder,
 * a missing source or the empty path is not found. A move onto the same file in any spelling keeps
 * that file. A failed move leaves the source and no destination behind. An existing folder as
 * destination receives the file under its own name. The catalogue and settings files are refused
 * as sources. The move() helper builds fresh executors for each run and blocks until the move
 * ends.
 */
#include "features/installation/domain/command_executor/executors/command_executor_move.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QDir>
#include <QFileInfo>

#include "core/async/blocking_wait.h"
#include "features/installation/domain/failures/failure_file_not_found.h"
#include "features/installation/domain/failures/failure_file_operation.h"
#include "features/installation/domain/failures/failure_refused.h"
#include "support/install_run_helpers.h"
#include "support/install_test_files.h"
#include "support/scoped_working_directory.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// Each call gets new copy and delete executors, so no run shares state with another.
InstallResult<CommandMove> move(const QString& source, const QString& destination) {
    CommandExecutorMove executor(std::make_shared<CommandExecutorCopy>(),
                                 std::make_shared<CommandExecutorDelete>());
    return blockingWait(executor.call(CommandMove(
        "id", "program", 2, FileSystemEntity::file(source), FileSystemEntity::file(destination))));
}

// True only for a failure whose object is a FailureFileNotFound or derives from it.
bool isFileNotFound(const InstallResult<CommandMove>& r) {
    return r.isFailure() &&
           dynamic_cast<const FailureFileNotFound*>(r.failureValue().get()) != nullptr;
}

class CommandExecutorMoveTest : public ::testing::Test {
protected:
    vantrel::test::ScopedWorkingDirectory cwd;
};

TEST_F(CommandExecutorMoveTest, replacesAnExistingFileAndLeavesNoSourceBehind) {
    writeFile("install/new.dll", "version 2");
    // The old file is longer than the new one, so any leftover tail of it after the move would
    // show in the comparison below.
    writeFile("app/lib.dll", "version 1, a longer old file");
    const CommandMove command("id", "program", 2, FileSystemEntity::file("install/new.dll"),
                              FileSystemEntity::file("app/lib.dll"));
    CommandExecutorMove executor(std::make_shared<CommandExecutorCopy>(),
                                 std::make_shared<CommandExecutorDelete>());

    const auto result = blockingWait(executor.call(command));

    ASSERT_TRUE(result.isSuccess());
    // The result carries back the command that was run, equal to the one given.
    EXPECT_EQ(result.value(), command);
    EXPECT_EQ(readFile("app/lib.dll"), "version 2");
    EXPECT_FALSE(QFileInfo::exists("install/new.dll"));
}

TEST_F(CommandExecutorMoveTest, aFolderOrAMissingOrEmptySourceIsNotFoundAndNothingMoves) {
    writeFile("folder/inside.txt", "x");

    EXPECT_TRUE(isFileNotFound(move("folder", "elsewhere")));
    EXPECT_TRUE(isFileNotFound(move("missing.txt", "elsewhere.txt")));
    EXPECT_TRUE(isFileNotFound(move("", "elsewhere.txt")));

    // None of the three runs created "elsewhere" or "elsewhere.txt".
    EXPECT_EQ(filesBelow("."), QStringList{"folder/inside.txt"});
}

TEST_F(CommandExecutorMoveTest, aFileMovedOntoItselfStaysIntact) {
    writeFile("dir/only-copy.txt", "precious");
    // Relative, dotted, up-and-back and absolute spellings of one file. A move that copied the
    // file onto itself and then deleted the source would lose the only copy.
    const QString spellings[] = {"dir/only-copy.txt", "./dir/only-copy.txt",
                                 "dir/../dir/only-copy.txt",
                                 QDir(cwd.path()).filePath("dir/only-copy.txt")};
    for (const QString& spelling : spellings) {
        EXPECT_TRUE(move("dir/only-copy.txt", spelling).isSuccess()) << qPrintable(spelling);
        EXPECT_EQ(readFile("dir/only-copy.txt"), "precious") << qPrintable(spelling);
    }
}

TEST_F(CommandExecutorMoveTest, aFailedMoveKeepsTheSourceAndLeavesNoDestination) {
    writeFile("a.txt", "alpha");
    writeFile("file", "in the way");

    // A destination below a missing folder, a missing folder spelled with a slash, and a file
    // spelled as a folder.
    for (const QString& destination :
         {QStringLiteral("missing/a.txt"), QStringLiteral("missing/"), QStringLiteral("file/")}) {
        const auto result = move("a.txt", destination);
        ASSERT_TRUE(result.isFailure()) << qPrintable(destination);
        EXPECT_NE(dynamic_cast<const FailureFileOperation*>(result.failureValue().get()), nullptr)
            << qPrintable(destination);
    }

    EXPECT_EQ(readFile("a.txt"), "alpha");
    // The source is still there and no partial destination was left.
    EXPECT_EQ(filesBelow("."), (QStringList{"a.txt", "file"}));
}

TEST_F(CommandExecutorMoveTest, aFolderThereWhenTheMoveRunsReceivesTheFile) {
    writeFile("a.txt", "alpha");
    writeFile("b.txt", "beta");
    QDir().mkpath("made");

    // With and without a trailing slash, an existing folder as destination takes the file under
    // its own name.
    ASSERT_TRUE(move("a.txt", "made").isSuccess());
    ASSERT_TRUE(move("b.txt", "made/").isSuccess());

    EXPECT_EQ(filesBelow("."), (QStringList{"made/a.txt", "made/b.txt"}));
    EXPECT_EQ(readFile("made/a.txt"), "alpha");
}

TEST_F(CommandExecutorMoveTest, theCatalogueAndTheSettingsFileAreNeverMovedAway) {
    writeFile("data/vantrel_db.sqlite", "catalogue");
    writeFile("config.yaml", "settings");

    // The catalogue path and a "./" spelling of the settings file must both be refused as sources.
    const auto catalogue = move("data/vantrel_db.sqlite", "stolen.sqlite");
    const auto settings = move("./config.yaml", "stolen.yaml");

    ASSERT_TRUE(catalogue.isFailure());
    ASSERT_TRUE(settings.isFailure());
    EXPECT_NE(dynamic_cast<const FailureRefused*>(catalogue.failureValue().get()), nullptr);
    EXPECT_NE(dynamic_cast<const FailureRefused*>(settings.failureValue().get()), nullptr);
    // Neither file moved, and no destination file was made.
    EXPECT_EQ(filesBelow("."), (QStringList{"config.yaml", "data/vantrel_db.sqlite"}));
}

}  // namespace
