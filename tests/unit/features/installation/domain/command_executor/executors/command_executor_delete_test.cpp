#include "features/installation/domain/command_executor/executors/command_executor_delete.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/async/blocking_wait.h"
#include "features/installation/domain/failures/failure_file_not_found.h"
#include "support/install_run_helpers.h"
#include "support/install_test_files.h"
#include "support/scoped_working_directory.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

InstallResult<CommandDelete> remove(FileSystemEntity target, bool recursive = false) {
    CommandExecutorDelete executor;
    return blockingWait(executor.call(CommandDelete("id", "program", 0, target, recursive)));
}

class CommandExecutorDeleteTest : public ::testing::Test {
protected:
    vantrel::test::ScopedWorkingDirectory cwd;
};

TEST_F(CommandExecutorDeleteTest, aFolderGoesWithItsContentsAlthoughNotRecursive) {
    writeFile("old/a.txt", "a");
    writeFile("old/sub/deeper/b.txt", "b");
    const CommandDelete command("id", "program", 0, FileSystemEntity::directory("old"), false);

    CommandExecutorDelete executor;
    const auto result = blockingWait(executor.call(command));

    ASSERT_TRUE(result.isSuccess());
    EXPECT_EQ(result.value(), command);
    EXPECT_FALSE(QFileInfo::exists("old"));
}

TEST_F(CommandExecutorDeleteTest, aFileIsDeletedAndItsNeighboursStay) {
    writeFile("dir/gone.txt", "x");
    writeFile("dir/kept.txt", "y");

    ASSERT_TRUE(remove(FileSystemEntity::file("dir/gone.txt")).isSuccess());

    EXPECT_EQ(filesBelow("dir"), QStringList{"kept.txt"});
}

TEST_F(CommandExecutorDeleteTest, aTargetThatIsNotThereAsItsKindIsNotFoundAndNothingIsTouched) {
    writeFile("file.txt", "x");
    writeFile("folder/inside.txt", "y");
    const FileSystemEntity targets[] = {
        FileSystemEntity::file("missing.txt"),
        FileSystemEntity::directory("missing"),
        FileSystemEntity::file("folder"),
        FileSystemEntity::directory("file.txt"),
        FileSystemEntity::file(""),
        FileSystemEntity::directory(""),
    };
    for (const FileSystemEntity& target : targets) {
        const auto result = remove(target, true);
        ASSERT_TRUE(result.isFailure()) << target.toString().toStdString();
        EXPECT_NE(dynamic_cast<const FailureFileNotFound*>(result.failureValue().get()), nullptr);
    }
    EXPECT_EQ(filesBelow("."), (QStringList{"file.txt", "folder/inside.txt"}));
}

#ifndef Q_OS_WIN
TEST_F(CommandExecutorDeleteTest, aLinkedFolderLosesOnlyTheLink) {
    writeFile("elsewhere/precious.txt", "keep me");
    ASSERT_TRUE(QFile::link(QDir(cwd.path()).filePath("elsewhere"), "link"));

    ASSERT_TRUE(remove(FileSystemEntity::directory("link")).isSuccess());

    EXPECT_FALSE(QFileInfo("link").isSymLink());
    EXPECT_EQ(readFile("elsewhere/precious.txt"), "keep me");
}
#endif

}  // namespace
