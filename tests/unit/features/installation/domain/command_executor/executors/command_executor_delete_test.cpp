/*
 * Checks the delete executor against real files laid out under the fixture's working directory,
 * where relative paths resolve against cwd.path(). Each test writes files, runs a CommandDelete to
 * completion through the remove helper or its own executor, and then checks two things: the
 * failure type, found by dynamic_cast on failureValue(), and what is left on disk, listed by
 * filesBelow. The cases cover folders removed whatever the recursive flag says, missing targets
 * reported as not found, refusal of the working folder, its ancestors, the catalogue and the
 * settings file, and links removed without touching what they point to.
 */
#include "features/installation/domain/command_executor/executors/command_executor_delete.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/async/blocking_wait.h"
#include "features/installation/domain/failures/failure_file_not_found.h"
#include "features/installation/domain/failures/failure_refused.h"
#include "support/install_run_helpers.h"
#include "support/install_test_files.h"
#include "support/scoped_working_directory.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// Builds a command with a fixed id, program name and 0 around the given target, and blocks until
// it finishes; each call uses a fresh executor, so no state carries from one call to the next.
InstallResult<CommandDelete> remove(FileSystemEntity target, bool recursive = false) {
    CommandExecutorDelete executor;
    return blockingWait(executor.call(CommandDelete("id", "program", 0, target, recursive)));
}

// The cwd member lives as long as the test, so every relative path a test writes or removes lands
// under it.
class CommandExecutorDeleteTest : public ::testing::Test {
protected:
    vantrel::test::ScopedWorkingDirectory cwd;
};

// The folder holds a file and a two-level subfolder, yet recursive false still removes all of it,
// and the success value is the very command that was run.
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

// Only kept.txt is left, which shows the delete reached its target and nothing beside it.
TEST_F(CommandExecutorDeleteTest, aFileIsDeletedAndItsNeighboursStay) {
    writeFile("dir/gone.txt", "x");
    writeFile("dir/kept.txt", "y");

    ASSERT_TRUE(remove(FileSystemEntity::file("dir/gone.txt")).isSuccess());

    EXPECT_EQ(filesBelow("dir"), QStringList{"kept.txt"});
}

// The third target names an existing file with a trailing slash as a folder, and it still counts
// as not found; recursive is true, so the flag cannot be the cause of any failure.
TEST_F(CommandExecutorDeleteTest, aMissingTargetIsNotFoundAndNothingIsTouched) {
    writeFile("file.txt", "x");
    writeFile("folder/inside.txt", "y");
    const FileSystemEntity targets[] = {
        FileSystemEntity::file("missing.txt"),
        FileSystemEntity::directory("missing"),
        FileSystemEntity::directory("file.txt/"),
    };
    for (const FileSystemEntity& target : targets) {
        const auto result = remove(target, true);
        ASSERT_TRUE(result.isFailure()) << target.toString().toStdString();
        EXPECT_NE(dynamic_cast<const FailureFileNotFound*>(result.failureValue().get()), nullptr);
    }
    // After three failed deletes the tree is exactly as written.
    EXPECT_EQ(filesBelow("."), (QStringList{"file.txt", "folder/inside.txt"}));
}

// Whatever is there when the command runs goes, whatever kind the command was read with.
TEST_F(CommandExecutorDeleteTest, whatIsThereWhenTheCommandRunsGoes) {
    // Both entries are rewritten each round because the previous round removed them, and in each
    // round one of the two calls names its target with the wrong kind.
    for (const FileSystemEntity::Kind kind :
         {FileSystemEntity::Kind::File, FileSystemEntity::Kind::Directory}) {
        writeFile("made/inside.txt", "x");
        writeFile("file.txt", "y");

        EXPECT_TRUE(remove(FileSystemEntity("made", kind)).isSuccess());
        EXPECT_TRUE(remove(FileSystemEntity("file.txt", kind)).isSuccess());

        EXPECT_TRUE(filesBelow(".").isEmpty());
        EXPECT_FALSE(QFileInfo::exists("made"));
    }
}

TEST_F(CommandExecutorDeleteTest, theWorkingFolderItsAncestorsTheCatalogueAndSettingsAreRefused) {
    writeFile("data/vantrel_db.sqlite", "catalogue");
    writeFile("config.yaml", "settings");
    writeFile("install/app/setup.exe", "setup");
    // The absolute form of the working folder, used below with and without a trailing slash and
    // with native separators.
    const QString here = QDir(cwd.path()).absolutePath();
    struct Case {
        QString path;
        RefusalReason reason;
    };
    // Every spelling must be resolved before the check: "install/app/../../" and "install/./.."
    // come back to the working folder, "install/../data/vantrel_db.sqlite" reaches the catalogue
    // file, and the empty path, "..", and the root are refused with the workingFolder reason as
    // well.
    const std::vector<Case> cases = {
        {"", RefusalReason::workingFolder},
        {".", RefusalReason::workingFolder},
        {"./", RefusalReason::workingFolder},
        {"install/..", RefusalReason::workingFolder},
        {"install/app/../../", RefusalReason::workingFolder},
        {"install/./..", RefusalReason::workingFolder},
        {here, RefusalReason::workingFolder},
        {here + "/", RefusalReason::workingFolder},
        {QDir::toNativeSeparators(here + "/"), RefusalReason::workingFolder},
        {"..", RefusalReason::workingFolder},
        {QDir::rootPath(), RefusalReason::workingFolder},
        {"data", RefusalReason::catalogue},
        {"data/", RefusalReason::catalogue},
        {"./data/.", RefusalReason::catalogue},
        {"data/vantrel_db.sqlite", RefusalReason::catalogue},
        {here + "/data/vantrel_db.sqlite", RefusalReason::catalogue},
        {"install/../data/vantrel_db.sqlite", RefusalReason::catalogue},
        {"config.yaml", RefusalReason::settings},
        {"./config.yaml", RefusalReason::settings},
    };
    // Each path is tried both as a file and as a folder, so refusal must not depend on the kind.
    for (const Case& c : cases) {
        for (const FileSystemEntity::Kind kind :
             {FileSystemEntity::Kind::File, FileSystemEntity::Kind::Directory}) {
            const auto result = remove(FileSystemEntity(c.path, kind));
            ASSERT_TRUE(result.isFailure()) << qPrintable(c.path);
            const auto* refused = dynamic_cast<const FailureRefused*>(result.failureValue().get());
            ASSERT_NE(refused, nullptr) << qPrintable(c.path);
            EXPECT_EQ(refused->reason(), c.reason) << qPrintable(c.path);
        }
    }
    // After all 38 refused calls the three protected files are all still present.
    EXPECT_EQ(filesBelow("."),
              (QStringList{"config.yaml", "data/vantrel_db.sqlite", "install/app/setup.exe"}));
    // What sits beside them still goes.
    EXPECT_TRUE(remove(FileSystemEntity::directory("install/app/")).isSuccess());
    // Deleting install/app removes setup.exe, so refusal covers only the listed paths and not
    // their neighbours.
    EXPECT_EQ(filesBelow("."), (QStringList{"config.yaml", "data/vantrel_db.sqlite"}));
}

#ifndef Q_OS_WIN
// Each of the six spellings, tried with both kinds, must remove the link itself and leave the
// outside folder's file intact, whether or not the spelling has a trailing slash, a "./" prefix, a
// doubled slash, or is absolute.
TEST_F(CommandExecutorDeleteTest, aLinkIsDeletedItselfHoweverItIsSpelled) {
    const QTemporaryDir outside;
    writeFile(outside.filePath("target/precious.txt"), "keep me");
    writeFile(outside.filePath("file.txt"), "keep me too");
    const QStringList spellings = {"install/link",     "install/link/",
                                   "./install/link/.", "install//link",
                                   "install/link/./",  QDir(cwd.path()).filePath("install/link/")};
    for (const QString& spelling : spellings) {
        for (const FileSystemEntity::Kind kind :
             {FileSystemEntity::Kind::File, FileSystemEntity::Kind::Directory}) {
            QDir().mkpath("install");
            ASSERT_TRUE(QFile::link(outside.filePath("target"), "install/link"));

            EXPECT_TRUE(remove(FileSystemEntity(spelling, kind)).isSuccess())
                << qPrintable(spelling);

            EXPECT_FALSE(QFileInfo("install/link").isSymLink()) << qPrintable(spelling);
            EXPECT_EQ(readFile(outside.filePath("target/precious.txt")), "keep me")
                << qPrintable(spelling);
            // Clears the link when the delete failed, so that the next QFile::link can create it
            // again.
            QFile::remove("install/link");
        }
    }
    ASSERT_TRUE(QFile::link(outside.filePath("file.txt"), "install/file-link"));
    // A link to a path that does not exist, so the delete cannot rely on the target being there.
    ASSERT_TRUE(QFile::link(outside.filePath("nowhere"), "install/dangling"));
    writeFile("install/folder/inner.txt", "x");
    // A folder holding a link checks that deleting the folder does not descend through the link
    // into the target.
    ASSERT_TRUE(QFile::link(outside.filePath("target"), "install/folder/link"));

    EXPECT_TRUE(remove(FileSystemEntity::file("install/file-link")).isSuccess());
    EXPECT_TRUE(remove(FileSystemEntity::file("install/dangling")).isSuccess());
    EXPECT_TRUE(remove(FileSystemEntity::directory("install/folder")).isSuccess());

    // Hidden and System widen the listing so that any leftover entry, the dangling link included,
    // would show.
    EXPECT_EQ(QDir("install").entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(readFile(outside.filePath("file.txt")), "keep me too");
    EXPECT_EQ(readFile(outside.filePath("target/precious.txt")), "keep me");
}

// Links to the working folder and to the catalogue folder are themselves deletable, yet paths that
// run through such a link still reach the real protected folders.
TEST_F(CommandExecutorDeleteTest, aLinkToTheWorkingFolderGoesButTheFolderStays) {
    writeFile("data/vantrel_db.sqlite", "catalogue");
    QDir().mkpath("install");
    ASSERT_TRUE(QFile::link(cwd.path(), "install/home"));
    ASSERT_TRUE(QFile::link(QDir(cwd.path()).filePath("data"), "install/data-link"));

    EXPECT_TRUE(remove(FileSystemEntity::directory("install/home/")).isSuccess());
    EXPECT_TRUE(remove(FileSystemEntity::directory("install/data-link/")).isSuccess());
    // Through a link, the real catalogue and the real working folder are still found.
    ASSERT_TRUE(QFile::link(cwd.path(), "install/home"));
    const auto throughLink = remove(FileSystemEntity::directory("install/home/data"));
    // Read as text, this is just "install", but it is refused, so ".." is taken from the link's
    // real target, one level above the working folder.
    const auto parentOfLink = remove(FileSystemEntity::directory("install/home/.."));

    ASSERT_TRUE(throughLink.isFailure());
    ASSERT_TRUE(parentOfLink.isFailure());
    EXPECT_NE(dynamic_cast<const FailureRefused*>(throughLink.failureValue().get()), nullptr);
    EXPECT_NE(dynamic_cast<const FailureRefused*>(parentOfLink.failureValue().get()), nullptr);
    EXPECT_EQ(readFile("data/vantrel_db.sqlite"), "catalogue");
}
#endif

}  // namespace
