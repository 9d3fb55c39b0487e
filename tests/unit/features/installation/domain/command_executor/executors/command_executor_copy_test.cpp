#include "features/installation/domain/command_executor/executors/command_executor_copy.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/async/blocking_wait.h"
#include "features/installation/domain/failures/failure_file_not_found.h"
#include "features/installation/domain/failures/installation_error.h"
#include "support/install_run_helpers.h"
#include "support/install_test_files.h"
#include "support/scoped_working_directory.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

FileSystemEntity fileRef(const QString& p) {
    return FileSystemEntity::file(p);
}
FileSystemEntity dirRef(const QString& p) {
    return FileSystemEntity::directory(p);
}

InstallResult<CommandCopy> copy(FileSystemEntity source, FileSystemEntity destination) {
    CommandExecutorCopy executor;
    return blockingWait(executor.call(CommandCopy("id-1", "program-1", 3, source, destination)));
}

bool isFileNotFound(const InstallResult<CommandCopy>& r) {
    return r.isFailure() &&
           dynamic_cast<const FailureFileNotFound*>(r.failureValue().get()) != nullptr;
}

class CommandExecutorCopyTest : public ::testing::Test {
protected:
    vantrel::test::ScopedWorkingDirectory cwd;
};

TEST_F(CommandExecutorCopyTest, fileIntoFolderReplacesTheFileOfThatName) {
    writeFile("install/setup.ini", "new settings");
    writeFile("target/setup.ini", "old settings that are longer");
    const CommandCopy command("id-1", "program-1", 3, fileRef("install/setup.ini"),
                              dirRef("target"));

    CommandExecutorCopy executor;
    const auto result = blockingWait(executor.call(command));

    ASSERT_TRUE(result.isSuccess());
    EXPECT_EQ(result.value(), command);
    EXPECT_EQ(readFile("target/setup.ini"), "new settings");
    EXPECT_EQ(readFile("install/setup.ini"), "new settings");
    EXPECT_EQ(filesBelow("target"), QStringList{"setup.ini"});
}

TEST_F(CommandExecutorCopyTest, fileToFileCreatesOrReplacesTheDestination) {
    writeFile("a.txt", "alpha");
    writeFile("existing.txt", "something much longer than alpha");

    ASSERT_TRUE(copy(fileRef("a.txt"), fileRef("fresh.txt")).isSuccess());
    ASSERT_TRUE(
        copy(fileRef("a.txt"), fileRef(QDir(cwd.path()).filePath("existing.txt"))).isSuccess());

    EXPECT_EQ(readFile("fresh.txt"), "alpha");
    EXPECT_EQ(readFile("existing.txt"), "alpha");
}

TEST_F(CommandExecutorCopyTest, folderToFolderReproducesFilesAtEveryDepthButNoEmptyFolder) {
    writeFile("src/top.txt", "top");
    writeFile("src/one/mid.txt", "mid");
    writeFile("src/one/two/three/deep.txt", "deep");
    writeFile("src/.hidden", "hidden");
    QDir().mkpath("src/empty/nested-empty");
    writeFile("dst/one/mid.txt", "stale content to be replaced");

    ASSERT_TRUE(copy(dirRef("src"), dirRef("dst")).isSuccess());

    EXPECT_EQ(filesBelow("dst"),
              (QStringList{".hidden", "one/mid.txt", "one/two/three/deep.txt", "top.txt"}));
    EXPECT_EQ(readFile("dst/top.txt"), "top");
    EXPECT_EQ(readFile("dst/one/mid.txt"), "mid");
    EXPECT_EQ(readFile("dst/one/two/three/deep.txt"), "deep");
    EXPECT_FALSE(QFileInfo::exists("dst/empty"));
    EXPECT_EQ(filesBelow("src").size(), 4);
}

TEST_F(CommandExecutorCopyTest, folderIntoAMissingDestinationCreatesIt) {
    writeFile("src/sub/file.bin", "payload");

    ASSERT_TRUE(copy(dirRef("src"), dirRef("new/deeper/dst")).isSuccess());

    EXPECT_EQ(readFile("new/deeper/dst/sub/file.bin"), "payload");
}

TEST_F(CommandExecutorCopyTest, folderOntoAFileReferenceCopiesNothing) {
    writeFile("src/file.txt", "x");

    const auto result = copy(dirRef("src"), fileRef("dst"));

    EXPECT_TRUE(result.isSuccess());
    EXPECT_FALSE(QFileInfo::exists("dst"));
    EXPECT_EQ(filesBelow("."), QStringList{"src/file.txt"});
}

TEST_F(CommandExecutorCopyTest, fileIntoAMissingFolderRaisesAndCreatesNothing) {
    writeFile("a.txt", "alpha");

    EXPECT_THROW(copy(fileRef("a.txt"), dirRef("missing")), InstallationError);
    EXPECT_THROW(copy(fileRef("a.txt"), fileRef("missing/a.txt")), InstallationError);
    EXPECT_FALSE(QFileInfo::exists("missing"));
}

TEST_F(CommandExecutorCopyTest, fileOntoAnExistingFolderPathRaises) {
    writeFile("a.txt", "alpha");
    writeFile("folder/inside.txt", "kept");

    try {
        copy(fileRef("a.txt"), fileRef("folder"));
        FAIL() << "expected an error";
    } catch (const InstallationError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("folder"))) << error.what();
    }
    EXPECT_EQ(readFile("folder/inside.txt"), "kept");
}

TEST_F(CommandExecutorCopyTest, aSourceThatIsNotThereAsItsKindIsNotFound) {
    writeFile("file.txt", "x");
    QDir().mkpath("folder");
    writeFile("folder/inside.txt", "y");
    const struct {
        const char* name;
        FileSystemEntity source;
        FileSystemEntity destination;
    } cases[] = {
        {"missing file", fileRef("nothing.txt"), dirRef("folder")},
        {"missing folder", dirRef("nothing"), dirRef("out")},
        {"folder named as a file", fileRef("folder"), fileRef("out.txt")},
        {"file named as a folder", dirRef("file.txt"), dirRef("out")},
        {"empty file path", fileRef(""), dirRef("out")},
        {"empty folder path", dirRef(""), dirRef("out")},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(isFileNotFound(copy(c.source, c.destination))) << c.name;
    }
    EXPECT_EQ(filesBelow("."), (QStringList{"file.txt", "folder/inside.txt"}));
}

TEST_F(CommandExecutorCopyTest, aFileCopiedOntoItselfStaysIntact) {
    writeFile("dir/a.txt", "precious");
    const QString spellings[] = {"dir/a.txt", "./dir/a.txt", "dir/../dir/a.txt",
                                 QDir(cwd.path()).filePath("dir/a.txt")};
    for (const QString& spelling : spellings) {
        EXPECT_TRUE(copy(fileRef("dir/a.txt"), fileRef(spelling)).isSuccess())
            << qPrintable(spelling);
        EXPECT_EQ(readFile("dir/a.txt"), "precious") << qPrintable(spelling);
    }
    EXPECT_TRUE(copy(fileRef("dir/a.txt"), dirRef("./dir")).isSuccess());
    EXPECT_TRUE(copy(dirRef("dir"), dirRef(QDir(cwd.path()).filePath("dir"))).isSuccess());
    EXPECT_EQ(readFile("dir/a.txt"), "precious");
    EXPECT_EQ(filesBelow("."), QStringList{"dir/a.txt"});
}

TEST_F(CommandExecutorCopyTest, aDestinationInsideTheSourceIsNotCopiedIntoItself) {
    writeFile("src/a.txt", "a");
    writeFile("src/sub/b.txt", "b");

    ASSERT_TRUE(copy(dirRef("src"), dirRef("src/backup")).isSuccess());

    EXPECT_EQ(filesBelow("src"),
              (QStringList{"a.txt", "backup/a.txt", "backup/sub/b.txt", "sub/b.txt"}));
}

#ifndef Q_OS_WIN
TEST_F(CommandExecutorCopyTest, treeCopyFollowsLinksOnceAndSurvivesLinkLoops) {
    writeFile("outside/linked.txt", "through a file link");
    writeFile("outside-dir/far.txt", "through a folder link");
    writeFile("src/real.txt", "real");
    QDir().mkpath("src/sub");
    ASSERT_TRUE(QFile::link(QDir(cwd.path()).filePath("src"), "src/sub/back-to-top"));
    ASSERT_TRUE(QFile::link(QDir(cwd.path()).filePath("src/sub"), "src/sub/self"));
    ASSERT_TRUE(QFile::link(QDir(cwd.path()).filePath("outside/linked.txt"), "src/file-link.txt"));
    ASSERT_TRUE(QFile::link(QDir(cwd.path()).filePath("outside-dir"), "src/dir-link"));
    ASSERT_TRUE(QFile::link(QDir(cwd.path()).filePath("nowhere"), "src/broken"));

    ASSERT_TRUE(copy(dirRef("src"), dirRef("dst")).isSuccess());

    EXPECT_EQ(filesBelow("dst"), (QStringList{"dir-link/far.txt", "file-link.txt", "real.txt"}));
    EXPECT_FALSE(QFileInfo("dst/file-link.txt").isSymLink());
    EXPECT_EQ(readFile("dst/file-link.txt"), "through a file link");
    EXPECT_EQ(readFile("dst/dir-link/far.txt"), "through a folder link");
}
#endif

}  // namespace
