/*
 * Runs CommandExecutorMakeDir on paths in a scoped working folder and checks the folders that
 * result and the failure each refused path gives. Every run goes through makeDir(), which builds a
 * fresh executor and blocks until it ends. Missing ancestors are made and an existing folder is
 * accepted as it is. A path held by a file, or below a file, fails as a createFolder operation and
 * leaves the file as it was. Links are followed to folders but not to files or to nothing. The
 * working folder itself is refused in each of its spellings.
 */
#include "features/installation/domain/command_executor/executors/command_executor_make_dir.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QFile>
#include <QFileInfo>

#include "core/async/blocking_wait.h"
#include "features/installation/domain/failures/failure_file_operation.h"
#include "features/installation/domain/failures/failure_refused.h"
#include "support/install_run_helpers.h"
#include "support/install_test_files.h"
#include "support/scoped_working_directory.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// The path is wrapped as a directory entity; the numeric argument is the same for every run here.
InstallResult<CommandMakeDir> makeDir(const QString& path) {
    CommandExecutorMakeDir executor;
    return blockingWait(
        executor.call(CommandMakeDir("id", "program", 1, FileSystemEntity::directory(path))));
}

class CommandExecutorMakeDirTest : public ::testing::Test {
protected:
    vantrel::test::ScopedWorkingDirectory cwd;
};

TEST_F(CommandExecutorMakeDirTest, aNestedPathIsCreatedWithAllItsAncestors) {
    const auto result = makeDir("install/a/b/c");

    ASSERT_TRUE(result.isSuccess());
    // The returned command keeps the path as given: relative, not made absolute.
    EXPECT_EQ(result.value().targetDirectory().path(), "install/a/b/c");
    EXPECT_TRUE(QFileInfo("install/a/b/c").isDir());
}

TEST_F(CommandExecutorMakeDirTest, anExistingFolderIsLeftAsItIs) {
    writeFile("install/keep.txt", "x");

    EXPECT_TRUE(makeDir("install").isSuccess());
    // An absolute spelling of the same existing folder succeeds too.
    EXPECT_TRUE(makeDir(QDir(cwd.path()).filePath("install")).isSuccess());

    EXPECT_EQ(readFile("install/keep.txt"), "x");
}

TEST_F(CommandExecutorMakeDirTest, aPathTakenByAFileFailsTheCommandWithTheSystemsReason) {
    writeFile("taken", "a file");

    // Both the file's own path and a path below it must fail.
    for (const QString& path : {QStringLiteral("taken"), QStringLiteral("taken/below")}) {
        const auto result = makeDir(path);
        ASSERT_TRUE(result.isFailure()) << qPrintable(path);
        const auto* failure =
            dynamic_cast<const FailureFileOperation*>(result.failureValue().get());
        ASSERT_NE(failure, nullptr) << qPrintable(path);
        EXPECT_EQ(failure->operation(), FileOperation::createFolder);
        // Only containment is checked, so the reported path may be the one given or the file that
        // stands in the way.
        EXPECT_TRUE(failure->path().contains(QStringLiteral("taken")));
        EXPECT_FALSE(failure->reason().isEmpty());
    }
    // The failed attempts did not replace or empty the file.
    EXPECT_EQ(readFile("taken"), "a file");
}

TEST_F(CommandExecutorMakeDirTest, whatStandsAtThePathOrAboveItDecides) {
    ASSERT_TRUE(QDir().mkpath("there"));
    writeFile("file", "a file");
    struct Case {
        const char* path;
        bool made;
    };
    // A trailing slash, a name with a space and comma, and a second run on "there/new" must all
    // succeed.
    QList<Case> cases{
        {"there/new", true},    {"there/with space, comma", true},
        {"there/slash/", true}, {"there/new/deeper/still", true},
        {"there/new", true},  // again: there already
        {"file/below", false},
    };
#ifdef Q_OS_UNIX
    // QFile::link takes the target first and the link's name second; these links sit in the
    // working folder.
    ASSERT_TRUE(QFile::link("there", "to-folder"));
    ASSERT_TRUE(QFile::link("file", "to-file"));
    ASSERT_TRUE(QFile::link("nowhere", "dangling"));
    // Through to-folder a folder is made inside "there"; a link to a file or one leading nowhere
    // is not followed into a new folder.
    cases << Case{"to-folder", true} << Case{"to-folder/inside", true} << Case{"to-file", false}
          << Case{"dangling", false};
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto result = makeDir(c.path);
        EXPECT_EQ(result.isSuccess(), c.made);
        // isDir follows links, so "to-folder" counts as a folder here.
        if (c.made) EXPECT_TRUE(QFileInfo(c.path).isDir());
    }
    // "to-folder/inside" was made inside the folder the link leads to.
    EXPECT_TRUE(QFileInfo("there/inside").isDir());  // made through the link
    EXPECT_EQ(readFile("file"), "a file");
    // The dangling link did not cause its target "nowhere" to be made.
    EXPECT_FALSE(QFileInfo::exists("nowhere"));
}

// The empty path is the working folder, which is Vantrel's own: never a target.
TEST_F(CommandExecutorMakeDirTest, theWorkingFolderItselfIsRefused) {
    // The empty path, "." and the absolute current path all name the working folder.
    for (const QString& path : {QString(), QStringLiteral("."), QDir::currentPath()}) {
        const auto result = makeDir(path);
        ASSERT_TRUE(result.isFailure()) << qPrintable(path);
        const auto* refused = dynamic_cast<const FailureRefused*>(result.failureValue().get());
        ASSERT_NE(refused, nullptr) << qPrintable(path);
        EXPECT_EQ(refused->reason(), RefusalReason::workingFolder) << qPrintable(path);
    }
    // The scoped folder starts empty, so nothing at all was made by any of the three runs.
    EXPECT_TRUE(filesBelow(".").isEmpty());
}

}  // namespace
