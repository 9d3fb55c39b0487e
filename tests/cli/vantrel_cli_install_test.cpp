// Runs the built vantrel-cli's list and install commands as child processes on catalogues in
// temporary working folders.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>

#ifndef _WIN32
#include <signal.h>
#include <unistd.h>
#endif

#include "cli/cli_catalogue.h"
#include "cli/cli_result.h"
#include "cli/running_cli.h"
#include "support/process_probe.h"

namespace vantrel::test {
namespace {

// Each test gets a fresh QTemporaryDir that is both the CLI's working folder and where the
// catalogue is written.
class VantrelCliInstallTest : public ::testing::Test {
protected:
    // Starts the CLI in the temporary folder and blocks until finish() returns its exit code and
    // output.
    Finished run(const QStringList& args) const {
        RunningCli cli(dir.path(), args);
        return cli.finish();
    }
    [[nodiscard]] QString path(const QString& relative) const { return dir.filePath(relative); }
    [[nodiscard]] bool exists(const QString& relative) const {
        return QFileInfo::exists(path(relative));
    }
    // Creates parent folders first; a failed open ends only this helper, not the calling test.
    void write(const QString& relative, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    /// A script the exec executor can start: a POSIX shell script, or a batch file on Windows.
    /// Returns its relative path.
    QString script(const QString& name, const QByteArray& posixBody,
                   const QByteArray& windowsBody) const {
#ifdef _WIN32
        // Windows needs ".cmd", and "@echo off" keeps the batch file's own lines out of the
        // output.
        const QString file = name + QStringLiteral(".cmd");
        write(file, "@echo off\r\n" + windowsBody);
#else
        const QString file = name + QStringLiteral(".sh");
        write(file, "#!/bin/sh\n" + posixBody);
        // The owner execute bit is needed for the exec command to start the shell script.
        QFile(path(file))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
#endif
        return file;
    }
    // Each call gives a new writer on the same folder, so a test can write its catalogue in one
    // chained expression.
    CatalogueWriter catalogue() const {
        return CatalogueWriter(dir.path());
    }

    QTemporaryDir dir;
};

TEST_F(VantrelCliInstallTest, listShowsTheCatalogueAsTheFeedDoesInTextAndJson) {
    // Two commands, so "Setup" is listed with "2 commands".
    write(QStringLiteral("scripts/good.vts"), "makedir -p made\nmakedir -p made2\n");
    write(QStringLiteral("scripts/bad.vts"), "makedir -p a\nmove -s a\n");
    {
        CatalogueWriter writer = catalogue();
        // Categories are listed in the order c1, c2, c3. Programs sit under their category, and
        // within Tools they keep the order p2, p3, p4, so Firefox (p1) is listed last, under
        // Browsers.
        writer.category(QStringLiteral("c1"), QStringLiteral("Tools"))
            .category(QStringLiteral("c2"), QStringLiteral("Empty"))
            .category(QStringLiteral("c3"), QStringLiteral("Browsers"))
            .program(QStringLiteral("p1"), QStringLiteral("c3"), QStringLiteral("Firefox"),
                     {makeDir(QStringLiteral("ff"))})
            .program(QStringLiteral("p2"), QStringLiteral("c1"), QStringLiteral("Editor"),
                     {makeDir(QStringLiteral("a")), makeDir(QStringLiteral("b")),
                      makeDir(QStringLiteral("c"))})
            .scriptProgram(QStringLiteral("p3"), QStringLiteral("c1"), QStringLiteral("Setup"),
                           QStringLiteral("scripts/good.vts"))
            .scriptProgram(QStringLiteral("p4"), QStringLiteral("c1"), QStringLiteral("Broken"),
                           QStringLiteral("scripts/bad.vts"));
    }

    const Finished text = run({"list"});
    ASSERT_EQ(text.exitCode, 0) << show(text);
    const QList<QByteArray> lines = text.lines();
    // Eight lines: three category names, four program lines, and one "(no programs)" placeholder.
    ASSERT_EQ(lines.size(), 8) << show(text);
    EXPECT_EQ(lines[0], "Tools");
    // A stored program shows "persistent" and its number of commands; a script program shows its
    // script's path instead.
    EXPECT_EQ(lines[1], "  Editor: persistent, 3 commands");
    EXPECT_EQ(lines[2], "  Setup: script scripts/good.vts, 2 commands");
    EXPECT_TRUE(lines[3].startsWith("  Broken: script scripts/bad.vts, error: ")) << show(text);
    EXPECT_TRUE(lines[3].contains("line 2")) << show(text);
    EXPECT_EQ(lines[4], "Empty");
    EXPECT_EQ(lines[5], "  (no programs)");
    EXPECT_EQ(lines[6], "Browsers");
    // One command uses the singular "command".
    EXPECT_EQ(lines[7], "  Firefox: persistent, 1 command");

    const Finished json = run({"list", "--json"});
    ASSERT_EQ(json.exitCode, 0) << show(json);
    QJsonParseError error;
    // list --json writes one whole JSON document, unlike install --json, which writes one object
    // per line.
    const QJsonDocument doc = QJsonDocument::fromJson(json.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << show(json);
    const QJsonArray categories = doc.object()["categories"].toArray();
    ASSERT_EQ(categories.size(), 3);
    EXPECT_EQ(categories[0].toObject()["name"].toString(), "Tools");
    EXPECT_EQ(categories[0].toObject()["id"].toString(), "c1");
    EXPECT_TRUE(categories[1].toObject()["programs"].toArray().isEmpty());
    const QJsonArray tools = categories[0].toObject()["programs"].toArray();
    ASSERT_EQ(tools.size(), 3);
    // The object is compared whole, so a stored program carries exactly these four keys.
    EXPECT_EQ(tools[0].toObject(),
              (QJsonObject{
                  {"name", "Editor"}, {"id", "p2"}, {"storage", "persistent"}, {"commands", 3}}));
    EXPECT_EQ(tools[1].toObject()["storage"].toString(), "script");
    EXPECT_EQ(tools[1].toObject()["script"].toString(), "scripts/good.vts");
    EXPECT_EQ(tools[1].toObject()["commands"].toInt(), 2);
    // A script that does not parse has a null command count and an error that names the failing
    // line.
    EXPECT_TRUE(tools[2].toObject()["commands"].isNull());
    EXPECT_TRUE(tools[2].toObject()["error"].toString().contains("line 2"));
}

TEST_F(VantrelCliInstallTest, installAllCopiesRunsAndReportsTheFailedExitCodeAndItsProgram) {
    write(QStringLiteral("payload/readme.txt"), "hello");
    write(QStringLiteral("payload/tool.bin"), "tool");
    // A path is taken as a folder when one is there as the catalogue is read.
    ASSERT_TRUE(QDir().mkpath(path("out")));
    // The script exits with 3, while the exec expects the default 0.
    const QString failing = script(QStringLiteral("fail"), "exit 3\n", "exit /b 3\r\n");
    catalogue()
        .category(QStringLiteral("c1"), QStringLiteral("Tools"))
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Files"),
                 {makeDir(QStringLiteral("made")),
                  copyFile(QStringLiteral("payload/readme.txt"),
                           FileSystemEntity::directory(QStringLiteral("out"))),
                  copyFile(QStringLiteral("payload/tool.bin"),
                           FileSystemEntity::file(QStringLiteral("out/tool-copy.bin")))})
        .program(QStringLiteral("p2"), QStringLiteral("c1"), QStringLiteral("Setup"),
                 {exec(failing), makeDir(QStringLiteral("after"))});

    const Finished text = run({"install", "--all"});
    // Exit 1 because one program failed.
    EXPECT_EQ(text.exitCode, 1) << show(text);
    // Five bytes is "hello"; a copy into a folder keeps the source's file name.
    EXPECT_EQ(QFile(path("out/readme.txt")).size(), 5);
    EXPECT_EQ(QFile(path("out/tool-copy.bin")).size(), 4);
    EXPECT_TRUE(exists("made"));
    // The failed installer ends its program: the step after it does not run.
    EXPECT_FALSE(exists("after"));
    const QList<QByteArray> lines = text.lines();
    QByteArray failedLine;
    for (const QByteArray& line : lines) {
        // The filter " / 1 exec " picks the exec's own failure line, not the program or category
        // end lines.
        if (line.startsWith("failed") && line.contains(" / 1 exec ")) failedLine = line;
    }
    EXPECT_TRUE(failedLine.contains("Tools / Setup / 1 exec " + failing.toUtf8())) << show(text);
    EXPECT_TRUE(failedLine.contains("exit code 3, expected 0")) << show(text);
    EXPECT_EQ(lines.first(), "executing Tools");
    ASSERT_GE(lines.size(), 2);
    // Two programs and 3+2=5 commands. Files is done and Setup failed. Commands: 3 executed
    // (makedir and two copies), 1 failed (exec), and 1 not run (the makedir after it).
    EXPECT_EQ(lines.at(lines.size() - 2),
              "Summary: 2 programs in 1 category, 5 commands: programs 1 done, 1 failed, 0 not "
              "run; commands 3 executed, 1 failed, 1 not run, 0 aborted");
    // The last line gives the report file's path under "reports/", with native separators.
    EXPECT_TRUE(
        lines.last().startsWith("Report: " + QDir::toNativeSeparators(path("reports/")).toUtf8()))
        << show(text);
    // Ends are told after the ends of what they hold; the program and its category failed.
    const qsizetype lastCommand = lines.indexOf(
        "notRun    Tools / Setup / 2 makedir after: an earlier command of this program failed");
    const qsizetype program = lines.indexOf("failed    Tools / Setup");
    const qsizetype category = lines.indexOf("failed    Tools");
    EXPECT_TRUE(lastCommand >= 0 && lastCommand < program && program < category) << show(text);
    EXPECT_TRUE(lines.contains("executed  Tools / Files")) << show(text);

    // Removing the copies lets the JSON run show that the copies happen again.
    QFile::remove(path("out/readme.txt"));
    QFile::remove(path("out/tool-copy.bin"));
    const Finished json = run({"install", "--all", "--json"});
    EXPECT_EQ(json.exitCode, 1) << show(json);
    EXPECT_EQ(QFile(path("out/readme.txt")).size(), 5);
    const QList<QJsonObject> events = json.objects();
    ASSERT_FALSE(events.isEmpty());
    QJsonObject failed;
    QJsonObject notRun;
    QJsonObject setup;
    int commandEvents = 0;
    for (const QJsonObject& event : events) {
        if (event["node"] == "command") ++commandEvents;
        if (event["node"] == "command" && event["state"] == "failed") failed = event;
        if (event["state"] == "notRun") notRun = event;
        if (event["node"] == "program" && event["program"] == "Setup") setup = event;
    }
    EXPECT_EQ(commandEvents, 9);  // four commands started and ended, one not run
    EXPECT_EQ(notRun["position"].toInt(), 2);
    EXPECT_EQ(notRun["reason"].toString(), "an earlier command of this program failed");
    EXPECT_EQ(setup["state"].toString(), "failed");
    // With default true, a missing "ignored" key would also fail this check; the key must be
    // present and false.
    EXPECT_FALSE(failed["ignored"].toBool(true));
    EXPECT_EQ(failed["category"].toString(), "Tools");
    EXPECT_EQ(failed["program"].toString(), "Setup");
    EXPECT_EQ(failed["position"].toInt(), 1);
    EXPECT_EQ(failed["command"].toObject()["command"].toString(), "exec");
    EXPECT_EQ(failed["reason"].toObject()["returned"].toInt(), 3);
    EXPECT_EQ(failed["reason"].toObject()["expected"].toInt(), 0);
    // take() removes the report path, which must name an existing file, so the rest of the summary
    // can be compared exactly.
    QJsonObject summary = events.last();
    EXPECT_TRUE(QFileInfo(summary.take("report").toString()).isFile()) << show(json);
    // The counts match the text summary above, and exitCode matches the process's own exit code of
    // 1.
    EXPECT_EQ(summary, (QJsonObject{{"event", "summary"},
                                    {"categories", 1},
                                    {"programs", 2},
                                    {"commands", 5},
                                    {"programsDone", 1},
                                    {"programsWithWarnings", 0},
                                    {"programsFailed", 1},
                                    {"programsNotRun", 0},
                                    {"executed", 3},
                                    {"failed", 1},
                                    {"ignored", 0},
                                    {"notRun", 1},
                                    {"aborted", 0},
                                    {"restartNeeded", false},
                                    {"exitCode", 1}}));
}

TEST_F(VantrelCliInstallTest, aFailedBackUpKeepsTheOriginalAndTheNextProgramRuns) {
    // Eight bytes that must still be there after the run.
    write(QStringLiteral("settings.ini"), "precious");
    catalogue()
        .category(QStringLiteral("c1"), QStringLiteral("Tools"))
        // The back-up cannot be written (its folder is missing), so the delete must not run.
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Reset settings"),
                 {copyFile(QStringLiteral("settings.ini"),
                           FileSystemEntity::file(QStringLiteral("no such folder/settings.ini"))),
                  deleteEntity(QStringLiteral("settings.ini"))})
        .program(QStringLiteral("p2"), QStringLiteral("c1"), QStringLiteral("Next"),
                 {makeDir(QStringLiteral("next ran"))});

    const Finished text = run({"install", "--all"});

    EXPECT_EQ(text.exitCode, 1) << show(text);
    QFile original(path("settings.ini"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly)) << show(text);
    // The content is unchanged, so the delete after the failed copy never ran.
    EXPECT_EQ(original.readAll(), "precious");
    // A failure ends only its own program; the next program still runs.
    EXPECT_TRUE(exists("next ran"));
    EXPECT_TRUE(text.lines().contains("failed    Tools / Reset settings")) << show(text);
    EXPECT_TRUE(text.lines().contains("executed  Tools / Next")) << show(text);
}

TEST_F(VantrelCliInstallTest, aStepAllowedToFailLetsItsProgramGoOnAndTheRunSucceed) {
    // "old version.txt" is never written, so the delete fails with "not found" but is allowed to.
    catalogue()
        .category(QStringLiteral("c1"), QStringLiteral("Tools"))
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Editor"),
                 {allowedToFail(deleteEntity(QStringLiteral("old version.txt"))),
                  makeDir(QStringLiteral("installed"))});

    const Finished text = run({"install", "--all"});

    // Exit 0 because the only failure was allowed.
    EXPECT_EQ(text.exitCode, 0) << show(text);
    EXPECT_TRUE(exists("installed"));
    const QList<QByteArray> lines = text.lines();
    EXPECT_TRUE(
        lines.contains("failed    Tools / Editor / 1 delete \"old version.txt\" (if failed: "
                       "continue): not found: old version.txt"))
        << show(text);
    EXPECT_TRUE(lines.contains("executed  Tools / Editor (with 1 allowed failure)")) << show(text);
    EXPECT_TRUE(lines.contains("executed  Tools")) << show(text);

    // The JSON run starts from the same state as the text run.
    QDir(path("installed")).removeRecursively();
    const Finished json = run({"install", "--all", "--json"});
    EXPECT_EQ(json.exitCode, 0) << show(json);
    QJsonObject failed;
    QJsonObject program;
    for (const QJsonObject& event : json.objects()) {
        if (event["node"] == "command" && event["state"] == "failed") failed = event;
        if (event["node"] == "program" && event["state"] == "executed") program = event;
    }
    EXPECT_TRUE(failed["ignored"].toBool()) << show(json);
    EXPECT_EQ(program["warnings"].toInt(), 1) << show(json);
    const QJsonObject summary = json.objects().last();
    EXPECT_EQ(summary["ignored"].toInt(), 1);
    EXPECT_EQ(summary["programsWithWarnings"].toInt(), 1);
    EXPECT_EQ(summary["exitCode"].toInt(), 0);

    // The summary's report path leads to a JSON file nesting categories, then programs, then
    // commands.
    QFile reportFile(summary["report"].toString());
    ASSERT_TRUE(reportFile.open(QIODevice::ReadOnly)) << show(json);
    const QJsonObject report = QJsonDocument::fromJson(reportFile.readAll()).object();
    const QJsonObject reported = report["categories"][0]["programs"][0].toObject();
    EXPECT_EQ(reported["state"].toString(), "executed");
    EXPECT_EQ(reported["warnings"].toInt(), 1);
    EXPECT_TRUE(reported["commands"][0]["ignored"].toBool());
    EXPECT_EQ(reported["commands"][1]["state"].toString(), "executed");
}

TEST_F(VantrelCliInstallTest, eachFailedCommandSaysWhy) {
    // This script exits 0 while its exec expects 3010, so the exec fails on the exit code alone.
    const QString passing = script(QStringLiteral("pass"), "exit 0\n", "exit /b 0\r\n");
    catalogue()
        .category(QStringLiteral("c1"), QStringLiteral("Tools"))
        // Each failure ends its program, so each broken step is in a program of its own, at
        // the position it had.
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Broken"),
                 {exec(QStringLiteral("missing-setup.exe"))})
        .program(QStringLiteral("p2"), QStringLiteral("c1"), QStringLiteral("Broken"),
                 {makeDir(QStringLiteral("first")), exec(passing, 3010)})
        .program(QStringLiteral("p3"), QStringLiteral("c1"), QStringLiteral("Broken"),
                 {makeDir(QStringLiteral("second")), makeDir(QStringLiteral("third")),
                  copyFile(QStringLiteral("payload/none.txt"),
                           FileSystemEntity::file(QStringLiteral("copy.txt")))});

    const Finished text = run({"install", "--all"});
    EXPECT_EQ(text.exitCode, 1) << show(text);
    QList<QByteArray> failed;
    for (const QByteArray& line : text.lines()) {
        // All three programs are named "Broken", so one filter collects every command failure.
        if (line.startsWith("failed") && line.contains(" / Broken / ")) failed << line;
    }
    // Positions 1, 2 and 3 are each failure's place in its own program.
    EXPECT_EQ(failed, (QList<QByteArray>{
                          "failed    Tools / Broken / 1 exec missing-setup.exe: not found: "
                          "missing-setup.exe",
                          "failed    Tools / Broken / 2 exec " + passing.toUtf8() +
                              ": exit code 0, expected 3010",
                          "failed    Tools / Broken / 3 copy payload/none.txt -> copy.txt: not "
                          "found: payload/none.txt",
                      }))
        << show(text);

    const Finished json = run({"install", "--all", "--json"});
    QList<QJsonObject> reasons;
    for (const QJsonObject& event : json.objects()) {
        if (event["node"] == "command" && event["state"] == "failed") {
            reasons << event["reason"].toObject();
        }
    }
    // Each kind of failure gives its own reason shape: a path for a missing file, the returned and
    // expected codes for an exit code.
    EXPECT_EQ(reasons, (QList<QJsonObject>{
                           {{"failure", "fileNotFound"}, {"path", "missing-setup.exe"}},
                           {{"failure", "unexpectedExitCode"}, {"returned", 0}, {"expected", 3010}},
                           {{"failure", "fileNotFound"}, {"path", "payload/none.txt"}},
                       }))
        << show(json);
}

TEST_F(VantrelCliInstallTest, selectionByCategoryAndProgramRunsInCatalogueOrder) {
    // Catalogue order is category order, then program order within a category: Alpha (one, two),
    // Beta (three), Gamma (four). That is not the insertion order p1 to p4.
    catalogue()
        .category(QStringLiteral("c1"), QStringLiteral("Alpha"))
        .category(QStringLiteral("c2"), QStringLiteral("Beta"))
        .category(QStringLiteral("c3"), QStringLiteral("Gamma"))
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("one"),
                 {makeDir(QStringLiteral("d1"))})
        .program(QStringLiteral("p2"), QStringLiteral("c3"), QStringLiteral("four"),
                 {makeDir(QStringLiteral("d4"))})
        .program(QStringLiteral("p3"), QStringLiteral("c1"), QStringLiteral("two"),
                 {makeDir(QStringLiteral("d2"))})
        .program(QStringLiteral("p4"), QStringLiteral("c2"), QStringLiteral("three"),
                 {makeDir(QStringLiteral("d3"))});

    // Program end lines start with "executed" and hold exactly one " / " (category / program);
    // mid(10) drops "executed" and its two spaces.
    const auto executedPrograms = [](const Finished& f) {
        QList<QByteArray> names;
        for (const QByteArray& line : f.lines()) {
            if (line.startsWith("executed ") && line.count(" / ") == 1) names << line.mid(10);
        }
        return names;
    };
    struct Case {
        QStringList args;
        QList<QByteArray> programs;
        QStringList made;
    };
    // Case one joins a program with a category and prints them in catalogue order, not argument
    // order. Case two mixes "=" and separate values for three programs. Case three repeats a
    // category and names a program inside it, which still runs once.
    const std::vector<Case> cases = {
        {{"--program", "four", "--category", "Alpha"},
         {"Alpha / one", "Alpha / two", "Gamma / four"},
         {"d1", "d2", "d4"}},
        {{"--program=two", "--program", "three", "--program", "one"},
         {"Alpha / one", "Alpha / two", "Beta / three"},
         {"d1", "d2", "d3"}},
        {{"--category", "Gamma", "--category=Gamma", "--program", "four"},
         {"Gamma / four"},
         {"d4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // Clearing every target folder first lets each case be judged only by what it made.
        for (const QString& d : QStringList{"d1", "d2", "d3", "d4"})
            QDir(path(d)).removeRecursively();
        const Finished f = run(QStringList{"install"} + c.args);
        EXPECT_EQ(f.exitCode, 0) << show(f);
        EXPECT_EQ(executedPrograms(f), c.programs) << show(f);
        for (const QString& d : QStringList{"d1", "d2", "d3", "d4"}) {
            EXPECT_EQ(exists(d), c.made.contains(d)) << d.toStdString();
        }
    }
}

TEST_F(VantrelCliInstallTest, dryRunPrintsThePlanInOrderAndRunsNothing) {
    catalogue()
        .category(QStringLiteral("c1"), QStringLiteral("Tools"))
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Editor"),
                 {makeDir(QStringLiteral("first")), makeDir(QStringLiteral("second"))})
        .program(QStringLiteral("p2"), QStringLiteral("c1"), QStringLiteral("Nothing"), {});

    const Finished text = run({"install", "--all", "--dry-run"});
    EXPECT_EQ(text.exitCode, 0) << show(text);
    // A dry run prints each command in order, marks an empty program "(no commands)", and ends
    // with a plan summary.
    EXPECT_EQ(text.lines(), (QList<QByteArray>{
                                "Tools / Editor / 1 makedir first",
                                "Tools / Editor / 2 makedir second",
                                "Tools / Nothing (no commands)",
                                "Dry run: 2 programs in 1 category, 2 commands; nothing was run",
                            }));
    // Only Editor is selected, so there are three events: two commands and the summary.
    const Finished json = run({"install", "--program", "Editor", "--dry-run", "--json"});
    EXPECT_EQ(json.exitCode, 0) << show(json);
    const QList<QJsonObject> events = json.objects();
    ASSERT_EQ(events.size(), 3) << show(json);
    EXPECT_EQ(events[1]["position"].toInt(), 2);
    EXPECT_EQ(events[1]["command"].toObject()["targetDirectory"].toObject()["path"].toString(),
              "second");
    // The last event is the summary, flagged as a dry run.
    EXPECT_TRUE(events[2]["dryRun"].toBool());
    EXPECT_FALSE(exists("first"));
    EXPECT_FALSE(exists("second"));
}

TEST_F(VantrelCliInstallTest, dryRunShowsTheExitCodeEachExecExpects) {
    catalogue()
        .category(QStringLiteral("c1"), QStringLiteral("Tools"))
        .program(
            QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Setup"),
            {exec(QStringLiteral("setup.exe")), exec(QStringLiteral("update.exe"), 3010),
             // Given signed: the same code as 3221225477.
             exec(QStringLiteral("driver.exe"), -1073741819), makeDir(QStringLiteral("logs"))});

    const Finished text = run({"install", "--all", "--dry-run"});
    EXPECT_EQ(text.exitCode, 0) << show(text);
    // The signed value -1073741819 is shown unsigned: 4294967296 - 1073741819 = 3221225477.
    EXPECT_EQ(text.lines(), (QList<QByteArray>{
                                "Tools / Setup / 1 exec setup.exe (expects exit code 0)",
                                "Tools / Setup / 2 exec update.exe (expects exit code 3010)",
                                "Tools / Setup / 3 exec driver.exe (expects exit code 3221225477)",
                                "Tools / Setup / 4 makedir logs",
                                "Dry run: 1 program in 1 category, 4 commands; nothing was run",
                            }));

    const Finished json = run({"install", "--all", "--dry-run", "--json"});
    EXPECT_EQ(json.exitCode, 0) << show(json);
    const QList<QJsonObject> events = json.objects();
    ASSERT_EQ(events.size(), 5) << show(json);
    // A default of -1 means a missing key fails the check rather than reading as 0.
    EXPECT_EQ(events[0]["expectedExitCode"].toInteger(-1), 0);
    EXPECT_EQ(events[1]["expectedExitCode"].toInteger(-1), 3010);
    EXPECT_EQ(events[2]["expectedExitCode"].toInteger(-1), 3221225477LL);
    // A makedir event carries no expected exit code.
    EXPECT_FALSE(events[3].contains("expectedExitCode"));
    // The command itself says what is stored: no code, or the code as its unsigned value.
    EXPECT_TRUE(events[0]["command"].toObject()["expectedExitCode"].isNull());
    EXPECT_EQ(events[2]["command"].toObject()["expectedExitCode"].toInteger(-1), 3221225477LL);
}

TEST_F(VantrelCliInstallTest, wrongUsageAndUnknownNamesExitWith64AndRunNothing) {
    catalogue()
        .category(QStringLiteral("c1"), QStringLiteral("Tools"))
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Editor"),
                 {makeDir(QStringLiteral("made"))});
    struct Case {
        QStringList args;
        QByteArray message;
    };
    // Each case is either wrong usage or a name the catalogue lacks; the last one shows that
    // program names are matched with their case.
    const std::vector<Case> cases = {
        {{"install"}, "choose what to install"},
        {{"install", "--all", "--category", "Tools"}, "--all cannot be combined"},
        {{"install", "--category"}, "Missing value after '--category'"},
        {{"install", "--all", "-x"}, "unknown option \"-x\""},
        {{"install", "--", "--all"}, "unexpected argument \"--all\""},
        {{"install", "--all", "--report="}, "--report needs a PATH"},
        {{"install", "--all", "--force"}, "unknown option \"--force\""},
        {{"install", "--all", "extra"}, "unexpected argument \"extra\""},
        {{"list", "--all"}, "unknown option \"--all\""},
        {{"install", "--category", "Tools", "--category", "Nope", "--program", "Ghost"},
         "not in the catalogue: category \"Nope\", program \"Ghost\""},
        {{"install", "--program", "editor"}, "program \"editor\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Finished f = run(c.args);
        // Each case exits 64, writes its reason to stderr and nothing to stdout.
        EXPECT_EQ(f.exitCode, 64) << show(f);
        EXPECT_TRUE(f.err.contains(c.message)) << show(f);
        EXPECT_TRUE(f.out.isEmpty()) << show(f);
    }
    // No case ran the program's makedir.
    EXPECT_FALSE(exists("made"));
}

// The usual forms of options: a value joined with "=" or following, and help per command.
TEST_F(VantrelCliInstallTest, optionValuesJoinedOrFollowingSelectTheSamePrograms) {
    // The names hold a space and a comma, so the option value must be taken whole and not split.
    catalogue()
        .category(QStringLiteral("c1"), QStringLiteral("Dev Tools"))
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Editor, Pro"),
                 {makeDir(QStringLiteral("made"))});
    for (const QStringList& args : {QStringList{"install", "--dry-run", "--program=Editor, Pro"},
                                    QStringList{"install", "--dry-run", "--program", "Editor, Pro"},
                                    QStringList{"install", "--category=Dev Tools", "--dry-run"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Finished f = run(args);
        EXPECT_EQ(f.exitCode, 0) << show(f);
        EXPECT_TRUE(f.out.contains("Editor, Pro")) << show(f);
    }
    EXPECT_FALSE(exists("made"));

    const Finished help = run({"install", "--help"});
    EXPECT_EQ(help.exitCode, 0) << show(help);
    // Help lists every install option and the exit status section.
    for (const char* expected : {"--all", "--category <NAME>", "--program <NAME>", "--dry-run",
                                 "--json", "--report <PATH>", "Exit status"}) {
        EXPECT_TRUE(help.out.contains(expected)) << expected << show(help);
    }
    EXPECT_FALSE(exists("made"));
}

TEST_F(VantrelCliInstallTest, scriptThatDoesNotParseExitsWithThreeBeforeAnythingRuns) {
    // The second line fails to parse, and the first line must not run.
    write(QStringLiteral("bad.vts"), "makedir -p from-script\ncopy -s x\n");
    catalogue()
        .category(QStringLiteral("c1"), QStringLiteral("First"))
        .category(QStringLiteral("c2"), QStringLiteral("Second"))
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Fine"),
                 {makeDir(QStringLiteral("made"))})
        .scriptProgram(QStringLiteral("p2"), QStringLiteral("c2"), QStringLiteral("Broken"),
                       QStringLiteral("bad.vts"));

    for (const QStringList& args :
         {QStringList{"install", "--all"}, QStringList{"install", "--all", "--json"},
          QStringList{"install", "--all", "--dry-run"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Finished f = run(args);
        EXPECT_EQ(f.exitCode, 3) << show(f);
        EXPECT_TRUE(f.out.isEmpty()) << show(f);
        EXPECT_TRUE(f.err.contains("bad.vts")) << show(f);
        EXPECT_TRUE(f.err.contains("line 2")) << show(f);
        // "made" belongs to a program whose script parses, yet it is not made either: the selected
        // programs are all checked before anything runs.
        EXPECT_FALSE(exists("made"));
        EXPECT_FALSE(exists("from-script"));
    }
    // Only the selected programs' scripts matter.
    const Finished fine = run({"install", "--category", "First"});
    EXPECT_EQ(fine.exitCode, 0) << show(fine);
    EXPECT_TRUE(exists("made"));
}

TEST_F(VantrelCliInstallTest, missingDatabaseExitsWithThreeAndCreatesNothing) {
    // The missing database's path is expected in stderr with native separators.
    const QString expected = QDir::toNativeSeparators(path("data/vantrel_db.sqlite")).toUtf8();
    for (const QStringList& args :
         {QStringList{"list"}, QStringList{"install", "--all"},
          QStringList{"install", "--all", "--dry-run"}, QStringList{"list", "--json"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Finished f = run(args);
        EXPECT_EQ(f.exitCode, 3) << show(f);
        EXPECT_TRUE(f.out.isEmpty()) << show(f);
        EXPECT_TRUE(f.err.contains(expected.toUtf8())) << show(f);
        // No mode creates the "data" folder while reporting that the catalogue is missing.
        EXPECT_FALSE(exists("data"));
    }
}

#ifndef _WIN32

/// A catalogue whose first command waits for the file "release" to appear.
class VantrelCliInterruptTest : public VantrelCliInstallTest {
protected:
    void SetUp() override {
        // The script marks that it started, polls for "release" every 0.02 s, and marks that it
        // finished. The Windows body stays empty because this class exists only off Windows.
        const QString waiting = script(QStringLiteral("wait"),
                                       "touch started\n"
                                       "while [ ! -f release ]; do sleep 0.02; done\n"
                                       "touch finished\n",
                                       {});
        // Three programs and five commands: the exec and a makedir in Long, one makedir in Next,
        // two in Later.
        catalogue()
            .category(QStringLiteral("c1"), QStringLiteral("First"))
            .category(QStringLiteral("c2"), QStringLiteral("Second"))
            .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Long"),
                     {exec(waiting), makeDir(QStringLiteral("after-long"))})
            .program(QStringLiteral("p2"), QStringLiteral("c1"), QStringLiteral("Next"),
                     {makeDir(QStringLiteral("next"))})
            .program(QStringLiteral("p3"), QStringLiteral("c2"), QStringLiteral("Later"),
                     {makeDir(QStringLiteral("later")), makeDir(QStringLiteral("later2"))});
    }
    void release() const { write(QStringLiteral("release"), {}); }
    // Polls every 10 ms and gives up after 20 s.
    bool waitForFile(const QString& relative) const {
        QElapsedTimer timer;
        timer.start();
        while (!exists(relative)) {
            if (timer.elapsed() > 20000) return false;
            QThread::msleep(10);
        }
        return true;
    }
};

TEST_F(VantrelCliInterruptTest, anInterruptAbortsAfterTheProgramUnderWay) {
    struct Case {
        int signal;
        bool toGroup;  // Ctrl+C in a terminal signals every process of the foreground job
    };
    // The cases are SIGINT to the process group, SIGINT to the CLI alone, and SIGTERM to the CLI
    // alone.
    for (const Case c : {Case{SIGINT, true}, Case{SIGINT, false}, Case{SIGTERM, false}}) {
        SCOPED_TRACE(c.signal);
        SCOPED_TRACE(c.toGroup);
        // Each case clears the marker files and the folder left by the previous one.
        for (const QString& f : QStringList{"started", "finished", "release"})
            QFile::remove(path(f));
        QDir(path("after-long")).removeRecursively();
        RunningCli cli(dir.path(), {"install", "--all"}, c.toGroup);
        // The CLI has announced the exec, and "started" shows the script itself is running before
        // the signal is sent.
        ASSERT_TRUE(cli.waitForOutput("executing First / Long / 1 exec"));
        ASSERT_TRUE(waitForFile("started"));
        if (c.toGroup) {
            cli.sendToGroup(c.signal);
        } else {
            cli.send(c.signal);
        }
        // The interrupt is taken in while the command still runs.
        ASSERT_TRUE(cli.waitForError("interrupted: aborting"));
        // The CLI has answered the interrupt while the script still waits, since it has not
        // written "finished".
        EXPECT_FALSE(exists("finished"));
        // Releasing the script lets the command under way end normally.
        release();
        const Finished f = cli.finish();
        // An interrupted run exits with 2.
        EXPECT_EQ(f.exitCode, 2) << show(f);
        EXPECT_TRUE(exists("finished"));
        EXPECT_TRUE(exists("after-long"));  // the rest of the program under way still runs
        EXPECT_FALSE(exists("next"));
        EXPECT_FALSE(exists("later"));
        const QList<QByteArray> lines = f.lines();
        for (const QByteArray& expected : QList<QByteArray>{
                 "executed  First / Long / 1 exec wait.sh",
                 "executed  First / Long / 2 makedir after-long",
                 "executed  First / Long",
                 "aborted   First / Next / 1 makedir next",
                 "aborted   First / Next",
                 "aborted   First",
                 "aborted   Second / Later / 1 makedir later",
                 "aborted   Second / Later / 2 makedir later2",
                 "aborted   Second / Later",
                 "aborted   Second",
             }) {
            EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << "\n" << show(f);
        }
        ASSERT_GE(lines.size(), 2);
        // Long is done (its 2 commands executed). Next and Later are not run, and their 1+2=3
        // commands are aborted.
        EXPECT_EQ(lines.at(lines.size() - 2),
                  "Summary: 3 programs in 2 categories, 5 commands: programs 1 done, 0 failed, "
                  "2 not run; commands 2 executed, 0 failed, 0 not run, 3 aborted");
        // The report tells the same.
        const QString report = QString::fromUtf8(lines.last().mid(int(strlen("Report: "))));
        QFile reportFile(report);
        ASSERT_TRUE(reportFile.open(QIODevice::ReadOnly)) << show(f);
        const QJsonObject json = QJsonDocument::fromJson(reportFile.readAll()).object();
        EXPECT_EQ(json["outcome"].toString(), "aborted");
        EXPECT_EQ(json["totals"].toObject()["executed"].toInt(), 2);
        EXPECT_EQ(json["categories"][1]["state"].toString(), "aborted");
        // Next's command never started, so the report keeps it "idle".
        EXPECT_EQ(json["categories"][0]["programs"][1]["commands"][0]["state"].toString(), "idle");
        EXPECT_TRUE(f.err.contains("interrupted")) << show(f);
    }
}

/// A catalogue whose first command hangs with a process it started: the script writes its
/// own pid and its child's.
class VantrelCliStopTest : public VantrelCliInstallTest {
protected:
    void SetUp() override {
        // "$$" is the shell's own pid and "$!" the pid of the sleep it put in the background;
        // "wait" keeps the script running as long as the sleep does.
        const QString hang = script(QStringLiteral("hang"),
                                    "echo $$ > parent.pid\n"
                                    "sleep 1000 &\n"
                                    "echo $! > child.pid\n"
                                    "wait\n",
                                    {});
        catalogue()
            .category(QStringLiteral("c1"), QStringLiteral("First"))
            .category(QStringLiteral("c2"), QStringLiteral("Second"))
            .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Hung"),
                     {exec(hang), makeDir(QStringLiteral("after-hung"))})
            .program(QStringLiteral("p2"), QStringLiteral("c1"), QStringLiteral("Next"),
                     {makeDir(QStringLiteral("next"))})
            .program(QStringLiteral("p3"), QStringLiteral("c2"), QStringLiteral("Later"),
                     {makeDir(QStringLiteral("later"))});
    }
    /// Waits until the hung program and its child have written their pids.
    bool waitForTree() {
        QElapsedTimer timer;
        timer.start();
        // The loop waits until both files hold a pid, so both processes exist before any signal is
        // sent.
        while (testing::pidIn(path("parent.pid")) == 0 || testing::pidIn(path("child.pid")) == 0) {
            if (timer.elapsed() > 20000) return false;
            QThread::msleep(10);
        }
        parent = testing::pidIn(path("parent.pid"));
        child = testing::pidIn(path("child.pid"));
        // Both pids go to leftovers as soon as they are known.
        leftovers.add(parent);
        leftovers.add(child);
        return true;
    }
    // Removing the pid files makes the next waitForTree wait for this case's processes, not the
    // last one's.
    void removeTree() {
        QFile::remove(path("parent.pid"));
        QFile::remove(path("child.pid"));
    }

    pid_t parent = 0;
    pid_t child = 0;
    testing::LeftoverKiller leftovers;
};

TEST_F(VantrelCliStopTest, aSecondInterruptEndsTheCommandUnderWayWithItsWholeTree) {
    struct Case {
        int signal;
        bool toGroup;  // Ctrl+C in a terminal signals every process of the foreground job
    };
    // The cases are SIGTERM to the CLI alone and SIGINT to the whole process group.
    for (const Case c : {Case{SIGTERM, false}, Case{SIGINT, true}}) {
        SCOPED_TRACE(c.signal);
        removeTree();
        RunningCli cli(dir.path(), {"install", "--all", "--json"}, c.toGroup);
        ASSERT_TRUE(waitForTree());
        // The same kind of signal goes the same way both times.
        const auto interrupt = [&] { c.toGroup ? cli.sendToGroup(c.signal) : cli.send(c.signal); };
        interrupt();
        // Signals sent back to back may arrive as one; the second follows the first's answer.
        ASSERT_TRUE(cli.waitForError("interrupted: aborting"));
        EXPECT_FALSE(testing::processEnded(parent));  // the first one lets the command run
        interrupt();
        // The second interrupt stops the command under way instead of waiting for it.
        ASSERT_TRUE(cli.waitForError("interrupted again"));
        const Finished f = cli.finish();
        EXPECT_EQ(f.exitCode, 2) << show(f);
        // Both the script and the sleep it started must end, not only the process the CLI started.
        EXPECT_TRUE(testing::waitUntilEnded(parent)) << "program " << parent;
        EXPECT_TRUE(testing::waitUntilEnded(child)) << "its child " << child;
        // The stopped exec counts as failed, so the rest of its program does not run.
        EXPECT_FALSE(exists("after-hung"));
        EXPECT_FALSE(exists("next"));
        EXPECT_FALSE(exists("later"));
        const QList<QJsonObject> events = f.objects();
        ASSERT_FALSE(events.isEmpty());
        bool reported = false;
        for (const QJsonObject& event : events) {
            // The exec at position 1 fails with the reason "stopped".
            if (event["state"].toString() == "failed" && event["position"].toInt() == 1) {
                reported = event["reason"].toObject()["failure"].toString() == "stopped";
            }
        }
        EXPECT_TRUE(reported) << show(f);
        // 0 executed, 1 failed (the exec), and 3 aborted (after-hung, next and later).
        EXPECT_EQ(events.last()["executed"].toInt(), 0) << show(f);
        EXPECT_EQ(events.last()["failed"].toInt(), 1) << show(f);
        EXPECT_EQ(events.last()["aborted"].toInt(), 3) << show(f);
        EXPECT_EQ(events.last()["exitCode"].toInt(), 2);
    }
}

// SIGKILL cannot be caught, yet the hung script and its sleep must still end.
TEST_F(VantrelCliStopTest, aKilledCliLeavesNoProgramBehind) {
    RunningCli cli(dir.path(), {"install", "--all"});
    ASSERT_TRUE(waitForTree());
    cli.send(SIGKILL);
    EXPECT_TRUE(testing::waitUntilEnded(parent)) << "program " << parent;
    EXPECT_TRUE(testing::waitUntilEnded(child)) << "its child " << child;
    EXPECT_FALSE(exists("after-hung"));
}

#endif

}  // namespace
}  // namespace vantrel::test
