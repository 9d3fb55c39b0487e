// vantrel-cli with exec commands that carry a time limit or further success codes, and on
// catalogues made before those existed: writable (upgraded in place) or read-only (used as
// they are).
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "cli/cli_catalogue.h"
#include "cli/cli_folder_test.h"
#include "cli/cli_result.h"
#include "support/older_catalogue.h"
#include "support/process_probe.h"

namespace vantrel::test {
namespace {

using std::chrono::seconds;

CommandMaker limitedExec(const QString& path, std::optional<seconds> limit,
                         QList<ExitCode> successCodes = {}) {
    return [=](const QString& programId, int index) -> BaseCommand {
        return CommandExecute(QString(), programId, index, FileSystemEntity::file(path),
                              std::nullopt, {}, limit, successCodes);
    };
}

class CliLimitsTest : public CliFolderTest {
protected:
    // The catalogue file lives under the test folder's data directory; the CLI reads it from
    // there, and scalar and the read-only test open the same file.
    [[nodiscard]] QString databasePath() const {
        return path(QStringLiteral("data/vantrel_db.sqlite"));
    }
    /// One value of SQL on the catalogue, as text.
    [[nodiscard]] QString scalar(const QString& sql) const {
        sqlite3* db = nullptr;
        QString value;
        if (sqlite3_open_v2(databasePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                            nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) ==
                    SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW) {
                // For an SQL NULL, sqlite3_column_text returns a null pointer, which becomes an
                // empty QString here.
                value = QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            }
            // sqlite3_finalize accepts a null statement, so this is reached even when prepare
            // failed.
            sqlite3_finalize(statement);
        }
        // Close runs even when open failed, because sqlite3_open_v2 can still hand back a handle
        // that has to be released.
        sqlite3_close(db);
        return value;
    }
    CatalogueWriter catalogue() const { return CatalogueWriter(dir.path()); }
};

#ifndef _WIN32

// The script writes its own pid, starts a background sleep and writes that pid, then waits on it,
// so a one-second limit can only be met by ending both processes.
TEST_F(CliLimitsTest, aProgramOverItsTimeLimitIsEndedWithItsChildAndTheRunGoesOn) {
    const QString hang = script(QStringLiteral("hang"),
                                "echo $$ > parent.pid\n"
                                "sleep 1000 &\n"
                                "echo $! > child.pid\n"
                                "wait\n");
    catalogue()
        .category(QStringLiteral("c1"), QStringLiteral("Tools"))
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Slow"),
                 {limitedExec(hang, seconds(1))})
        .program(QStringLiteral("p2"), QStringLiteral("c1"), QStringLiteral("Next"),
                 {makeDir(QStringLiteral("after"))});

    // The same catalogue is run twice, once with text output and once with JSON; the two runs
    // together leave the two reports checked after the loop.
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "json" : "text");
        // Clearing child.pid and the after folder first means a stale pid or folder from the first
        // pass cannot make the second pass look right.
        QFile::remove(path(QStringLiteral("child.pid")));
        QDir(path(QStringLiteral("after"))).removeRecursively();
        testing::LeftoverKiller leftovers;
        const Finished f =
            run(json ? QStringList{"install", "--all", "--json"} : QStringList{"install", "--all"});
        const pid_t parent = testing::pidIn(path(QStringLiteral("parent.pid")));
        const pid_t child = testing::pidIn(path(QStringLiteral("child.pid")));
        ASSERT_NE(child, 0) << show(f);
        // Both pids are registered before any expectation, so a failed check below still leaves
        // them with leftovers.
        leftovers.add(parent);
        leftovers.add(child);
        // The parent must already be gone when run returns, while the background child gets up to
        // five seconds to end.
        EXPECT_TRUE(testing::processEnded(parent));
        EXPECT_TRUE(testing::waitUntilEnded(child, seconds(5))) << "pid " << child;
        // The whole run reports failure because p1 timed out, yet p2 must still have made its
        // folder.
        EXPECT_EQ(f.exitCode, 1) << show(f);
        EXPECT_TRUE(QFileInfo(path(QStringLiteral("after"))).isDir()) << "the run goes on";
        if (!json) {
            EXPECT_TRUE(f.out.contains("did not finish within 1 s")) << show(f);
            continue;
        }
        QList<QJsonObject> reasons;
        for (const QJsonObject& event : f.objects()) {
            // Only failed command events are collected, and there must be exactly one of them,
            // whose reason names the timeout and the one-second limit.
            if (event["node"] == "command" && event["state"] == "failed") {
                reasons << event["reason"].toObject();
            }
        }
        EXPECT_EQ(reasons, (QList<QJsonObject>{{{"failure", "timedOut"}, {"limitSeconds", 1}}}))
            << show(f);
    }
    // However the measure came out, the reports show the command taking at least its limit.
    const QStringList reports =
        QDir(path(QStringLiteral("reports"))).entryList({QStringLiteral("*.json")}, QDir::Files);
    // One report per pass, text and JSON, gives two files.
    ASSERT_EQ(reports.size(), 2);
    for (const QString& report : reports) {
        const QJsonObject program = QJsonDocument::fromJson(read("reports/" + report))
                                        .object()["categories"][0]["programs"][0]
                                        .toObject();
        EXPECT_EQ(program["commands"][0]["state"].toString(), "failed");
        // Both the command and its program must report at least 1000 ms, which is the one-second
        // limit.
        EXPECT_GE(program["commands"][0]["durationMs"].toInt(), 1000);
        EXPECT_GE(program["durationMs"].toInt(), 1000);
    }
}

// Both programs run the same script that exits with 194; only the success codes given to
// limitedExec differ between them.
TEST_F(CliLimitsTest, aListedExitCodeIsSuccessAndAnUnlistedOneAFailure) {
    // POSIX keeps 8 bits of an exit status: a "restart needed" 3010 arrives as 194.
    const QString restart = script(QStringLiteral("restart"), "exit 194\n");
    catalogue()
        .category(QStringLiteral("c1"), QStringLiteral("Tools"))
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Unlisted"),
                 {limitedExec(restart, std::nullopt)})
        .program(QStringLiteral("p2"), QStringLiteral("c1"), QStringLiteral("Listed"),
                 {limitedExec(restart, std::nullopt, {3010u, 194u})});

    // Without listed codes, only 0 counts as success, so 194 fails and the message names both
    // values.
    const Finished unlisted = run({"install", "--program", "Unlisted"});
    EXPECT_EQ(unlisted.exitCode, 1) << show(unlisted);
    EXPECT_TRUE(unlisted.out.contains("exit code 194, expected 0")) << show(unlisted);
    // Listed gives 3010 and 194. The script exits with 194, since 3010 = 11 × 256 + 194, so 194
    // matches and the run succeeds.
    const Finished listed = run({"install", "--program", "Listed"});
    EXPECT_EQ(listed.exitCode, 0) << show(listed);
}

#endif

// A dry run only describes the execs, so none of the three executables needs to exist, and this
// test runs on every platform.
TEST_F(CliLimitsTest, theDryRunShowsTheTimeLimitAndSuccessCodesOfEachExec) {
    catalogue()
        .category(QStringLiteral("c1"), QStringLiteral("Tools"))
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Setup"),
                 {limitedExec(QStringLiteral("setup.exe"), seconds(90), {3010u, 1641u}),
                  limitedExec(QStringLiteral("update.exe"), seconds(7200)),
                  limitedExec(QStringLiteral("plain.exe"), std::nullopt)});

    const Finished text = run({"install", "--all", "--dry-run"});
    EXPECT_EQ(text.exitCode, 0) << show(text);
    const QList<QByteArray> lines = text.lines();
    ASSERT_GE(lines.size(), 3) << show(text);
    // Text output formats 90 s as "1 min 30 s" and 7200 s as "2 h", and lists the extra codes in
    // the order they were given.
    EXPECT_TRUE(
        lines[0].contains("exec setup.exe (time limit 1 min 30 s; also succeeds on exit "
                          "codes 3010, 1641)"))
        << show(text);
    EXPECT_TRUE(lines[1].contains("exec update.exe (time limit 2 h)")) << show(text);
    // The third exec has neither a limit nor codes, so its line carries no limit text.
    EXPECT_FALSE(lines[2].contains("time limit")) << show(text);

    const Finished json = run({"install", "--all", "--dry-run", "--json"});
    EXPECT_EQ(json.exitCode, 0) << show(json);
    const QList<QJsonObject> events = json.objects();
    ASSERT_GE(events.size(), 3) << show(json);
    const QJsonObject first = events[0]["command"].toObject();
    // JSON keeps the limit as plain seconds rather than the formatted text.
    EXPECT_EQ(first["timeLimitSeconds"].toInt(), 90);
    EXPECT_EQ(first["successExitCodes"].toArray(), (QJsonArray{3010, 1641}));
    const QJsonObject third = events[2]["command"].toObject();
    // A missing limit or code list leaves its key out entirely instead of writing null or an empty
    // array.
    EXPECT_FALSE(third.contains("timeLimitSeconds"));
    EXPECT_FALSE(third.contains("successExitCodes"));
}

TEST_F(CliLimitsTest, aCatalogueOfTheFirstVersionIsUpgradedInPlaceWithEveryRowKept) {
    // The version 1 catalogue refers to setup.vts for its scripted program, so the script is
    // written next to it before the CLI runs.
    writeVersion1Catalogue(databasePath());
    write(QStringLiteral("setup.vts"), "makedir -p made\n");
    const Finished list = run({"list"});
    EXPECT_EQ(list.exitCode, 0) << show(list);
    EXPECT_EQ(list.lines(), (QList<QByteArray>{"Tools", "  Editor: persistent, 5 commands",
                                               "  Viewer: persistent, 1 command",
                                               "  Scripted: script setup.vts, 1 command"}))
        << show(list);
    // Listing on a writable catalogue has already raised its user_version from 1 to 3.
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("3"));
    // The two exec rows carried over from version 1 get NULL in both new columns.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM commands_execute_table WHERE "
                                    "time_limit_seconds IS NULL AND success_exit_codes IS NULL")),
              QStringLiteral("2"));
    // The stored JSON text is ["/S","/D=C:\\Program Files"], with the backslash escaped once, so
    // the argument survives the upgrade byte for byte.
    EXPECT_EQ(scalar(QStringLiteral("SELECT arguments FROM commands_execute_table WHERE id = "
                                    "'e1'")),
              QStringLiteral("[\"/S\",\"/D=C:\\\\Program Files\"]"));

    const Finished plan = run({"install", "--program", "Editor", "--dry-run"});
    EXPECT_EQ(plan.exitCode, 0) << show(plan);
    // The dry run quotes the argument that contains a space and shows its single backslash
    // unescaped.
    EXPECT_TRUE(
        plan.out.contains("exec install/setup.exe /S \"/D=C:\\Program Files\" "
                          "(expects exit code 3010)"))
        << show(plan);
}

TEST_F(CliLimitsTest, aReadOnlyCatalogueOfAnOlderVersionIsUsedAsItIsAndNotWritten) {
#ifdef Q_OS_UNIX
    // Run by the superuser, permissions would not bind: the child runs as "nobody".
    if (::geteuid() != 0) GTEST_SKIP() << "needs to start a child as another user";
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto writable =
        readable | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    const auto browsable =
        readable | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // Each CLI run below is prefixed with setpriv, so it runs with uid and gid 65534 and no
    // supplementary groups.
    const QStringList asNobody{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                               QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};
    // Every case makes the folder read-only and changes either the file mode or the catalogue
    // version, from 1 to 2.
    const struct {
        const char* name;
        QFileDevice::Permissions fileMode;
        int version;
    } cases[] = {
        {"the file cannot be written", readable, 1},
        // SQLite opens it for writing, and only a write finds that no journal can be made.
        {"the file could be written but its folder cannot", writable, 1},
        {"version 2, the file cannot be written", readable, 2},
        {"version 2, the file could be written but its folder cannot", writable, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Owner write is given back to the test folder and then to data, so the previous case's
        // data folder can be removed and a new catalogue written.
        QFile::setPermissions(dir.path(), browsable | QFileDevice::WriteOwner);
        QFile::setPermissions(path(QStringLiteral("data")), browsable | QFileDevice::WriteOwner);
        QDir(path(QStringLiteral("data"))).removeRecursively();
        if (c.version == 1) {
            writeVersion1Catalogue(databasePath());
        } else {
            writeVersion2Catalogue(databasePath());
        }
        write(QStringLiteral("setup.vts"), "makedir -p made\n");
        // Write access is taken away only after the catalogue and script exist: first from the
        // folders, then from the files.
        ASSERT_TRUE(QFile::setPermissions(dir.path(), browsable));
        ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("data")), browsable));
        ASSERT_TRUE(QFile::setPermissions(databasePath(), c.fileMode));
        ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("setup.vts")), readable));
        // The raw bytes are kept so the comparison below can show that nothing wrote to the file,
        // not even a rewrite with the same content.
        const QByteArray before = read(QStringLiteral("data/vantrel_db.sqlite"));
        const Finished probe =
            run({}, asNobody + QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                                           QStringLiteral("touch data/probe")});
        // Touching a file as the same user must fail; otherwise the folder would not really be
        // read-only to the child, and the checks below would prove nothing.
        ASSERT_NE(probe.exitCode, 0) << show(probe);

        const Finished list = run({"list"}, asNobody);
        EXPECT_EQ(list.exitCode, 0) << show(list);
        EXPECT_EQ(list.lines(), (QList<QByteArray>{"Tools", "  Editor: persistent, 5 commands",
                                                   "  Viewer: persistent, 1 command",
                                                   "  Scripted: script setup.vts, 1 command"}))
            << show(list);
        const Finished plan = run({"install", "--all", "--dry-run", "--json"}, asNobody);
        EXPECT_EQ(plan.exitCode, 0) << show(plan);
        int execs = 0;
        int commands = 0;
        for (const QJsonObject& event : plan.objects()) {
            const QJsonObject command = event["command"].toObject();
            // Events without a command object are skipped, so only command events are counted.
            if (command.isEmpty()) continue;
            ++commands;
            // No command of an older catalogue lets its program go on when it fails.
            EXPECT_FALSE(command.contains("ifFailed"));
            if (!command.contains("executableFile")) continue;
            ++execs;
            // Only the version 2 catalogue's viewer has a time limit and success codes.
            const bool limited = c.version == 2 && command["id"] == QJsonValue("e2");
            EXPECT_EQ(command.contains("timeLimitSeconds"), limited);
            EXPECT_EQ(command.contains("successExitCodes"), limited);
        }
        EXPECT_EQ(execs, 2) << show(plan);
        // Five Editor commands plus one for Viewer and one for Scripted make the seven in the
        // listing, two of them execs.
        EXPECT_EQ(commands, 7) << show(plan);

        EXPECT_EQ(read(QStringLiteral("data/vantrel_db.sqlite")), before);
        // Only the catalogue may be in data, so a journal or other side file left behind would
        // fail this check.
        EXPECT_EQ(QDir(path(QStringLiteral("data"))).entryList(QDir::Files),
                  QStringList{QStringLiteral("vantrel_db.sqlite")});
        // The version is left as written, so the read-only catalogue was never upgraded.
        EXPECT_EQ(scalar(QStringLiteral("PRAGMA user_version")), QString::number(c.version));
    }
    // Owner write is given back after the last case, so the temporary folder can be removed.
    QFile::setPermissions(dir.path(), browsable | QFileDevice::WriteOwner);
    QFile::setPermissions(path(QStringLiteral("data")), browsable | QFileDevice::WriteOwner);
#else
    GTEST_SKIP() << "file modes are POSIX";
#endif
}

}  // namespace
}  // namespace vantrel::test
