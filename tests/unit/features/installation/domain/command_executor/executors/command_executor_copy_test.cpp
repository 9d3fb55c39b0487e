/*
 * Runs CommandExecutorCopy on real files and checks what a copy command leaves behind. It covers
 * files into folders or onto files, whole trees, empty and missing paths, permissions, a disk that
 * fills, copies onto or into themselves, and symbolic links. copy() wraps a source and a
 * destination in a fixed command and blocks until the executor's result is ready. writeFile,
 * readFile and filesBelow set up and inspect the tree under the fixture's working folder. Failures
 * are told apart by dynamic type: FailureFileNotFound for a missing source, FailureFileOperation
 * where a destination or a write fails.
 */
#include "features/installation/domain/command_executor/executors/command_executor_copy.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/async/blocking_wait.h"
#include "features/installation/domain/failures/failure_file_not_found.h"
#include "features/installation/domain/failures/failure_file_operation.h"
#include "support/install_run_helpers.h"
#include "support/install_test_files.h"
#include "support/scoped_working_directory.h"

#ifdef Q_OS_UNIX
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#endif

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// These shorthands mark a path as a file or a folder. The mark is only what the command carries;
// the destination test below shows the executor does not decide by it.
FileSystemEntity fileRef(const QString& p) {
    return FileSystemEntity::file(p);
}
FileSystemEntity dirRef(const QString& p) {
    return FileSystemEntity::directory(p);
}

// Builds the command with fixed id, program and number values and blocks on the executor's
// coroutine until it returns.
InstallResult<CommandCopy> copy(FileSystemEntity source, FileSystemEntity destination) {
    CommandExecutorCopy executor;
    return blockingWait(executor.call(CommandCopy("id-1", "program-1", 3, source, destination)));
}

// True only for a failure whose value is a FailureFileNotFound. Any other failure, or a success,
// gives false.
bool isFileNotFound(const InstallResult<CommandCopy>& r) {
    return r.isFailure() &&
           dynamic_cast<const FailureFileNotFound*>(r.failureValue().get()) != nullptr;
}

// Every relative path in the tests resolves against the working folder cwd sets. Its path is also
// used to spell absolute destinations.
class CommandExecutorCopyTest : public ::testing::Test {
protected:
    vantrel::test::ScopedWorkingDirectory cwd;
};

// The old destination is longer than the new content, so a copy that wrote over it without cutting
// it would leave its tail, which the full-content check catches. The source is still there after
// the copy.
TEST_F(CommandExecutorCopyTest, fileIntoFolderReplacesTheFileOfThatName) {
    writeFile("install/setup.ini", "new settings");
    writeFile("target/setup.ini", "old settings that are longer");
    const CommandCopy command("id-1", "program-1", 3, fileRef("install/setup.ini"),
                              dirRef("target"));

    CommandExecutorCopy executor;
    const auto result = blockingWait(executor.call(command));

    ASSERT_TRUE(result.isSuccess());
    // On success the result carries the command that was run, equal to the one passed in.
    EXPECT_EQ(result.value(), command);
    EXPECT_EQ(readFile("target/setup.ini"), "new settings");
    EXPECT_EQ(readFile("install/setup.ini"), "new settings");
    // No temporary or extra file is left beside setup.ini.
    EXPECT_EQ(filesBelow("target"), QStringList{"setup.ini"});
}

TEST_F(CommandExecutorCopyTest, fileToFileCreatesOrReplacesTheDestination) {
    writeFile("a.txt", "alpha");
    writeFile("existing.txt", "something much longer than alpha");

    ASSERT_TRUE(copy(fileRef("a.txt"), fileRef("fresh.txt")).isSuccess());
    // The second destination is absolute, so both the relative and the absolute spelling of a
    // target are covered.
    ASSERT_TRUE(
        copy(fileRef("a.txt"), fileRef(QDir(cwd.path()).filePath("existing.txt"))).isSuccess());

    EXPECT_EQ(readFile("fresh.txt"), "alpha");
    EXPECT_EQ(readFile("existing.txt"), "alpha");
}

// Hidden files and files at any depth are copied and stale ones are replaced, but folders holding
// no file are not made.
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
    // The source still holds its four files (top, mid, deep and .hidden), so the copy moved
    // nothing.
    EXPECT_EQ(filesBelow("src").size(), 4);
}

// Every missing parent of the destination folder is made.
TEST_F(CommandExecutorCopyTest, folderIntoAMissingDestinationCreatesIt) {
    writeFile("src/sub/file.bin", "payload");

    ASSERT_TRUE(copy(dirRef("src"), dirRef("new/deeper/dst")).isSuccess());

    EXPECT_EQ(readFile("new/deeper/dst/sub/file.bin"), "payload");
}

// What the destination is, is seen when the command runs; the kind the command carries (set
// when it was read, when nothing may have been there yet) does not matter.
TEST_F(CommandExecutorCopyTest, theDestinationIsJudgedWhenTheCommandRuns) {
    // filesAfter lists what lies below out afterwards, in the order filesBelow gives. failed marks
    // the cases that must end in a FailureFileOperation.
    struct Case {
        const char* name;
        QString source;
        QString destination;
        QStringList filesAfter;  // below "out"
        bool failed = false;
    };
    const std::vector<Case> cases = {
        {"file into a folder there", "a.txt", "out/made", {"made/a.txt", "made/keep.txt"}},
        {"file into a folder there, trailing separator",
         "a.txt",
         "out/made/",
         {"made/a.txt", "made/keep.txt"}},
        {"file onto a new path", "a.txt", "out/fresh.txt", {"fresh.txt", "made/keep.txt"}},
        {"file onto a file there", "a.txt", "out/old.txt", {"made/keep.txt", "old.txt"}},
        {"file into a missing folder written as one",
         "a.txt",
         "out/missing/",
         {"made/keep.txt"},
         true},
        {"file below a missing folder", "a.txt", "out/missing/a.txt", {"made/keep.txt"}, true},
        {"file below a file", "a.txt", "out/old.txt/a.txt", {"made/keep.txt", "old.txt"}, true},
        {"file into a file written as a folder",
         "a.txt",
         "out/old.txt/",
         {"made/keep.txt", "old.txt"},
         true},
        {"folder onto a new path", "src", "out/tree", {"made/keep.txt", "tree/sub/b.txt"}},
        {"folder onto a new path, trailing separator",
         "src",
         "out/tree/",
         {"made/keep.txt", "tree/sub/b.txt"}},
        {"folder into a folder there", "src", "out/made", {"made/keep.txt", "made/sub/b.txt"}},
        {"folder onto a file", "src", "out/old.txt", {"made/keep.txt", "old.txt"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same tree. out is removed and rebuilt, and old.txt is written
        // only for cases that expect it afterwards.
        QDir("out").removeRecursively();
        writeFile("a.txt", "alpha");
        writeFile("src/sub/b.txt", "beta");
        writeFile("out/made/keep.txt", "kept");
        if (c.filesAfter.contains("old.txt")) writeFile("out/old.txt", "old");
        // Both kinds a reading could have given: neither may change the outcome.
        for (const FileSystemEntity::Kind kind :
             {FileSystemEntity::Kind::File, FileSystemEntity::Kind::Directory}) {
            // Both kinds run on the same tree with no reset between them, so the second copy also
            // meets what the first made. The expected files are the same either way.
            const auto result = copy(fileRef(c.source), FileSystemEntity(c.destination, kind));
            EXPECT_EQ(result.isFailure(), c.failed);
            if (result.isFailure()) {
                EXPECT_NE(dynamic_cast<const FailureFileOperation*>(result.failureValue().get()),
                          nullptr);
            }
            EXPECT_EQ(filesBelow("out"), c.filesAfter);
        }
        // old.txt reads alpha after a copy onto it, and still old when the copy failed.
        if (c.filesAfter.contains("old.txt")) {
            EXPECT_EQ(readFile("out/old.txt"), c.failed ? "old" : "alpha");
        }
    }
}

// An empty source folder with a file-marked destination still gives a folder named copy.
TEST_F(CommandExecutorCopyTest, anEmptyFolderIsCopiedAsAFolderNeverAsNothing) {
    QDir().mkpath("empty");

    ASSERT_TRUE(copy(dirRef("empty"), fileRef("copy")).isSuccess());

    EXPECT_TRUE(QFileInfo("copy").isDir());
}

// An empty destination of either kind means the working folder, never the root. The process id in
// the name keeps it from matching a file that already sits at the root.
TEST_F(CommandExecutorCopyTest, theEmptyDestinationIsTheWorkingFolder) {
    const QString name =
        QStringLiteral("vantrel-empty-destination-%1.txt").arg(QCoreApplication::applicationPid());
    writeFile("payload/" + name, "here");
    writeFile("tree/inner.txt", "inner");

    for (const FileSystemEntity& destination : {fileRef(""), dirRef("")}) {
        ASSERT_TRUE(copy(fileRef("payload/" + name), destination).isSuccess());
        EXPECT_EQ(readFile(name), "here");
        QFile::remove(name);
    }
    // Copying a folder into the working folder puts its content there, so inner.txt appears at the
    // top as well as under tree.
    ASSERT_TRUE(copy(dirRef("tree"), dirRef("")).isSuccess());

    EXPECT_EQ(filesBelow("."), (QStringList{"inner.txt", "payload/" + name, "tree/inner.txt"}));
    // Neither copied name may appear at the filesystem root.
    EXPECT_FALSE(QFileInfo::exists(QDir::rootPath() + name));
    EXPECT_FALSE(QFileInfo::exists(QDir::rootPath() + "inner.txt"));
}

// The replaced old.txt keeps its mode, which has no exec bits. The new file takes the source's
// owner exec bit, checked by mask because other bits may differ.
TEST_F(CommandExecutorCopyTest, aReplacedFileKeepsItsPermissionsAndANewOneTakesTheSources) {
    writeFile("a.txt", "alpha");
    writeFile("old.txt", "old");
    const auto sourcePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                   QFileDevice::WriteUser | QFileDevice::ExeUser;
    const auto oldPermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ReadUser | QFileDevice::WriteUser |
                                QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions("a.txt", sourcePermissions));
    ASSERT_TRUE(QFile::setPermissions("old.txt", oldPermissions));

    ASSERT_TRUE(copy(fileRef("a.txt"), fileRef("old.txt")).isSuccess());
    ASSERT_TRUE(copy(fileRef("a.txt"), fileRef("new.txt")).isSuccess());

    EXPECT_EQ(readFile("old.txt"), "alpha");
    EXPECT_EQ(QFile::permissions("old.txt"), oldPermissions);
    EXPECT_EQ(QFile::permissions("new.txt") & QFileDevice::ExeOwner, QFileDevice::ExeOwner);
    // No extra or temporary file is left in the working folder.
    EXPECT_EQ(filesBelow("."), (QStringList{"a.txt", "new.txt", "old.txt"}));
}

#ifdef Q_OS_UNIX
// A full disk, as a file-size limit gives it: writes past the limit fail with EFBIG.
class FileSizeLimit {
public:
    // Saves the current limit and the SIGXFSZ handler, then ignores SIGXFSZ so a write past the
    // limit fails with EFBIG instead of ending the process. Only the soft limit is lowered.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit and the handler in the reverse of the order the constructor set them.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        ::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous{};
    sighandler_t m_previousHandler;
};

// Each large source is 256 KiB against a 64 KiB limit (262144 > 65536), so every copy fails
// mid-write. The four copies go onto a file, into a folder, to a new file, and a tree holding a
// small and a large file.
TEST_F(CommandExecutorCopyTest, aCopyThatRunsOutOfSpaceLeavesTheOldFileAndNoPartialFile) {
    const QByteArray large(256 * 1024, 'n');
    writeFile("big.bin", large);
    writeFile("target/app.bin", "the old version");
    writeFile("tree/small.txt", "small");
    writeFile("tree/z-big.bin", large);

    std::vector<InstallResult<CommandCopy>> results;
    {
        // The limit lives only for this scope, so the checks and cleanup after it can write
        // freely.
        const FileSizeLimit limit(64 * 1024);
        results.push_back(copy(fileRef("big.bin"), fileRef("target/app.bin")));
        results.push_back(copy(fileRef("big.bin"), dirRef("target")));
        results.push_back(copy(fileRef("big.bin"), fileRef("target/new.bin")));
        results.push_back(copy(dirRef("tree"), dirRef("copied")));
    }

    for (const auto& result : results) {
        ASSERT_TRUE(result.isFailure());
        const auto* failure =
            dynamic_cast<const FailureFileOperation*>(result.failureValue().get());
        ASSERT_NE(failure, nullptr);
        // Every failure is a write failure whose reason is the C library's text for EFBIG.
        EXPECT_EQ(failure->operation(), FileOperation::write);
        // The system's own text, never a made-up or unknown one.
        EXPECT_EQ(failure->reason().toStdString(), std::strerror(EFBIG));
        // The contains check expects the English wording of that message.
        EXPECT_TRUE(failure->reason().contains("File too large")) << qPrintable(failure->reason());
    }
    // The old app.bin is whole and alone. The hidden listing also shows no temporary file left
    // beside it.
    EXPECT_EQ(readFile("target/app.bin"), "the old version");
    EXPECT_EQ(filesBelow("target"), QStringList{"app.bin"});
    QStringList hidden =
        QDir("target").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(hidden, QStringList{"app.bin"});
    // The files a tree copy finished stay; the one it was writing does not.
    EXPECT_FALSE(filesBelow("copied").contains("z-big.bin"));
    EXPECT_EQ(QDir("copied").entryList(QDir::Files | QDir::Hidden).filter(".vantrel"),
              QStringList());
}
#endif

// A missing file, a missing folder, a file spelled with a trailing separator, and an empty path of
// either kind each give FailureFileNotFound. The tree is unchanged afterwards.
TEST_F(CommandExecutorCopyTest, aSourceThatIsNotThereIsNotFound) {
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
        {"file written as a folder", fileRef("file.txt/"), dirRef("out")},
        {"empty file path", fileRef(""), dirRef("out")},
        {"empty folder path", dirRef(""), dirRef("out")},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(isFileNotFound(copy(c.source, c.destination))) << c.name;
    }
    EXPECT_EQ(filesBelow("."), (QStringList{"file.txt", "folder/inside.txt"}));
}

// Four spellings of the same file (relative, dotted, climbing and absolute) each succeed without
// emptying it. So do a file into its own folder and a folder onto itself.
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

// Copying src into src/backup takes only what was there before the copy: backup holds a.txt and
// sub/b.txt, with no backup inside itself.
TEST_F(CommandExecutorCopyTest, aDestinationInsideTheSourceIsNotCopiedIntoItself) {
    writeFile("src/a.txt", "a");
    writeFile("src/sub/b.txt", "b");

    ASSERT_TRUE(copy(dirRef("src"), dirRef("src/backup")).isSuccess());

    EXPECT_EQ(filesBelow("src"),
              (QStringList{"a.txt", "backup/a.txt", "backup/sub/b.txt", "sub/b.txt"}));
}

#ifndef Q_OS_WIN
// The links form two loops (back to src, and sub to itself), point to a file and to a folder
// outside src, and one dangles. The copy holds the targets' content as plain files, and nothing
// from the loops or the dangling link appears in dst.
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

// A link at the destination is replaced by the copied file; what it pointed to, outside the
// working folder, is never written through.
TEST_F(CommandExecutorCopyTest, aLinkAtTheDestinationIsReplacedNeverWrittenThrough) {
    // outside is a separate temporary folder, so a write through any of the links would change
    // system.cfg there.
    const QTemporaryDir outside;
    const QString outsideFile = outside.filePath("system.cfg");
    writeFile(outsideFile, "outside, untouched");
    writeFile("a.txt", "alpha");
    QDir().mkpath("install");
    ASSERT_TRUE(QFile::link(outsideFile, "install/app.cfg"));
    ASSERT_TRUE(QFile::link(outsideFile, "install/a.txt"));
    ASSERT_TRUE(QFile::link(outside.filePath("nowhere"), "install/dangling"));

    // Three ways onto a link: file-marked onto app.cfg, folder-marked into install/ where a.txt is
    // a link, and onto the dangling link.
    ASSERT_TRUE(copy(fileRef("a.txt"), fileRef("install/app.cfg")).isSuccess());
    ASSERT_TRUE(copy(fileRef("a.txt"), dirRef("install/")).isSuccess());
    ASSERT_TRUE(copy(fileRef("a.txt"), fileRef("install/dangling")).isSuccess());

    EXPECT_EQ(readFile(outsideFile), "outside, untouched");
    for (const char* name : {"install/app.cfg", "install/a.txt", "install/dangling"}) {
        EXPECT_FALSE(QFileInfo(name).isSymLink()) << name;
        EXPECT_EQ(readFile(name), "alpha") << name;
    }
    // Nothing new appears beside system.cfg, so no file was made through the dangling link either.
    EXPECT_EQ(
        QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"system.cfg"});
}
#endif

}  // namespace
