// Every install run of vantrel-cli leaves a report, and a failed command's last output is
// printed under it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "cli/cli_catalogue.h"
#include "cli/cli_result.h"

namespace vantrel::test {
namespace {

#ifndef _WIN32

// Each test gets a fresh temporary folder that serves as the working folder of every vantrel-cli
// run. The test writes scripts and the catalogue into it and reads back what lands under its
// reports folder.
class VantrelCliReportTest : public ::testing::Test {
protected:
    // The wrapper goes in front of the binary, and the first element becomes the program started.
    // For example, wrapper {"setpriv", "--reuid=65534"} with args {"install"} starts setpriv with
    // {"--reuid=65534", VANTREL_CLI_PATH, "install"}.
    Finished run(const QStringList& args, const QStringList& wrapper = {}) const {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        const QStringList all = wrapper + QStringList{QStringLiteral(VANTREL_CLI_PATH)} + args;
        process.start(all.first(), all.mid(1));
        // If the run takes more than 60 s, this check fails, but the exit code and the output read
        // so far are still returned.
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), process.readAllStandardOutput(),
                process.readAllStandardError()};
    }
    [[nodiscard]] QString path(const QString& relative) const { return dir.filePath(relative); }
    void write(const QString& relative, const QByteArray& bytes) const {
        // Creates the parent folders first, so a nested relative path such as "out/x" can be
        // written. The ASSERT below only leaves this helper, not the calling test.
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString script(const QString& name, const QByteArray& body) const {
        const QString file = name + QStringLiteral(".sh");
        write(file, "#!/bin/sh\n" + body);
        // Adds read and execute for others besides the owner bits, so a user other than the file's
        // owner can read and run the script.
        QFile(path(file))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther);
        return file;
    }
    [[nodiscard]] QStringList reports() const {
        // Lists only files, sorted by name. When the reports folder does not exist, the list is
        // empty.
        return QDir(path("reports")).entryList(QDir::Files, QDir::Name);
    }
    /// The one JSON report in reports/.
    [[nodiscard]] QString jsonReport() const {
        // Matches only *.json, so the HTML twin of the report is not counted.
        const QStringList json =
            QDir(path("reports")).entryList({QStringLiteral("*.json")}, QDir::Files);
        EXPECT_EQ(json.size(), 1) << json.join(' ').toStdString();
        // When no JSON report is found, this returns an empty path. readJson then yields an empty
        // object, so later checks fail instead of crashing.
        return json.isEmpty() ? QString() : path("reports/" + json.first());
    }
    [[nodiscard]] static QJsonObject readJson(const QString& file) {
        QFile f(file);
        // Returns an empty object if the file cannot be opened or its text is not a JSON object.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    [[nodiscard]] static QString readText(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    /// The report named on the last line of a text run.
    [[nodiscard]] static QString reportOf(const Finished& f) {
        const QList<QByteArray> lines = f.lines();
        if (lines.isEmpty() || !lines.last().startsWith("Report: ")) return QString();
        // "Report: " is eight characters long. For example, "Report: /t/reports/a.json" yields
        // "/t/reports/a.json".
        return QString::fromUtf8(lines.last().mid(8));
    }

    QTemporaryDir dir;
};

// The program's first command makes a folder and its second runs a script that prints one line to
// stdout and one to stderr, then exits with 3. The same catalogue is run twice, once as text and
// once with --json.
TEST_F(VantrelCliReportTest, aFailedCommandsOutputIsPrintedAndEverythingIsInTheReport) {
    const QString failing = script(QStringLiteral("fail"),
                                   "echo 'fetching <parts>'\necho 'error: no space' >&2\nexit 3\n");
    CatalogueWriter(dir.path())
        .category(QStringLiteral("c1"), QStringLiteral("Tools & more"))
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Setup"),
                 {makeDir(QStringLiteral("made")), exec(failing)});

    const Finished text = run({"install", "--all"});
    EXPECT_EQ(text.exitCode, 1) << show(text);
    const QList<QByteArray> lines = text.lines();
    const qsizetype failedLine =
        lines.indexOf("failed    Tools & more / Setup / 2 exec fail.sh: exit code 3, expected 0");
    ASSERT_GE(failedLine, 0) << show(text);
    // Stdout and stderr lines are printed under the failed line in the order the script wrote
    // them, each indented with "    | ".
    EXPECT_EQ(lines.at(failedLine + 1), "    | fetching <parts>") << show(text);
    EXPECT_EQ(lines.at(failedLine + 2), "    | error: no space") << show(text);

    const QString jsonPath = reportOf(text);
    ASSERT_TRUE(QFileInfo(jsonPath).isFile()) << show(text);
    // Without --report, the report lands in the reports folder under the working folder.
    EXPECT_EQ(QFileInfo(jsonPath).absolutePath(), QFileInfo(path("reports")).absoluteFilePath());
    // The name must be eight digits, "T", nine digits, "Z", then ".json".
    EXPECT_TRUE(
        QFileInfo(jsonPath).fileName().contains(QRegularExpression("^\\d{8}T\\d{9}Z\\.json$")))
        << jsonPath.toStdString();
    const QJsonObject report = readJson(jsonPath);
    EXPECT_EQ(report["outcome"].toString(), "completed");
    EXPECT_TRUE(report["error"].isNull());
    EXPECT_FALSE(report["restartNeeded"].toBool());
    EXPECT_FALSE(report["machine"].toString().isEmpty());
    EXPECT_FALSE(report["vantrelVersion"].toString().isEmpty());
    // The two times are compared as strings, so this relies on both having the same fixed-width
    // form.
    EXPECT_LE(report["startedAt"].toString(), report["endedAt"].toString());
    // Two commands: the folder is made ("executed": 1) and the exec fails ("failed": 1). This
    // leaves the single program counted as failed.
    EXPECT_EQ(report["totals"].toObject(), (QJsonObject{{"categories", 1},
                                                        {"programs", 1},
                                                        {"commands", 2},
                                                        {"executed", 1},
                                                        {"failed", 1},
                                                        {"ignored", 0},
                                                        {"aborted", 0},
                                                        {"notRun", 0},
                                                        {"notReached", 0},
                                                        {"restartNeeded", 0},
                                                        {"programsDone", 0},
                                                        {"programsWithWarnings", 0},
                                                        {"programsFailed", 1},
                                                        {"programsNotRun", 0}}));
    const QJsonObject category = report["categories"][0].toObject();
    EXPECT_EQ(category["name"].toString(), "Tools & more");
    // Index 1 is the second command, the failing exec.
    const QJsonObject failed = category["programs"][0]["commands"][1].toObject();
    EXPECT_EQ(failed["state"].toString(), "failed");
    EXPECT_EQ(failed["command"].toString(), "exec " + failing);
    EXPECT_FALSE(failed["failure"].toString().isEmpty());
    EXPECT_EQ(failed["failureKind"].toString(),
              "FailureUnexpectedExitCode(returned: 3, expected: 0)");
    EXPECT_EQ(failed["output"].toString(), "fetching <parts>\nerror: no space\n");
    EXPECT_GE(failed["durationMs"].toInt(-1), 0);
    // The HTML report sits next to the JSON one. Dropping ".json" (five characters) and appending
    // ".html" turns "a.json" into "a.html".
    const QString html = readText(jsonPath.left(jsonPath.size() - 5) + ".html");
    // The HTML has "&" and the angle brackets escaped, in names and in command output alike.
    EXPECT_TRUE(html.contains("Tools &amp; more"));
    EXPECT_TRUE(html.contains("fetching &lt;parts&gt;"));
    EXPECT_TRUE(html.contains(report["machine"].toString().toHtmlEscaped()));

    const Finished json = run({"install", "--all", "--json"});
    EXPECT_EQ(json.exitCode, 1) << show(json);
    QJsonObject failedEvent;
    // The loop keeps the last failed-command event. There is only one here.
    for (const QJsonObject& event : json.objects()) {
        if (event["node"] == "command" && event["state"] == "failed") failedEvent = event;
    }
    EXPECT_EQ(failedEvent["output"].toString(), "fetching <parts>\nerror: no space\n");
    // The last JSON object of a run is its summary.
    const QJsonObject summary = json.objects().last();
    EXPECT_EQ(summary["restartNeeded"], false);
    EXPECT_TRUE(QFileInfo(summary["report"].toString()).isFile());
    // Two runs, two reports (a clash within the same millisecond gets "-2").
    EXPECT_EQ(reports().size(), 4) << reports().join(' ').toStdString();
}

TEST_F(VantrelCliReportTest, aProgramThatCannotStartIsAFailedCommandWithTheSystemsReason) {
    // Not executable: the command fails with the system's reason, and the run goes on.
    write(QStringLiteral("not a program.sh"), "echo never\n");
    // Owner read only, with no execute bit for anyone. Starting the script therefore fails with
    // "Permission denied".
    QFile(path("not a program.sh")).setPermissions(QFileDevice::ReadOwner);
    CatalogueWriter(dir.path())
        .category(QStringLiteral("c1"), QStringLiteral("Tools"))
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Broken exec"),
                 {makeDir(QStringLiteral("one")), exec(QStringLiteral("not a program.sh"))})
        .program(QStringLiteral("p2"), QStringLiteral("c1"), QStringLiteral("After"),
                 {makeDir(QStringLiteral("after"))});

    // --report takes a path relative to the working folder. The test never creates "out", so the
    // run must create it, and the HTML goes beside the JSON as out/text.html.
    const Finished text = run({"install", "--all", "--report", "out/text.json"});
    EXPECT_EQ(text.exitCode, 1) << show(text);
    // The command text quotes the path because it contains spaces. The reason after the colon
    // names it unquoted.
    EXPECT_TRUE(text.lines().contains(
        "failed    Tools / Broken exec / 2 exec \"not a program.sh\": cannot start not a "
        "program.sh: Permission denied"))
        << show(text);
    EXPECT_TRUE(text.lines().contains("executed  Tools / After")) << show(text);
    EXPECT_TRUE(QFileInfo(path("after")).isDir());

    const QJsonObject report = readJson(path("out/text.json"));
    EXPECT_EQ(report["outcome"].toString(), "completed") << show(text);
    EXPECT_TRUE(report["error"].isNull());
    const QJsonObject failed = report["categories"][0]["programs"][0]["commands"][1].toObject();
    EXPECT_EQ(failed["state"].toString(), "failed");
    EXPECT_EQ(failed["failure"].toString(), "Could not start not a program.sh: Permission denied");
    EXPECT_EQ(failed["failureKind"].toString(), "FailureFileOperation");
    // The program whose command could not start must not be left in the executing state.
    EXPECT_NE(report["categories"][0]["programs"][0]["state"].toString(), "executing");
    EXPECT_EQ(report["categories"][0]["programs"][1]["state"].toString(), "executed");
    EXPECT_TRUE(readText(path("out/text.html"))
                    .contains("Could not start not a program.sh: Permission denied"));

    // The folder is removed so that the --json run has to make it again. That proves the run went
    // on past the failure.
    QDir(path("after")).removeRecursively();
    const Finished json = run({"install", "--all", "--json"});
    EXPECT_EQ(json.exitCode, 1) << show(json);
    QList<QJsonObject> reasons;
    for (const QJsonObject& event : json.objects()) {
        if (event["node"] == "command" && event["state"] == "failed") {
            reasons << event["reason"].toObject();
        }
    }
    // In --json, the failure reason comes as structured fields rather than a sentence.
    EXPECT_EQ(reasons, (QList<QJsonObject>{{{"failure", "fileOperation"},
                                            {"operation", "start"},
                                            {"path", "not a program.sh"},
                                            {"reason", "Permission denied"}}}))
        << show(json);
    EXPECT_TRUE(QFileInfo(path("after")).isDir());
}

TEST_F(VantrelCliReportTest, aRunThatCouldNotStartLeavesAReportSayingWhy) {
    write(QStringLiteral("bad.vts"), "makedir -p from-script\ncopy -s x\n");
    CatalogueWriter(dir.path())
        .category(QStringLiteral("c1"), QStringLiteral("Tools"))
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Fine"),
                 {makeDir(QStringLiteral("one"))})
        .scriptProgram(QStringLiteral("p2"), QStringLiteral("c1"), QStringLiteral("Bad script"),
                       QStringLiteral("bad.vts"));

    // Selecting only the bad script program stops the run before any command. The exit status is 3
    // and nothing goes to stdout, yet a JSON and an HTML report (two files) are still written.
    const Finished notStarted = run({"install", "--program", "Bad script"});
    EXPECT_EQ(notStarted.exitCode, 3) << show(notStarted);
    EXPECT_TRUE(notStarted.out.isEmpty()) << show(notStarted);
    ASSERT_EQ(reports().size(), 2) << show(notStarted);
    const QJsonObject notStartedReport = readJson(jsonReport());
    EXPECT_EQ(notStartedReport["outcome"].toString(), "notStarted");
    EXPECT_TRUE(notStartedReport["error"].toString().contains("bad.vts"));
    EXPECT_TRUE(notStartedReport["error"].toString().contains("line 2"));
    EXPECT_EQ(notStartedReport["categories"].toArray().size(), 0);
    EXPECT_TRUE(notStarted.err.contains("report: ")) << show(notStarted);

    // A dry run writes none.
    QDir(path("reports")).removeRecursively();
    // The reports folder was removed just before. Its absence after a successful dry run shows
    // that a dry run writes no report.
    const Finished dry = run({"install", "--program", "Fine", "--dry-run"});
    EXPECT_EQ(dry.exitCode, 0) << show(dry);
    EXPECT_FALSE(QFileInfo::exists(path("reports")));
}

TEST_F(VantrelCliReportTest, withoutACatalogueTheRunThatCouldNotStartIsReported) {
    // No catalogue was written, so the run cannot start. The report's error names the missing
    // database file, and no "data" folder is created.
    const Finished f = run({"install", "--all"});
    EXPECT_EQ(f.exitCode, 3) << show(f);
    ASSERT_EQ(reports().size(), 2) << show(f);
    const QJsonObject report = readJson(jsonReport());
    EXPECT_EQ(report["outcome"].toString(), "notStarted");
    EXPECT_TRUE(report["error"].toString().contains("vantrel_db.sqlite"));
    EXPECT_FALSE(QFileInfo::exists(path("data")));
}

// As root every write succeeds: the run is made by an unprivileged user who owns the working
// folder but may not write into its reports folder.
TEST_F(VantrelCliReportTest, anUnwritableReportsFolderWarnsAndKeepsTheExitStatus) {
    // Without root the case fails here rather than being skipped.
    ASSERT_EQ(::geteuid(), 0u) << "this case needs root, to run its child as another user";
    const QString failing = script(QStringLiteral("fail"), "echo broken\nexit 3\n");
    CatalogueWriter(dir.path())
        .category(QStringLiteral("c1"), QStringLiteral("Tools"))
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Fine"),
                 {makeDir(QStringLiteral("made"))})
        .program(QStringLiteral("p2"), QStringLiteral("c1"), QStringLiteral("Failing"),
                 {exec(failing)});
    // The reports folder is created first so that it is included in the chown -R below.
    QDir().mkpath(path("reports"));
    QProcess chown;
    // Uid and gid 65534 are given ownership of the whole tree, so that user can write everywhere
    // in the working folder.
    chown.start("chown", {"-R", "65534:65534", dir.path()});
    ASSERT_TRUE(chown.waitForFinished());
    ASSERT_EQ(chown.exitCode(), 0);
    QProcess lock;
    // The reports folder is then handed back to root with mode 755. Uid 65534 can list it but
    // cannot create files in it.
    lock.start("chown", {"0:0", path("reports")});
    ASSERT_TRUE(lock.waitForFinished());
    ASSERT_TRUE(QFile::setPermissions(
        path("reports"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                             QFileDevice::ReadOther | QFileDevice::ExeOther));
    // setpriv switches the real and effective ids to 65534, drops the supplementary groups and
    // resets the environment before starting vantrel-cli.
    const QStringList asNobody{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                               "--reset-env"};
    struct Case {
        QStringList args;
        int exitCode;
    };
    // The exit codes are those the runs would have without the report problem: 0 for a program
    // that succeeds and 1 when the failing program is included. So failing to write the report
    // only warns and does not change the status.
    for (const Case& c : {Case{{"install", "--program", "Fine"}, 0}, Case{{"install", "--all"}, 1},
                          Case{{"install", "--all", "--json"}, 1}}) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Finished f = run(c.args, asNobody);
        EXPECT_EQ(f.exitCode, c.exitCode) << show(f);
        EXPECT_TRUE(f.err.contains("warning: the installation report could not be written"))
            << show(f);
        EXPECT_TRUE(f.err.contains("Permission denied")) << show(f);
        // Since no report was written, none is named on stdout.
        EXPECT_FALSE(f.out.contains("Report: ")) << show(f);
        EXPECT_TRUE(reports().isEmpty());
    }
    // The folder made by the "Fine" program shows that the runs did their work despite the
    // unwritable reports folder.
    EXPECT_TRUE(QFileInfo(path("made")).isDir());
}

#endif

}  // namespace
}  // namespace vantrel::test
