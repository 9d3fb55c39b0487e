// vantrel-cli on catalogues as a user's machine holds them: ids in any order, a script file
// that went missing or grew too large, a catalogue another process keeps busy, one that can
// only be read, and SQLite files that are not catalogues at all.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "cli/cli_catalogue.h"
#include "cli/cli_result.h"

namespace vantrel::test {
namespace {

// Returns a maker that is called later with a program's id and the command's position in it, so
// one call such as deleteFile("data.txt") can be placed in any program's command list.
CommandMaker deleteFile(const QString& path) {
    return [path](const QString& programId, int index) -> BaseCommand {
        return CommandDelete(QString(), programId, index, FileSystemEntity::file(path), false);
    };
}

// Each test gets its own fresh QTemporaryDir, and every helper resolves relative paths against it.
// run() also starts the CLI there, so relative paths inside commands and scripts end up in that
// folder.
class CliCatalogueTest : public ::testing::Test {
protected:
    /// Runs vantrel-cli in the working folder; program and args as given (program is
    /// vantrel-cli itself unless a wrapper such as setpriv is put in front).
    Finished run(const QStringList& args, const QStringList& wrapper = {}) const {
        // The process is local to the call, so each run starts with no output left over from an
        // earlier one.
        QProcess process;
        process.setWorkingDirectory(dir.path());
        // The wrapper goes in front and takeFirst() picks the program. With no wrapper, the CLI
        // itself is started with args. With {"setpriv", "--reuid=65534", ...}, setpriv is started
        // and the CLI path and args become its trailing arguments.
        QStringList all = wrapper;
        all << QStringLiteral(VANTREL_CLI_PATH) << args;
        process.start(all.takeFirst(), all);
        // EXPECT rather than ASSERT, so a run that times out still returns what it wrote, and the
        // caller's own checks report it.
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return {process.exitCode(), process.readAllStandardOutput(),
                process.readAllStandardError()};
    }
    [[nodiscard]] QString path(const QString& relative) const { return dir.filePath(relative); }
    [[nodiscard]] bool exists(const QString& relative) const {
        return QFileInfo::exists(path(relative));
    }
    void write(const QString& relative, const QByteArray& bytes) const {
        // Parent folders are made first, so paths like "scripts/setup tool.vts" can be written
        // into an empty folder. On an open failure, ASSERT_TRUE leaves this void helper early and
        // the test is marked failed.
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    [[nodiscard]] QByteArray read(const QString& relative) const {
        QFile file(path(relative));
        // A file that cannot be opened reads as an empty array, so a missing file differs from any
        // written content.
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }
    [[nodiscard]] QString databasePath() const {
        return path(QStringLiteral("data/vantrel_db.sqlite"));
    }
    // A new writer is made on each call, over the same folder. Its chained calls leave the
    // catalogue at databasePath(), which later steps read, change the mode of or delete.
    CatalogueWriter catalogue() const { return CatalogueWriter(dir.path()); }

    QTemporaryDir dir;
};

// ---- order ----------------------------------------------------------------------------------

TEST_F(CliCatalogueTest, programsRunListAndPlanInStoredOrderWhateverTheirIds) {
    // Every id sorts against the order the entries were made in: a run in id order would
    // delete the file before backing it up.
    write(QStringLiteral("data.txt"), "the only copy");
    // Each id sorts against creation order. Categories: Clean (0a…) < Keep (f3…). Programs: Last
    // (00…) < Delete (10…) < Backup (c0…) < Folder (ee…). In id order, Clean's Delete would run
    // before Keep's Backup, and in Keep the copy would come before its target folder exists.
    catalogue()
        .category(QStringLiteral("f3b1c9e2-0000-4000-8000-000000000000"), QStringLiteral("Keep"))
        .category(QStringLiteral("0a7d4c11-0000-4000-8000-000000000000"), QStringLiteral("Clean"))
        .program(QStringLiteral("ee000000-0000-4000-8000-000000000000"),
                 QStringLiteral("f3b1c9e2-0000-4000-8000-000000000000"), QStringLiteral("Folder"),
                 {makeDir(QStringLiteral("backup"))})
        .program(QStringLiteral("c0000000-0000-4000-8000-000000000000"),
                 QStringLiteral("f3b1c9e2-0000-4000-8000-000000000000"), QStringLiteral("Backup"),
                 {copyFile(QStringLiteral("data.txt"),
                           FileSystemEntity::file(QStringLiteral("backup/data.txt")))})
        .program(QStringLiteral("10000000-0000-4000-8000-000000000000"),
                 QStringLiteral("0a7d4c11-0000-4000-8000-000000000000"), QStringLiteral("Delete"),
                 {deleteFile(QStringLiteral("data.txt"))})
        .program(QStringLiteral("00000000-0000-4000-8000-000000000000"),
                 QStringLiteral("0a7d4c11-0000-4000-8000-000000000000"), QStringLiteral("Last"),
                 {makeDir(QStringLiteral("last"))});

    // The list shows each category, then its programs indented by two spaces, both in the order
    // the writer created them.
    const Finished list = run({"list"});
    ASSERT_EQ(list.exitCode, 0) << show(list);
    EXPECT_EQ(list.lines(),
              (QList<QByteArray>{
                  "Keep", "  Folder: persistent, 1 command", "  Backup: persistent, 1 command",
                  "Clean", "  Delete: persistent, 1 command", "  Last: persistent, 1 command"}));

    // The order of the names on the command line plays no part either.
    const QStringList selection{"--program", "Last",   "--program", "Delete",
                                "--program", "Backup", "--program", "Folder"};
    // The names are given in reverse, and --dry-run only prints the plan. Each planned line reads
    // "category / program / position command".
    const Finished plan = run(QStringList{"install", "--dry-run"} + selection);
    ASSERT_EQ(plan.exitCode, 0) << show(plan);
    QList<QByteArray> planned = plan.lines();
    ASSERT_FALSE(planned.isEmpty());
    // The last line of the plan is left out, so only the per-command lines are compared.
    planned.removeLast();
    EXPECT_EQ(planned, (QList<QByteArray>{"Keep / Folder / 1 makedir backup",
                                          "Keep / Backup / 1 copy data.txt -> backup/data.txt",
                                          "Clean / Delete / 1 delete data.txt",
                                          "Clean / Last / 1 makedir last"}))
        << show(plan);

    // The real run proves the order on disk: the backup holds the original bytes and data.txt is
    // gone, which only happens if the copy ran before the delete.
    const Finished installed = run(QStringList{"install"} + selection);
    ASSERT_EQ(installed.exitCode, 0) << show(installed);
    EXPECT_EQ(read(QStringLiteral("backup/data.txt")), "the only copy");
    EXPECT_FALSE(exists(QStringLiteral("data.txt")));
    EXPECT_TRUE(exists(QStringLiteral("last")));
}

// ---- commands that let their program go on when they fail ----------------------------------

TEST_F(CliCatalogueTest, aCommandThatLetsItsProgramGoOnShowsItInTextAndJsonAndNoOtherDoes) {
    // Wraps a maker so the built command has continuesOnFailure set. The programId and index are
    // passed through unchanged.
    const auto marked = [](CommandMaker make) -> CommandMaker {
        return [make](const QString& programId, int index) {
            return make(programId, index).withContinuesOnFailure(true);
        };
    };
    // The script uses both flag spellings, "-i continue" and "--if-failed stop". Only the first is
    // expected to show a mark, so "stop" prints like a command with no mark at all.
    write(QStringLiteral("steps.vts"),
          "delete -p \"old version\" -i continue\nmakedir --path new --if-failed stop\n");
    // Names with a space or a comma ("old, copy.txt", "install dir") are expected quoted in the
    // plan. a.txt and setup.sh stay bare. The exec's second argument, 3, shows up as "(expects
    // exit code 3)".
    catalogue()
        .category(QStringLiteral("c1"), QStringLiteral("Tools"))
        .program(
            QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Editor"),
            {marked(deleteFile(QStringLiteral("old, copy.txt"))),
             makeDir(QStringLiteral("install dir")), marked(exec(QStringLiteral("setup.sh"), 3)),
             copyFile(QStringLiteral("a.txt"), FileSystemEntity::file(QStringLiteral("b.txt")))})
        .scriptProgram(QStringLiteral("p2"), QStringLiteral("c1"), QStringLiteral("Scripted"),
                       QStringLiteral("steps.vts"));

    const Finished plan = run({"install", "--all", "--dry-run"});
    ASSERT_EQ(plan.exitCode, 0) << show(plan);
    QList<QByteArray> planned = plan.lines();
    ASSERT_FALSE(planned.isEmpty());
    planned.removeLast();
    EXPECT_EQ(planned,
              (QList<QByteArray>{
                  "Tools / Editor / 1 delete \"old, copy.txt\" (if failed: continue)",
                  "Tools / Editor / 2 makedir \"install dir\"",
                  "Tools / Editor / 3 exec setup.sh (if failed: continue) (expects exit code 3)",
                  "Tools / Editor / 4 copy a.txt -> b.txt",
                  "Tools / Scripted / 1 delete \"old version\" (if failed: continue)",
                  "Tools / Scripted / 2 makedir new"}))
        << show(plan);

    // The same plan as JSON: one object per event. Events without a "command" object are skipped.
    const Finished json = run({"install", "--all", "--dry-run", "--json"});
    ASSERT_EQ(json.exitCode, 0) << show(json);
    QList<QJsonValue> marks;
    for (const QJsonObject& event : json.objects()) {
        const QJsonObject command = event["command"].toObject();
        // value() gives Undefined for a missing key, so commands without a mark appear as
        // Undefined, not as null or "stop".
        if (!command.isEmpty()) marks << command.value(QStringLiteral("ifFailed"));
    }
    // Six commands in plan order. Editor's 1st and 3rd are marked and Scripted's 1st is marked,
    // matching the text plan above.
    EXPECT_EQ(marks, (QList<QJsonValue>{QJsonValue("continue"), QJsonValue(QJsonValue::Undefined),
                                        QJsonValue("continue"), QJsonValue(QJsonValue::Undefined),
                                        QJsonValue("continue"), QJsonValue(QJsonValue::Undefined)}))
        << show(json);
}

// ---- a script file that is missing or too large -----------------------------------------------

TEST_F(CliCatalogueTest, aScriptThatCannotBeReadStopsTheRunBeforeAnythingRuns) {
    struct Case {
        const char* what;
        std::function<void()> make;
        QByteArray expected;
    };
    const std::vector<Case> cases{
        {"missing", [] {}, "does not exist"},
        {"over 4 MiB",
         [this] {
             write(QStringLiteral("scripts/setup tool.vts"),
                   QByteArray("makedir -p from-script\n").repeated(200000));
         },
         "a script file may have at most 4 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are removed and the catalogue is rebuilt, so each case starts from the same
        // state no matter what the earlier one left.
        QFile::remove(path(QStringLiteral("data/vantrel_db.sqlite")));
        QFile::remove(path(QStringLiteral("scripts/setup tool.vts")));
        catalogue()
            .category(QStringLiteral("c1"), QStringLiteral("First"))
            .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Fine"),
                     {makeDir(QStringLiteral("made"))})
            .scriptProgram(QStringLiteral("p2"), QStringLiteral("c1"), QStringLiteral("Setup"),
                           QStringLiteral("scripts/setup tool.vts"));
        c.make();
        // The real run and the dry run behave alike: exit code 3, nothing on stdout, and stderr
        // names the script and the reason.
        for (const QStringList& args :
             {QStringList{"install", "--all"}, QStringList{"install", "--all", "--dry-run"}}) {
            SCOPED_TRACE(args.join(' ').toStdString());
            const Finished f = run(args);
            EXPECT_EQ(f.exitCode, 3) << show(f);
            EXPECT_TRUE(f.out.isEmpty()) << show(f);
            EXPECT_TRUE(f.err.contains("scripts/setup tool.vts")) << show(f);
            EXPECT_TRUE(f.err.contains(c.expected)) << show(f);
            // Fine comes before Setup and needs no script, yet "made" must not exist. The script
            // is checked before any program runs, not when its turn comes.
            EXPECT_FALSE(exists(QStringLiteral("made")));
            EXPECT_FALSE(exists(QStringLiteral("from-script")));
        }
        // The listing still shows the entry, with what is wrong with its script.
        const Finished list = run({"list"});
        // Listing does not fail on the bad script. Only the line's start is checked, since the
        // text after it differs per case.
        EXPECT_EQ(list.exitCode, 0) << show(list);
        EXPECT_TRUE(list.out.contains("  Setup: script scripts/setup tool.vts")) << show(list);
    }
}

// ---- a busy catalogue -----------------------------------------------------------------------

/// A second process (the sqlite3 shell) that holds a lock on the catalogue for a while.
class LockHolder {
public:
    // The flag file is named after the database, so a stale one left by an earlier holder is
    // removed first and cannot end the wait below early.
    LockHolder(const QString& database, const QString& begin, int holdMs)
        : m_flag(database + QStringLiteral(".locked")) {
        QFile::remove(m_flag);
        m_process.setProgram(QStringLiteral("sqlite3"));
        m_process.setArguments({database});
        m_process.start();
        EXPECT_TRUE(m_process.waitForStarted(10000));
        // The lock is taken, then a flag file says so; the shell sleeps and lets go.
        m_process.write((begin + QStringLiteral(";\nINSERT INTO categories VALUES ('held', "
                                                "'Held');\n.shell touch '%1'\n.shell sleep %2\n"
                                                "ROLLBACK;\n.quit\n")
                                     .arg(m_flag)
                                     .arg(holdMs / 1000.0))
                            .toUtf8());
        EXPECT_TRUE(m_process.waitForBytesWritten(10000));
        // Closing stdin gives the shell end of input after the script, so it cannot wait for more.
        m_process.closeWriteChannel();
        QElapsedTimer timer;
        timer.start();
        // Waits up to 10 s for the flag, and stops early if the shell exits, for example when
        // BEGIN failed. waitForReadyRead(10) serves as a short pause between checks.
        while (!QFile::exists(m_flag) && timer.elapsed() < 10000 &&
               m_process.state() == QProcess::Running) {
            m_process.waitForReadyRead(10);
        }
        // If the lock was never taken, the shell's stderr is shown with the failure.
        EXPECT_TRUE(QFile::exists(m_flag)) << m_process.readAllStandardError().toStdString();
    }
    ~LockHolder() {
        // Waits for the shell to finish its sleep and roll back, so the lock is gone before the
        // next holder starts on the same database.
        m_process.waitForFinished(20000);
        QFile::remove(m_flag);
    }

private:
    QString m_flag;
    QProcess m_process;
};

// Every mode is paired with both a read-only command and an install. "made" is removed first, so
// the install must create it again.
TEST_F(CliCatalogueTest, aCatalogueAnotherProcessKeepsBusyIsWaitedFor) {
    catalogue()
        .category(QStringLiteral("c1"), QStringLiteral("Tools"))
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Editor"),
                 {makeDir(QStringLiteral("made"))});
    // IMMEDIATE holds the write lock; EXCLUSIVE keeps readers out as well.
    for (const QString& begin :
         {QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("BEGIN EXCLUSIVE")}) {
        SCOPED_TRACE(begin.toStdString());
        for (const QStringList& args : {QStringList{"list"}, QStringList{"install", "--all"}}) {
            SCOPED_TRACE(args.join(' ').toStdString());
            QDir(path(QStringLiteral("made"))).removeRecursively();
            Finished f;
            {
                // The holder lives only in this block: the lock is taken before the CLI starts,
                // and released once the block ends, before the checks.
                LockHolder holder(databasePath(), begin, 1500);
                f = run(args);
            }
            EXPECT_EQ(f.exitCode, 0) << show(f);
            EXPECT_FALSE(f.out.contains("Held")) << show(f);
            if (args.first() == QLatin1String("install")) {
                EXPECT_TRUE(exists("made"));
            }
        }
    }
}

// ---- a catalogue that can only be read -----------------------------------------------------

TEST_F(CliCatalogueTest, aReadOnlyCatalogueIsListedAndInstalledFromAndStaysAsItWas) {
#ifdef Q_OS_UNIX
    // Run by the superuser, permissions would not bind: the child runs as "nobody". The
    // catalogue belongs to the superuser, mode 0444, in folders that user can only read.
    if (::geteuid() != 0) GTEST_SKIP() << "needs to start a child as another user";
    // The script writes under out/ because that is the only folder the child may write to.
    // Everything else is made read-only below.
    write(QStringLiteral("setup.vts"), "makedir -p out/from-script\n");
    catalogue()
        .category(QStringLiteral("c1"), QStringLiteral("Tools"))
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Editor"),
                 {makeDir(QStringLiteral("out/made"))})
        .scriptProgram(QStringLiteral("p2"), QStringLiteral("c1"), QStringLiteral("Scripted"),
                       QStringLiteral("setup.vts"));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("out"))));
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto browsable =
        readable | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // The test folder and data/ become 0555 and the database and script 0444. out/ becomes 0777 so
    // the installs can create their folders.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), browsable));
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("data")), browsable));
    ASSERT_TRUE(QFile::setPermissions(databasePath(), readable));
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("setup.vts")), readable));
    ASSERT_TRUE(QFile::setPermissions(
        path(QStringLiteral("out")),
        browsable | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
    // These bytes are the baseline that the database must still match after the child runs.
    const QByteArray before = read(QStringLiteral("data/vantrel_db.sqlite"));
    const QStringList asNobody{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                               QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};

    // The child really cannot write the file.
    const Finished probe =
        run({}, {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                 QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                 QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("echo x >> data/vantrel_db.sqlite")});
    ASSERT_NE(probe.exitCode, 0) << show(probe);

    const Finished list = run({"list"}, asNobody);
    EXPECT_EQ(list.exitCode, 0) << show(list);
    // The script program's line counts the one command read from setup.vts.
    EXPECT_EQ(list.lines(), (QList<QByteArray>{"Tools", "  Editor: persistent, 1 command",
                                               "  Scripted: script setup.vts, 1 command"}))
        << show(list);
    const Finished installed = run({"install", "--all"}, asNobody);
    EXPECT_EQ(installed.exitCode, 0) << show(installed);
    EXPECT_TRUE(exists(QStringLiteral("out/made")));
    EXPECT_TRUE(exists(QStringLiteral("out/from-script")));
    // The database must be unchanged byte for byte. data/ must also hold no file other than the
    // database, such as a journal left by the run.
    EXPECT_EQ(read(QStringLiteral("data/vantrel_db.sqlite")), before);
    EXPECT_EQ(QDir(path(QStringLiteral("data"))).entryList(QDir::Files),
              QStringList{QStringLiteral("vantrel_db.sqlite")});
    // Gives the owner write on the test folder back before QTemporaryDir removes it when the
    // fixture is destroyed.
    QFile::setPermissions(dir.path(), browsable | QFileDevice::WriteOwner);
#else
    GTEST_SKIP() << "file modes are POSIX";
#endif
}

// ---- SQLite files that are not catalogues -------------------------------------------------

TEST_F(CliCatalogueTest, anSqliteFileThatIsNotACatalogueIsRefusedAndLeftByteForByte) {
    // Returns a setup step that creates data/ and runs the given SQL on a new database at the
    // catalogue's path. An ASSERT inside ends only that inner lambda, but the test is still marked
    // failed.
    const auto sql = [this](const QString& statements) {
        return [this, statements] {
            QDir().mkpath(path(QStringLiteral("data")));
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(databasePath().toUtf8().constData(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, statements.toUtf8().constData(), nullptr, nullptr, nullptr),
                      SQLITE_OK)
                << sqlite3_errmsg(db);
            sqlite3_close(db);
        };
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        QByteArray expected;
    };
    // Three ways to be refused: unrelated tables; a categories table of the wrong shape, even at
    // user_version 1; and a real catalogue whose user_version says 7.
    const std::vector<Case> cases{
        {"another program's tables",
         sql(QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, category_name TEXT); "
                            "INSERT INTO notes VALUES (1, 'shopping');")),
         "is not a Vantrel catalogue"},
        {"a categories table of another shape at version 1",
         sql(QStringLiteral("CREATE TABLE categories (name TEXT, colour TEXT); INSERT INTO "
                            "categories VALUES ('a', 'red'); PRAGMA user_version = 1;")),
         "is not a Vantrel catalogue"},
        {"a catalogue of an unknown version",
         [this] {
             catalogue().category(QStringLiteral("c1"), QStringLiteral("Tools"));
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(databasePath().toUtf8().constData(), &db), SQLITE_OK);
             // Sets the header's user_version on a catalogue the writer just made. The return
             // value is not checked; the refusal below depends on it.
             sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "schema version 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // data/ is wiped for each case, so each one builds its database from nothing.
        QDir(path(QStringLiteral("data"))).removeRecursively();
        c.make();
        const QByteArray before = read(QStringLiteral("data/vantrel_db.sqlite"));
        // A non-empty baseline shows the setup really made a file, so the byte comparison below is
        // meaningful.
        ASSERT_FALSE(before.isEmpty());
        // The refusal must hold for both list forms and for install. Exit code 3 and an empty
        // stdout, even with --json, mean no partial output is printed.
        for (const QStringList& args : {QStringList{"list"}, QStringList{"list", "--json"},
                                        QStringList{"install", "--all"}}) {
            SCOPED_TRACE(args.join(' ').toStdString());
            const Finished f = run(args);
            EXPECT_EQ(f.exitCode, 3) << show(f);
            EXPECT_TRUE(f.out.isEmpty()) << show(f);
            EXPECT_TRUE(f.err.contains(c.expected)) << show(f);
            EXPECT_TRUE(f.err.contains("was not changed")) << show(f);
        }
        // After all three runs the file still holds the same bytes, and no other file has appeared
        // next to it.
        EXPECT_EQ(read(QStringLiteral("data/vantrel_db.sqlite")), before);
        EXPECT_EQ(QDir(path(QStringLiteral("data"))).entryList(QDir::Files),
                  QStringList{QStringLiteral("vantrel_db.sqlite")});
    }
}

}  // namespace
}  // namespace vantrel::test
