// File commands run by the built vantrel-cli on catalogues in temporary working folders: the
// same commands stored in the catalogue and written in a script give the same files, and a
// file operation that the system refuses fails its command while the run goes on.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "cli/cli_catalogue.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vantrel::test {
namespace {

// Holds what one finished child run left behind: its exit code, which stays -1 until set, and all
// it wrote to stdout and stderr.
struct Ran {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    /// The lines of failed commands (those of programs and categories name no reason).
    [[nodiscard]] QList<QByteArray> failedLines() const {
        QList<QByteArray> lines;
        // Splitting on '\n' leaves an empty last element after the final newline; the startsWith
        // test drops it along with every other line.
        for (const QByteArray& line : out.split('\n')) {
            if (line.startsWith("failed ") && line.contains(": ")) lines << line;
        }
        return lines;
    }
    // Text streamed after a failed expectation: the exit code, then both streams under their own
    // headers, so a failing check shows the whole run.
    [[nodiscard]] std::string shown() const {
        return "exit " + std::to_string(exitCode) + "\n--- stdout\n" + out.toStdString() +
               "--- stderr\n" + err.toStdString();
    }
};

/// Runs vantrel-cli in `folder`, before it the given wrapper (setpriv) when there is one.
Ran runCli(const QString& folder, const QStringList& args, const QStringList& wrapper = {}) {
    QProcess process;
    process.setWorkingDirectory(folder);
    // The wrapper comes first, so setpriv is the program started and the CLI path and its
    // arguments become setpriv's arguments. With no wrapper, all.first() is the CLI itself.
    const QStringList all = wrapper + QStringList{QStringLiteral(VANTREL_CLI_PATH)} + args;
    process.start(all.first(), all.mid(1));
    // A run that takes more than 60 s fails this expectation, but the function still returns
    // whatever QProcess holds at that point.
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Lists every file under root, hidden and system entries included, as paths relative to root.
// Folders are not listed, so an empty folder adds nothing; that is why the tests check folders
// such as "after" with isDir. Sorting makes the list comparable with a literal expected list
// whatever order the iterator used.
QStringList filesBelow(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Returns a CommandMaker whose lambda captures both paths by value, because it is called only
// later, with the program id and the command's position. Both ends are given as file entities.
CommandMaker copyPaths(const QString& source, const QString& destination) {
    // The kinds are left to the catalogue's reading, as for any stored row.
    return [=](const QString& programId, int index) -> BaseCommand {
        return CommandCopy(QString(), programId, index, FileSystemEntity::file(source),
                           FileSystemEntity::file(destination));
    };
}
// Builds a delete of one path, given as a file entity; the NUL test passes a path cut by a NUL
// through here.
CommandMaker deletePath(const QString& path) {
    return [=](const QString& programId, int index) -> BaseCommand {
        return CommandDelete(QString(), programId, index, FileSystemEntity::file(path), false);
    };
}
// Builds an exec with no expected exit code (std::nullopt) and the given arguments, so a NUL can
// be placed inside an argument rather than in the path.
CommandMaker execWith(const QString& path, const QStringList& arguments) {
    return [=](const QString& programId, int index) -> BaseCommand {
        return CommandExecute(QString(), programId, index, FileSystemEntity::file(path),
                              std::nullopt, arguments);
    };
}

// Each test gets a fresh QTemporaryDir. It is the CLI's working folder and also the place where
// the catalogue is written, and it is removed when the fixture is destroyed.
class VantrelCliFileOperationsTest : public ::testing::Test {
protected:
    [[nodiscard]] QString path(const QString& relative) const { return dir.filePath(relative); }
    void write(const QString& relative, const QByteArray& bytes) const {
        // Makes the parent folders first, so a nested path such as "payload/tree/bin/tool.bin" can
        // be written in one call.
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        // ASSERT inside a void helper returns only from the helper; the test that called it is
        // marked failed but goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
};

// The same five steps run once stored under "st" and once from a script under "sc"; the two trees
// must match file for file.
TEST_F(VantrelCliFileOperationsTest, storedAndScriptedCommandsGiveTheSameFiles) {
    write("payload/setup.ini", "settings");
    write("payload/tree/bin/tool.bin", "tool");
    write("payload/tree/readme.txt", "readme");
    // Naming the file after the temporary folder makes it unique to this run, so the root-path
    // check at the end cannot find a file left by another run.
    const QString unique =
        QStringLiteral("vantrel-cli-here-%1.txt").arg(QFileInfo(dir.path()).fileName());
    write("payload/" + unique, "here");
    // The working folder with a trailing separator, as a file picker gives it: normalised to
    // the empty path, which is the working folder.
    const QString workingFolder = QDir::toNativeSeparators(dir.path()) + QDir::separator();
    // Builds the shared steps under the prefix p; the script uses the relative prefix "sc".
    const auto lines = [&](const QString& p) {
        return QStringList{
            "makedir -p " + p + "/app",
            "copy -s payload/setup.ini -d " + p + "/app",
            "copy -s payload/tree -d " + p + "/tree",
            "copy -s payload/tree -d " + p + "/app/",
            "makedir -p " + p + "/after",
        };
    };
    // The copy into a missing folder fails and ends its program, so it comes last.
    write("scripts/setup.vts", (lines("sc").join('\n') + "\ncopy -s payload/" + unique + " -d \"" +
                                workingFolder + "\"\ncopy -s payload/setup.ini -d sc/missing/\n")
                                   .toUtf8());
    {
        // The writer lives in its own block, so it is destroyed before the CLI runs.
        CatalogueWriter writer(dir.path());
        writer.category("c1", "Tools")
            .program("p1", "c1", "Stored",
                     {makeDir("st/app"), copyPaths("payload/setup.ini", "st/app"),
                      copyPaths("payload/tree", "st/tree"), copyPaths("payload/tree", "st/app/"),
                      makeDir("st/after"), copyPaths("payload/setup.ini", "st/missing/")})
            .scriptProgram("p2", "c1", "Scripted", "scripts/setup.vts");
    }

    // One invocation runs both programs, so both trees come from the same build of the CLI.
    const Ran ran = runCli(dir.path(), {"install", "--all"});

    // Exit 1 comes from the copy into "missing/" at the end of each program.
    EXPECT_EQ(ran.exitCode, 1) << ran.shown();
    // The expected files are traced this way: copying "payload/tree" to the missing "tree" creates
    // it with the tree's contents. Copying it to the existing "app/" puts bin/tool.bin and
    // readme.txt straight into app, beside setup.ini, and not under app/tree.
    const QStringList expected{"app/bin/tool.bin", "app/readme.txt", "app/setup.ini",
                               "tree/bin/tool.bin", "tree/readme.txt"};
    EXPECT_EQ(filesBelow(path("st")), expected) << ran.shown();
    EXPECT_EQ(filesBelow(path("sc")), expected) << ran.shown();
    EXPECT_TRUE(QFileInfo(path("st/after")).isDir());
    EXPECT_TRUE(QFileInfo(path("sc/after")).isDir());
    // Four bytes is "here": the copy to the working folder with a trailing separator landed in the
    // working folder itself.
    EXPECT_EQ(QFile(path(unique)).size(), 4) << ran.shown();
    EXPECT_FALSE(QFileInfo::exists(QDir::rootPath() + unique));
    const QList<QByteArray> failed = ran.failedLines();
    // There is one failure per program, for "st/missing/" and for "sc/missing/".
    ASSERT_EQ(failed.size(), 2) << ran.shown();
    for (const QByteArray& line : failed) {
        EXPECT_TRUE(line.contains("/missing/: cannot write")) << ran.shown();
        EXPECT_TRUE(line.contains("No such file or directory")) << ran.shown();
    }
}

TEST_F(VantrelCliFileOperationsTest, aNulInAStoredPathOrArgumentFailsItsCommandOnly) {
    write("install/keep", "kept");
    write("install/keep.tmp", "kept too");
    // The path reads "install/keep", then a NUL, then ".tmp". If the NUL cut the path, the delete
    // would hit install/keep, and the size checks below would show it.
    const QString cut = QStringLiteral("install/keep") + QChar(0) + QStringLiteral(".tmp");
    CatalogueWriter(dir.path())
        .category("c1", "Tools")
        // Both refusals are allowed to fail, so the run reaches every command.
        .program("p1", "c1", "Cut",
                 {allowedToFail(deletePath(cut)),
                  allowedToFail(execWith("install/keep", {"--a", cut})), makeDir("after")});

    // The same catalogue runs twice, once as text and once as JSON. The second run only makes
    // "after" again.
    const Ran text = runCli(dir.path(), {"install", "--all"});
    const Ran json = runCli(dir.path(), {"install", "--all", "--json"});

    // Exit 0 because both refused commands are allowed to fail.
    EXPECT_EQ(text.exitCode, 0) << text.shown();
    EXPECT_EQ(text.failedLines().size(), 2) << text.shown();
    for (const QByteArray& line : text.failedLines()) {
        // The NUL is shown as a backslash and a zero, so the path stays readable on one line.
        EXPECT_TRUE(line.contains("install/keep\\0.tmp holds a NUL character")) << text.shown();
    }
    QList<QJsonObject> reasons;
    // JSON output has one object per line; lines that do not parse give an empty object, which the
    // filter skips.
    for (const QByteArray& line : json.out.split('\n')) {
        const QJsonObject event = QJsonDocument::fromJson(line).object();
        if (event["node"] == "command" && event["state"] == "failed") {
            reasons << event["reason"].toObject();
        }
    }
    ASSERT_EQ(reasons.size(), 2) << json.shown();
    // Only the delete's reason is compared whole; the second reason belongs to the exec argument.
    EXPECT_EQ(reasons[0], (QJsonObject{{"failure", "refused"},
                                       {"reason", "nulCharacter"},
                                       {"path", "install/keep\\0.tmp"}}));
    EXPECT_EQ(QFile(path("install/keep")).size(), 4);
    EXPECT_EQ(QFile(path("install/keep.tmp")).size(), 8);
    EXPECT_TRUE(QFileInfo(path("after")).isDir());
}

TEST_F(VantrelCliFileOperationsTest, aNulInAScriptStopsTheRunBeforeAnythingRuns) {
    write("install/keep", "kept");
    write("scripts/cut.vts",
          QByteArray("makedir -p first\ndelete -p install/keep") + '\0' + QByteArray(".tmp\n"));
    CatalogueWriter(dir.path())
        .category("c1", "Tools")
        .scriptProgram("p1", "c1", "Cut", "scripts/cut.vts");

    const Ran ran = runCli(dir.path(), {"install", "--all"});

    // Only a non-zero exit code is required here, not a particular value.
    EXPECT_NE(ran.exitCode, 0) << ran.shown();
    EXPECT_TRUE(ran.err.contains("cut.vts")) << ran.shown();
    EXPECT_TRUE(ran.err.contains("line 2")) << ran.shown();
    EXPECT_TRUE(ran.err.contains("install/keep\\0.tmp")) << ran.shown();
    EXPECT_TRUE(ran.err.contains("NUL")) << ran.shown();
    EXPECT_EQ(QFile(path("install/keep")).size(), 4);
    EXPECT_FALSE(QFileInfo::exists(path("first")));
}

// Each refused command is a program of its own, so that every one of them runs.
TEST_F(VantrelCliFileOperationsTest, vantrelsOwnFilesAreRefusedAndTheCatalogueStillOpens) {
    write("install/junk", "junk");
    // Four programs aim at Vantrel's own files, one each way: writing over it, a journal beside
    // it, deleting its folder, and a path that climbs back with "..". The fifth aims at a name
    // that only begins like the catalogue, and that one must succeed.
    CatalogueWriter(dir.path())
        .category("c1", "Tools")
        .program("p1", "c1", "Catalogue", {copyPaths("install/junk", "data/vantrel_db.sqlite")})
        .program("p2", "c1", "Journal", {makeDir("data/vantrel_db.sqlite-journal")})
        .program("p3", "c1", "Data", {deletePath("data")})
        .program("p4", "c1", "Settings", {copyPaths("install/junk", "install/../config.yaml")})
        .program("p5", "c1", "Beside", {copyPaths("install/junk", "data/vantrel_db.sqlite.bak")});

    const Ran ran = runCli(dir.path(), {"install", "--all"});
    // A second run selects only "Catalogue", so the one failed command's reason can be read as
    // JSON.
    const Ran json = runCli(dir.path(), {"install", "--program", "Catalogue", "--json"});
    // Running list after both runs shows the catalogue still opens.
    const Ran listed = runCli(dir.path(), {"list"});

    EXPECT_EQ(ran.exitCode, 1) << ran.shown();
    QList<QByteArray> failed;
    for (const QByteArray& line : ran.failedLines()) {
        if (line.contains("refused")) failed << line;
    }
    const QByteArray expected[] = {
        "refused: data/vantrel_db.sqlite is Vantrel's catalogue",
        "refused: data/vantrel_db.sqlite-journal is Vantrel's catalogue",
        "refused: data holds Vantrel's catalogue (data/vantrel_db.sqlite)",
        "refused: install/../config.yaml is Vantrel's settings file (config.yaml)",
    };
    // Exactly four are refused; "Beside" is not, so "data/vantrel_db.sqlite.bak" is allowed.
    ASSERT_EQ(failed.size(), 4) << ran.shown();
    // The refusals come in program order, p1 to p4, and each line is matched with the message at
    // the same index.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(failed[i].contains(expected[i])) << expected[i].toStdString() << ran.shown();
    }
    // The loop keeps the last failed command event; with one program selected there is exactly
    // one.
    QJsonObject reason;
    for (const QByteArray& line : json.out.split('\n')) {
        const QJsonObject event = QJsonDocument::fromJson(line).object();
        if (event["node"] == "command" && event["state"] == "failed") {
            reason = event["reason"].toObject();
        }
    }
    EXPECT_EQ(reason, (QJsonObject{{"failure", "refused"},
                                   {"reason", "catalogue"},
                                   {"path", "data/vantrel_db.sqlite"},
                                   {"ownFile", "data/vantrel_db.sqlite"},
                                   {"relation", "is"}}))
        << json.shown();
    // The catalogue still opens, and nothing was made in its place or in the settings' place.
    EXPECT_EQ(listed.exitCode, 0) << listed.shown();
    EXPECT_TRUE(listed.out.contains("Beside")) << listed.shown();
    EXPECT_FALSE(QFileInfo::exists(path("data/vantrel_db.sqlite-journal")));
    EXPECT_FALSE(QFileInfo::exists(path("config.yaml")));
    // Four bytes is "junk", copied to the neighbouring name.
    EXPECT_EQ(QFile(path("data/vantrel_db.sqlite.bak")).size(), 4);
}

#ifdef Q_OS_UNIX
TEST_F(VantrelCliFileOperationsTest, aFifoSourceIsRefusedAndTheRunGoesOnWithoutWaiting) {
    QDir().mkpath(path("install"));
    // The named pipe has mode 0600. Opening a FIFO for reading blocks until a writer opens it, so
    // a copy that opened it would hang the run until runCli's 60 s limit.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("install/pipe")).constData(), 0600), 0);
    CatalogueWriter(dir.path())
        .category("c1", "Tools")
        .program("p1", "c1", "Pipe", {copyPaths("install/pipe", "out.bin")})
        .program("p2", "c1", "Next", {makeDir("after")});

    const Ran ran = runCli(dir.path(), {"install", "--all"});

    // Exit 1 because the refused copy is not allowed to fail; "Next" still runs after it.
    EXPECT_EQ(ran.exitCode, 1) << ran.shown();
    EXPECT_TRUE(ran.out.contains("refused: install/pipe is not a regular file or folder (a FIFO)"))
        << ran.shown();
    EXPECT_FALSE(QFileInfo::exists(path("out.bin")));
    EXPECT_TRUE(QFileInfo(path("after")).isDir());
}
#endif

#ifdef Q_OS_UNIX
// As root every permission check passes: the run is made by an unprivileged user, in a working
// folder that user owns, with one folder it may not write to.
TEST_F(VantrelCliFileOperationsTest, aPermissionTheSystemDeniesFailsTheCommandAndTheRunGoesOn) {
    // The test fails at once when not run as root, since it needs setpriv to switch to another
    // user.
    ASSERT_EQ(::geteuid(), 0u) << "this case needs root, to run its child as another user";
    write("payload/a.txt", "alpha");
    write("locked/present.txt", "stays");
    CatalogueWriter(dir.path())
        .category("c1", "Tools")
        // Each denied step is allowed to fail, so that every one of them is tried.
        .program(
            "p1", "c1", "Denied",
            {allowedToFail(copyPaths("payload/a.txt", "locked")),
             allowedToFail(deletePath("locked/present.txt")), allowedToFail(makeDir("locked/sub")),
             copyPaths("payload/a.txt", "open/"), makeDir("after")})
        .program("p2", "c1", "Next", {makeDir("next")});
    // "open" is made before the chown, so it also belongs to the run's user.
    QDir().mkpath(path("open"));
    // Everything but "locked" belongs to the user the run is made as.
    QProcess chown;
    // The whole working folder goes to uid and gid 65534, so the child can use the catalogue and
    // make folders.
    chown.start("chown", {"-R", "65534:65534", dir.path()});
    ASSERT_TRUE(chown.waitForFinished());
    ASSERT_EQ(chown.exitCode(), 0);
    QProcess lock;
    // "locked" and its contents go back to root, and its mode is set below.
    lock.start("chown", {"-R", "0:0", path("locked")});
    ASSERT_TRUE(lock.waitForFinished());
    // The owner (root) gets rwx and others get r-x, with no group bits. The run's user can list
    // and enter "locked" but cannot create or remove entries in it.
    ASSERT_TRUE(QFile::setPermissions(
        path("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                            QFileDevice::ReadOther | QFileDevice::ExeOther));

    // setpriv sets the real and effective uid and gid to 65534, clears supplementary groups and
    // resets the environment before starting the CLI.
    const Ran ran =
        runCli(dir.path(), {"install", "--all"},
               {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--reset-env"});

    // Exit 0 because all three denied steps are allowed to fail.
    EXPECT_EQ(ran.exitCode, 0) << ran.shown();
    const QList<QByteArray> failed = ran.failedLines();
    // The failures come in program order: the copy into locked, the delete, and then the makedir.
    ASSERT_EQ(failed.size(), 3) << ran.shown();
    EXPECT_TRUE(failed[0].contains("cannot write")) << ran.shown();
    EXPECT_TRUE(failed[1].contains("cannot delete")) << ran.shown();
    EXPECT_TRUE(failed[2].contains("cannot create the folder")) << ran.shown();
    for (const QByteArray& line : failed) {
        EXPECT_TRUE(line.contains("Permission denied")) << ran.shown();
    }
    // present.txt is still there and nothing new was added to "locked".
    EXPECT_EQ(filesBelow(path("locked")), QStringList{"present.txt"});
    EXPECT_EQ(filesBelow(path("open")), QStringList{"a.txt"});
    EXPECT_TRUE(QFileInfo(path("after")).isDir());
    EXPECT_TRUE(QFileInfo(path("next")).isDir());
}
#endif

}  // namespace
}  // namespace vantrel::test
