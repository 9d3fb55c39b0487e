// Vantrel's own files (the catalogue with SQLite's files beside it, the settings file, the
// working folder) are never the target of a command, however the command spells them: each is
// refused before anything is written, and the catalogue stays byte for byte and still opens.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "core/async/blocking_wait.h"
#include "features/installation/domain/command_executor/executors/command_executor_copy.h"
#include "features/installation/domain/command_executor/executors/command_executor_delete.h"
#include "features/installation/domain/command_executor/executors/command_executor_make_dir.h"
#include "features/installation/domain/command_executor/executors/command_executor_move.h"
#include "features/installation/domain/failures/failure_refused.h"
#include "support/install_test_files.h"
#include "support/scoped_working_directory.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// The five ways a command can reach a protected path: as copy or move destination, as move source,
// as a folder to make, or as a file to delete.
enum class OwnFileOperation { copyOnto, moveOnto, moveAway, makeDir, remove };

// Labels for failure messages; the empty string after the switch is reached only for a value
// outside the enum.
const char* ownFileOperationName(OwnFileOperation operation) {
    switch (operation) {
        case OwnFileOperation::copyOnto:
            return "copy onto";
        case OwnFileOperation::moveOnto:
            return "move onto";
        case OwnFileOperation::moveAway:
            return "move away";
        case OwnFileOperation::makeDir:
            return "makedir";
        case OwnFileOperation::remove:
            return "delete";
    }
    return "";
}

// The failure of a result, or null when it succeeded.
template <typename T>
InstallFailurePtr ownFilesFailureOf(const InstallResult<T>& result) {
    return result.isFailure() ? result.failureValue() : nullptr;
}

/// Runs one command through its real executor; the failure, or null on success.
InstallFailurePtr runOwnFileOperation(OwnFileOperation operation, const QString& path,
                                      const QString& other = QStringLiteral("install/junk.txt")) {
    const auto file = [](const QString& p) { return FileSystemEntity::file(p); };
    switch (operation) {
        // Copies the file named by other onto the protected path.
        case OwnFileOperation::copyOnto: {
            CommandExecutorCopy executor;
            return ownFilesFailureOf(blockingWait(
                executor.call(CommandCopy("id", "program", 0, file(other), file(path)))));
        }
        case OwnFileOperation::moveOnto:
        case OwnFileOperation::moveAway: {
            CommandExecutorMove executor(std::make_shared<CommandExecutorCopy>(),
                                         std::make_shared<CommandExecutorDelete>());
            // Onto moves other to the path; away moves the path to install/stolen.bin.
            const bool onto = operation == OwnFileOperation::moveOnto;
            return ownFilesFailureOf(blockingWait(executor.call(
                CommandMove("id", "program", 0, file(onto ? other : path),
                            file(onto ? path : QStringLiteral("install/stolen.bin"))))));
        }
        case OwnFileOperation::makeDir: {
            CommandExecutorMakeDir executor;
            return ownFilesFailureOf(blockingWait(executor.call(
                CommandMakeDir("id", "program", 0, FileSystemEntity::directory(path)))));
        }
        case OwnFileOperation::remove: {
            CommandExecutorDelete executor;
            return ownFilesFailureOf(
                blockingWait(executor.call(CommandDelete("id", "program", 0, file(path), false))));
        }
    }
    return nullptr;
}

// Null when the failure is null or of another type.
std::shared_ptr<const FailureRefused> refusalIn(const InstallFailurePtr& failure) {
    return std::dynamic_pointer_cast<const FailureRefused>(failure);
}

/// Whether anything at all, a dangling link included, is at the path.
bool anythingAtPath(const QString& path) {
    // symlink_status does not follow a link, so a dangling one counts. The error_code overload
    // turns a missing path into a not-found status, for which exists gives false.
    std::error_code error;
    return std::filesystem::exists(
        std::filesystem::symlink_status(QFile::encodeName(path).toStdString(), error));
}

class OwnFilesRefusalTest : public ::testing::Test {
protected:
    // Builds a real SQLite catalogue with one row so the end of the first test can reopen it. The
    // catalogue bytes are saved for expectUntouched. datalink leads to data and home leads to the
    // working folder, both by absolute path.
    void SetUp() override {
        QDir().mkpath("data");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open("data/vantrel_db.sqlite", &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kept(x TEXT); INSERT INTO kept VALUES('row');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // The database is closed before its bytes are read, so the snapshot holds the committed
        // row.
        sqlite3_close(db);
        writeFile("config.yaml", "showBackgroundImage: true\n");
        m_catalogue = readFile("data/vantrel_db.sqlite");
        ASSERT_FALSE(m_catalogue.isEmpty());
        ASSERT_TRUE(QFile::link(QDir::current().absoluteFilePath("data"), "datalink"));
        ASSERT_TRUE(QFile::link(QDir::currentPath(), "home"));
    }

    /// The folder install/ as each case starts: a file to copy, a link to `target` and, for the
    /// catalogue, a hard link to it.
    void prepare(const QString& target) const {
        QFile::remove("install/link");
        QDir("install").removeRecursively();
        writeFile("install/junk.txt", "junk");
        // The link leads to whichever protected path the case is about, by absolute path.
        ASSERT_TRUE(QFile::link(QDir::current().absoluteFilePath(target), "install/link"));
        // The hard link shares the catalogue's file, so "install/hard" reaches it without any
        // symbolic link. The throwing overload stops the test if it cannot be made.
        std::filesystem::create_hard_link("data/vantrel_db.sqlite", "install/hard");
    }

    /// Vantrel's files are as they were: nothing written, moved or made in their place.
    void expectUntouched(const std::string& where) const {
        EXPECT_EQ(readFile("data/vantrel_db.sqlite"), m_catalogue) << where;
        EXPECT_EQ(readFile("config.yaml"), "showBackgroundImage: true\n") << where;
        // A write to the catalogue could bring SQLite's side files into being, so none may exist.
        for (const char* companion : {"-journal", "-wal", "-shm"}) {
            EXPECT_FALSE(anythingAtPath(QStringLiteral("data/vantrel_db.sqlite") + companion))
                << where << companion;
        }
        EXPECT_TRUE(QFileInfo(m_workingFolder).isDir()) << where;
        // The working folder still exists and is still the current folder.
        EXPECT_EQ(QDir::currentPath(), m_workingFolder) << where;
    }

    vantrel::test::ScopedWorkingDirectory m_cwd;
    // Declared after m_cwd, so it captures the scoped folder that m_cwd has made current.
    const QString m_workingFolder = QDir::currentPath();
    QByteArray m_catalogue;
};

TEST_F(OwnFilesRefusalTest, everyOwnFileIsRefusedAsATargetHoweverItIsSpelled) {
    struct Protected {
        QString path;
        RefusalReason reason;
        QString throughFolderLink;
    };
    // Each protected path with the reason its refusal must carry and a spelling of it through a
    // link to a folder.
    const Protected files[] = {
        {"data/vantrel_db.sqlite", RefusalReason::catalogue, "datalink/vantrel_db.sqlite"},
        {"data/vantrel_db.sqlite-journal", RefusalReason::catalogue,
         "datalink/vantrel_db.sqlite-journal"},
        {"data/vantrel_db.sqlite-wal", RefusalReason::catalogue, "datalink/vantrel_db.sqlite-wal"},
        {"data/vantrel_db.sqlite-shm", RefusalReason::catalogue, "datalink/vantrel_db.sqlite-shm"},
        {"config.yaml", RefusalReason::settings, "home/config.yaml"},
        {".", RefusalReason::workingFolder, "home/install/.."},
    };
    const QString here = QDir::currentPath();
    int refusals = 0;
    for (const Protected& file : files) {
        const bool folder = file.path == QLatin1String(".");
        // For a working folder "/w" and "config.yaml" this first gives "/w//config.yaml", and
        // doubling every slash turns it into "//w////config.yaml".
        QString doubled = here + "//" + file.path;
        doubled.replace(QLatin1Char('/'), QStringLiteral("//"));
        // Six spellings: as given, up and back through install, with "./", absolute with doubled
        // slashes, through a folder link, and through the symbolic link made by prepare.
        QStringList spellings{file.path, "install/../" + file.path, "./" + file.path,
                              doubled,   file.throughFolderLink,    "install/link"};
        // For "." the up-and-back spelling is "install/.." itself.
        if (folder) spellings[1] = "install/..";
        // Only the catalogue, not its side files, is reached through the hard link that prepare
        // makes.
        if (file.reason == RefusalReason::catalogue && !file.path.contains('-')) {
            spellings << "install/hard";
        }
        for (const QString& spelling : spellings) {
            for (const OwnFileOperation operation :
                 {OwnFileOperation::copyOnto, OwnFileOperation::moveOnto,
                  OwnFileOperation::moveAway, OwnFileOperation::makeDir,
                  OwnFileOperation::remove}) {
                // A copy or move onto the working folder puts the file into it, as always.
                const bool onto = operation == OwnFileOperation::copyOnto ||
                                  operation == OwnFileOperation::moveOnto;
                // A copy or move onto the working folder puts the file into it, so no refusal is
                // expected for those.
                if (folder && onto) continue;
                const std::string where = std::string(ownFileOperationName(operation)) + " " +
                                          spelling.toStdString() + " (" + file.path.toStdString() +
                                          ")";
                // Each run starts from a fresh install/ so an earlier run cannot affect this one.
                prepare(file.path);

                const InstallFailurePtr failure = runOwnFileOperation(operation, spelling);

                // A link is deleted (or moved away) itself; what it leads to stays.
                const bool linkItself = spelling == QLatin1String("install/link") &&
                                        (operation == OwnFileOperation::remove ||
                                         operation == OwnFileOperation::moveAway);
                const auto refused = refusalIn(failure);
                if (linkItself) {
                    EXPECT_EQ(refused, nullptr) << where;
                } else if (refused == nullptr) {
                    ADD_FAILURE() << where << ": not refused";
                } else {
                    ++refusals;
                    EXPECT_EQ(refused->reason(), file.reason) << where;
                    // Whatever the spelling, the detail is the protected path itself, in the
                    // platform's separators.
                    EXPECT_EQ(refused->detail(), QDir::toNativeSeparators(file.path)) << where;
                    // The copy or move source was neither consumed nor changed by the refused run.
                    EXPECT_EQ(readFile("install/junk.txt"), "junk") << where;
                }
                expectUntouched(where);
            }
        }
    }
    // The protected paths give 37 spellings. Five operations on the 31 file spellings and three on
    // the 6 folder spellings make 173 runs, less 12 where the link itself goes, leaving 161
    // expected refusals.
    EXPECT_GT(refusals, 150);

    // Reopened read-only, the catalogue must still hold its table and row.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2("data/vantrel_db.sqlite", &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT x FROM kept", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "row");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(OwnFilesRefusalTest, aFolderThatHoldsAnOwnFileIsNeitherDeletedNorMovedAway) {
    // Sets up install/ so the side files of the runs have a fixed place.
    prepare("data/vantrel_db.sqlite");
    struct Case {
        QString path;
        RefusalReason reason;
        RefusalRelation relation;
    };
    const Case cases[] = {
        {"data", RefusalReason::catalogue, RefusalRelation::holds},
        {"data/", RefusalReason::catalogue, RefusalRelation::holds},
        {"install/../data/.", RefusalReason::catalogue, RefusalRelation::holds},
        {".", RefusalReason::workingFolder, RefusalRelation::is},
        {"..", RefusalReason::workingFolder, RefusalRelation::holds},
        {"config.yaml/below", RefusalReason::settings, RefusalRelation::inside},
    };
    for (const Case& c : cases) {
        for (const OwnFileOperation operation :
             {OwnFileOperation::remove, OwnFileOperation::moveAway}) {
            const std::string where =
                std::string(ownFileOperationName(operation)) + " " + c.path.toStdString();
            const auto refused = refusalIn(runOwnFileOperation(operation, c.path));
            ASSERT_NE(refused, nullptr) << where;
            EXPECT_EQ(refused->reason(), c.reason) << where;
            EXPECT_EQ(refused->relation(), c.relation) << where;
            expectUntouched(where);
        }
    }
    // A folder path below a file of Vantrel's would make the file a folder.
    for (const QString& path : {QStringLiteral("data/vantrel_db.sqlite-wal/sub"),
                                QStringLiteral("datalink/vantrel_db.sqlite-journal/a/b")}) {
        const auto refused = refusalIn(runOwnFileOperation(OwnFileOperation::makeDir, path));
        ASSERT_NE(refused, nullptr) << qPrintable(path);
        EXPECT_EQ(refused->relation(), RefusalRelation::inside) << qPrintable(path);
        expectUntouched(path.toStdString());
    }
}

TEST_F(OwnFilesRefusalTest, aTreeCopyIsRefusedWholeWhenAnyFileWouldLandOnAnOwnFile) {
    prepare("data/vantrel_db.sqlite");
    writeFile("payload/a.txt", "a");
    // Copied into the working folder, this file would land on the catalogue's write-ahead log.
    writeFile("payload/data/vantrel_db.sqlite-wal", "not a log");
    writeFile("settings/config.yaml", "overwritten");
    // Another file in the same tree is also not written, as the comparison of the file list below
    // shows.
    writeFile("settings/first.txt", "first");
    writeFile("journal/vantrel_db.sqlite-journal/x.txt", "x");
    writeFile("through/linked/vantrel_db.sqlite", "overwritten");
    QDir().mkpath("target");
    // target/linked leads to data, so through/linked/vantrel_db.sqlite would land on the
    // catalogue.
    ASSERT_TRUE(QFile::link(QDir::current().absoluteFilePath("data"), "target/linked"));
    struct Case {
        QString source;
        QString destination;
        RefusalReason reason;
        QString shown;
    };
    // The shown text is the destination joined with the file's path in the tree: with "" it is
    // "data/vantrel_db.sqlite-wal", with "." it is "./config.yaml".
    const Case cases[] = {
        {"payload", "", RefusalReason::catalogue, "data/vantrel_db.sqlite-wal"},
        {"payload", "install/..", RefusalReason::catalogue,
         "install/../data/vantrel_db.sqlite-wal"},
        {"settings", ".", RefusalReason::settings, "./config.yaml"},
        // The folder the file needs would be made where the journal goes.
        {"journal", "data", RefusalReason::catalogue, "data/vantrel_db.sqlite-journal"},
        {"through", "target", RefusalReason::catalogue, "target/linked/vantrel_db.sqlite"},
        {"payload", "data/vantrel_db.sqlite-shm", RefusalReason::catalogue,
         "data/vantrel_db.sqlite-shm"},
    };
    // The whole file list before the copies; each refused copy must leave it unchanged.
    const QStringList before = filesBelow(".");
    for (const Case& c : cases) {
        const std::string where = c.source.toStdString() + " -> " + c.destination.toStdString();
        CommandExecutorCopy executor;
        const auto result = blockingWait(
            executor.call(CommandCopy("id", "program", 0, FileSystemEntity::directory(c.source),
                                      FileSystemEntity::directory(c.destination))));
        const auto refused = refusalIn(ownFilesFailureOf(result));
        ASSERT_NE(refused, nullptr) << where;
        EXPECT_EQ(refused->reason(), c.reason) << where;
        EXPECT_EQ(refused->text(), QDir::toNativeSeparators(c.shown)) << where;
        // Nothing at all was written, not even the files that come first.
        EXPECT_EQ(filesBelow("."), before) << where;
        // The journal case would have made a folder under the journal's name, so nothing may be
        // there.
        EXPECT_FALSE(anythingAtPath("data/vantrel_db.sqlite-journal")) << where;
        expectUntouched(where);
    }
}

TEST_F(OwnFilesRefusalTest, filesBesideTheOwnFilesAreWrittenAndDeletedAsUsual) {
    prepare("data/vantrel_db.sqlite");
    writeFile("data/vantrel_db", "unrelated");
    writeFile("data/vantrel_db.sqlite.bak", "an old copy");
    writeFile("config.yaml.old", "old settings");

    // Each run uses install/junk.txt by default. The copies come before the move at the end, which
    // takes that file away, so install/junk.txt is gone afterwards.
    EXPECT_EQ(runOwnFileOperation(OwnFileOperation::copyOnto, "data"), nullptr);
    EXPECT_EQ(runOwnFileOperation(OwnFileOperation::copyOnto, "data/vantrel_db.sqlite-backup"),
              nullptr);
    // Through datalink the copy lands in data as data/notes.txt.
    EXPECT_EQ(runOwnFileOperation(OwnFileOperation::copyOnto, "datalink/notes.txt"), nullptr);
    EXPECT_EQ(runOwnFileOperation(OwnFileOperation::makeDir, "data/vantrel_db.sqlite-exports"),
              nullptr);
    EXPECT_EQ(runOwnFileOperation(OwnFileOperation::remove, "data/vantrel_db"), nullptr);
    EXPECT_EQ(runOwnFileOperation(OwnFileOperation::remove, "data/vantrel_db.sqlite.bak"), nullptr);
    EXPECT_EQ(runOwnFileOperation(OwnFileOperation::remove, "config.yaml.old"), nullptr);
    EXPECT_EQ(runOwnFileOperation(OwnFileOperation::moveOnto, "data/moved.txt"), nullptr);

    EXPECT_EQ(readFile("data/junk.txt"), "junk");
    EXPECT_EQ(readFile("data/vantrel_db.sqlite-backup"), "junk");
    EXPECT_EQ(readFile("data/notes.txt"), "junk");
    EXPECT_EQ(readFile("data/moved.txt"), "junk");
    EXPECT_TRUE(QFileInfo("data/vantrel_db.sqlite-exports").isDir());
    // Names that only share the start or end of a protected name were deleted as usual.
    EXPECT_FALSE(anythingAtPath("data/vantrel_db"));
    EXPECT_FALSE(anythingAtPath("data/vantrel_db.sqlite.bak"));
    EXPECT_FALSE(anythingAtPath("config.yaml.old"));
    EXPECT_FALSE(anythingAtPath("install/junk.txt"));
    // Even with all these writes beside them, the protected files are as they were.
    expectUntouched("beside");
}

}  // namespace
