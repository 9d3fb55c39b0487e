// A run's report: the JSON read back field by field, the HTML read back for its facts, the
// naming of report files and what happens when they cannot be written.

#include "features/installation/domain/report/run_report_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#include "core/version/version.h"
#include "features/installation/domain/failures/failure_unexpected_exit_code.h"
#include "support/install_run_helpers.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file; the emptiness
// checks rely on that.
QByteArray readReportFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A parse failure is a non-fatal expectation and an empty object is still returned, so the later
// field checks fail as well instead of crashing.
QJsonObject readJson(const QString& path) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(readReportFile(path), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

// An exec at position 0 with two arguments, one of which holds a space, so the command text has to
// quote it.
CommandExecute reportedExecOf(const QString& path,
                              std::optional<ExitCode> expected = std::nullopt) {
    return CommandExecute("id", "p", 0, FileSystemEntity::file(path), expected,
                          {QStringLiteral("/quiet"), QStringLiteral("a b")});
}

/// Tools & <Co> / Setup "x": an exec that asked for a restart, one that failed with output and
/// so ended its program, a makedir not run after it.
FeedTree sampleTree() {
    // The names hold &, <, > and double quotes so that HTML escaping can be checked against them.
    FeedTree tree = makeTree({{"Tools & <Co>", {{"Setup \"x\"", {}}}}});
    InteractableProgram& program = *tree.first()->programs.first();
    auto done = std::make_shared<InteractableCommand>(reportedExecOf("install/setup.exe", 3010));
    done->executionState = ExecutionState::executed;
    done->restartNeeded = true;
    done->output = QStringLiteral("installed\n");
    done->durationMs = 1200;
    auto failed = std::make_shared<InteractableCommand>(reportedExecOf("install/fix.cmd"));
    failed->executionState = ExecutionState::failed;
    // Returned 3 where 0 was expected, which is how the failure text reads later.
    failed->failure = std::make_shared<FailureUnexpectedExitCode>(3, 0);
    failed->output = QStringLiteral("<b>boom</b> & \"more\"\nlast line\n");
    failed->durationMs = 35;
    // This makedir is marked notRun and gets no failure object; the report still gives it one.
    auto never = std::make_shared<InteractableCommand>(
        CommandMakeDir("id", "p", 2, FileSystemEntity::directory("install/new")));
    never->executionState = ExecutionState::notRun;
    program.commands = {done, failed, never};
    program.executionState = ExecutionState::failed;
    tree.first()->executionState = ExecutionState::failed;
    return tree;
}

// The start time has 123 ms and sets the file stem; the end is 1500 ms later.
RunReport sampleReport(RunOutcome outcome, FeedTree tree, const QString& error = {}) {
    RunReport report = RunReport::here();
    report.startedAt = QDateTime(QDate(2026, 12, 17), QTime(4, 39, 38, 123), Qt::UTC);
    report.endedAt = report.startedAt.addMSecs(1500);
    report.outcome = outcome;
    report.errorText = error;
    report.tree = std::move(tree);
    return report;
}

class RunReportWriterTest : public ::testing::Test {
protected:
    // The default folder is "reports" inside the temporary folder. With RunReportTexts::plain()
    // the page holds text keys such as report.restartNeeded, as the checks below expect.
    [[nodiscard]] WriteRunReportUsecase writer(const QString& explicitPath = {}) const {
        return WriteRunReportUsecase(dir.filePath("reports"), explicitPath,
                                     RunReportTexts::plain());
    }
    // Each test gets a new temporary folder, which is removed along with the fixture.
    QTemporaryDir dir;
};

TEST_F(RunReportWriterTest, aRunWithAFailureIsToldFieldByField) {
    const RunReport report = sampleReport(RunOutcome::completed, sampleTree());
    const RunReportFiles files = writer().call(report);

    ASSERT_TRUE(files.written()) << files.error.toStdString();
    // The stem is the UTC start as date, T, then hours, minutes, seconds and milliseconds, then Z;
    // the JSON and HTML files share it.
    EXPECT_EQ(files.jsonPath, dir.filePath("reports/20261217T043938123Z.json"));
    EXPECT_EQ(files.htmlPath, dir.filePath("reports/20261217T043938123Z.html"));
    const QJsonObject json = readJson(files.jsonPath);
    EXPECT_EQ(json["startedAt"].toString(), "2026-12-17T04:39:38.123Z");
    // The end is start plus 1500 ms, so 38.123 s becomes 39.623 s.
    EXPECT_EQ(json["endedAt"].toString(), "2026-12-17T04:39:39.623Z");
    EXPECT_EQ(json["durationMs"].toInt(), 1500);
    EXPECT_EQ(json["machine"].toString(), QSysInfo::machineHostName());
    EXPECT_EQ(json["user"].toString(), report.user);
    EXPECT_EQ(json["vantrelVersion"].toString(), vantrelVersion());
    EXPECT_FALSE(vantrelVersion().isEmpty());
    EXPECT_EQ(json["outcome"].toString(), "completed");
    EXPECT_TRUE(json["error"].isNull());
    // The run needs a restart because one of its commands asked for one.
    EXPECT_TRUE(json["restartNeeded"].toBool());
    // Of the 3 commands, one executed, one failed and one did not run. The program counts among
    // the failed programs because its state is failed.
    EXPECT_EQ(json["totals"].toObject(), (QJsonObject{{"categories", 1},
                                                      {"programs", 1},
                                                      {"commands", 3},
                                                      {"executed", 1},
                                                      {"failed", 1},
                                                      {"ignored", 0},
                                                      {"aborted", 0},
                                                      {"notRun", 1},
                                                      {"notReached", 0},
                                                      {"restartNeeded", 1},
                                                      {"programsDone", 0},
                                                      {"programsWithWarnings", 0},
                                                      {"programsFailed", 1},
                                                      {"programsNotRun", 0}}));
    const QJsonObject category = json["categories"].toArray().at(0).toObject();
    EXPECT_EQ(category["name"].toString(), "Tools & <Co>");
    EXPECT_EQ(category["state"].toString(), "failed");
    // 1235 = 1200 + 35; the command that never ran has no duration and adds nothing.
    EXPECT_EQ(category["durationMs"].toInt(), 1235);
    const QJsonObject program = category["programs"].toArray().at(0).toObject();
    EXPECT_EQ(program["name"].toString(), "Setup \"x\"");
    EXPECT_EQ(program["state"].toString(), "failed");
    EXPECT_EQ(program["warnings"].toInt(), 0);
    EXPECT_EQ(program["durationMs"].toInt(), 1235);
    const QJsonArray commands = program["commands"].toArray();
    ASSERT_EQ(commands.size(), 3);
    const QJsonObject done = commands.at(0).toObject();
    // Positions are one-based here: the command built with position 0 reports 1.
    EXPECT_EQ(done["position"].toInt(), 1);
    EXPECT_EQ(done["kind"].toString(), "exec");
    // The command text is the kind, the path and then the arguments; "a b" is quoted because of
    // its space, while /quiet is left as it is.
    EXPECT_EQ(done["command"].toString(), "exec install/setup.exe /quiet \"a b\"");
    EXPECT_EQ(done["expectedExitCode"].toInt(), 3010);
    EXPECT_EQ(done["state"].toString(), "executed");
    EXPECT_EQ(done["durationMs"].toInt(), 1200);
    EXPECT_TRUE(done["failure"].isNull());
    EXPECT_EQ(done["output"].toString(), "installed\n");
    EXPECT_TRUE(done["restartNeeded"].toBool());
    const QJsonObject failed = commands.at(1).toObject();
    EXPECT_EQ(failed["state"].toString(), "failed");
    EXPECT_EQ(failed["failure"].toString(), "FailureUnexpectedExitCode(returned: 3, expected: 0)");
    // With plain texts the failure kind reads the same as the failure text.
    EXPECT_EQ(failed["failureKind"].toString(), failed["failure"].toString());
    EXPECT_EQ(failed["output"].toString(), "<b>boom</b> & \"more\"\nlast line\n");
    EXPECT_FALSE(failed["restartNeeded"].toBool());
    // The default of true makes this fail when the key is missing, so a failed command must carry
    // ignored=false explicitly.
    EXPECT_FALSE(failed["ignored"].toBool(true));
    const QJsonObject never = commands.at(2).toObject();
    EXPECT_EQ(never["state"].toString(), "notRun");
    // The failure of a command that did not run is the earlier-command key, although no failure
    // object was set on it.
    EXPECT_EQ(never["failure"].toString(), "installFailure.earlierCommandFailed");
    // A command that did not run has no ignored key and a null duration, and a makedir has no
    // expected exit code key.
    EXPECT_FALSE(never.contains("ignored"));
    EXPECT_TRUE(never["durationMs"].isNull());
    EXPECT_FALSE(never.contains("expectedExitCode"));

    const QString html = QString::fromUtf8(readReportFile(files.htmlPath));
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    // &, <, > and " are escaped in both the names and the output.
    EXPECT_TRUE(html.contains("Tools &amp; &lt;Co&gt;"));
    EXPECT_TRUE(html.contains("Setup &quot;x&quot;"));
    EXPECT_TRUE(html.contains("&lt;b&gt;boom&lt;/b&gt; &amp; &quot;more&quot;\nlast line"));
    EXPECT_FALSE(html.contains("<b>boom"));
    EXPECT_FALSE(html.contains("<Co>"));
    EXPECT_TRUE(html.contains("FailureUnexpectedExitCode(returned: 3, expected: 0)"));
    EXPECT_TRUE(html.contains("report.restartNeeded"));
    EXPECT_TRUE(html.contains("2026-12-17T04:39:38.123Z"));
    // The host name is escaped the same way before the comparison.
    EXPECT_TRUE(html.contains(QSysInfo::machineHostName().toHtmlEscaped()));
    EXPECT_TRUE(html.contains("report.outcomeFailures"));
    // Self-contained: nothing is loaded from elsewhere.
    EXPECT_FALSE(html.contains("src="));
    EXPECT_FALSE(html.contains("<link"));
}

TEST_F(RunReportWriterTest, anAllowedFailureIsAWarningOfAProgramThatIsDone) {
    FeedTree tree = makeTree({{"Tools", {{"Editor", {"old", "new"}}, {"Driver", {"d1", "d2"}}}}});
    InteractableProgram& editor = *tree.first()->programs.at(0);
    // Allowing "old" to fail and executing "new" leaves the program executed despite the failure.
    editor.commands.at(0)->command = editor.commands.at(0)->command.withContinuesOnFailure(true);
    editor.commands.at(0)->executionState = ExecutionState::failed;
    editor.commands.at(0)->failure = std::make_shared<FailureUnexpectedExitCode>(2, 0);
    editor.commands.at(1)->executionState = ExecutionState::executed;
    editor.executionState = ExecutionState::executed;
    // An abort came before the second program.
    tree.first()->executionState = ExecutionState::aborted;

    const RunReportFiles files = writer().call(sampleReport(RunOutcome::aborted, tree));

    ASSERT_TRUE(files.written()) << files.error.toStdString();
    const QJsonObject json = readJson(files.jsonPath);
    const QJsonObject totals = json["totals"].toObject();
    // The allowed failure counts both as failed and as ignored. The two Driver commands left idle
    // by the abort are the 2 not reached, and Driver is the program not run.
    EXPECT_EQ(totals["failed"].toInt(), 1);
    EXPECT_EQ(totals["ignored"].toInt(), 1);
    EXPECT_EQ(totals["notReached"].toInt(), 2);
    EXPECT_EQ(totals["programsDone"].toInt(), 1);
    EXPECT_EQ(totals["programsWithWarnings"].toInt(), 1);
    EXPECT_EQ(totals["programsNotRun"].toInt(), 1);
    const QJsonObject program = json["categories"][0]["programs"][0].toObject();
    EXPECT_EQ(program["state"].toString(), "executed");
    EXPECT_EQ(program["warnings"].toInt(), 1);
    EXPECT_TRUE(program["commands"][0]["ignored"].toBool());
    // The JSON keeps the raw idle state, while the page shows these commands with the
    // report.notReached label.
    EXPECT_EQ(json["categories"][0]["programs"][1]["commands"][0]["state"].toString(), "idle");

    const QString html = QString::fromUtf8(readReportFile(files.htmlPath));
    // On the page a done program with warnings gets the warning class, and the allowed failure
    // gets the ignored class.
    EXPECT_TRUE(html.contains("<span class=\"warning\">executionState.executedWithWarnings"));
    EXPECT_TRUE(html.contains("<span class=\"ignored\">executionState.failedIgnored"));
    EXPECT_TRUE(html.contains("<span class=\"idle\">report.notReached"));
}

TEST_F(RunReportWriterTest, everyWayARunEndsIsTold) {
    struct Case {
        const char* name;
        RunOutcome outcome;
        FeedTree tree;
        QString error;
        const char* outcomeName;
        const char* banner;
    };
    // p1 finished and p2 was never reached before the category was aborted.
    FeedTree aborted = makeTree({{"A", {{"p1", {"c1"}}, {"p2", {"c2"}}}}});
    aborted.first()->executionState = ExecutionState::aborted;
    aborted.first()->programs.at(0)->executionState = ExecutionState::executed;
    aborted.first()->programs.at(0)->commands.first()->executionState = ExecutionState::executed;
    // Only the command is marked failed; the program and category keep their states as made.
    FeedTree stopped = makeTree({{"A", {{"p1", {"c1"}}}}});
    stopped.first()->programs.first()->commands.first()->executionState = ExecutionState::failed;
    const Case cases[] = {
        {"aborted", RunOutcome::aborted, aborted, {}, "aborted", "report.outcomeAborted"},
        {"error", RunOutcome::error, stopped, "Cannot start \"<x>\": denied", "error",
         "report.outcomeError"},
        {"not started",
         RunOutcome::notStarted,
         {},
         "bad.vts line 2: <unknown option>",
         "notStarted",
         "report.outcomeNotStarted"},
    };
    // Each case writes to its own numbered explicit path (case1.json, case2.json, ...), because
    // all cases share one start time.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunReportFiles files = writer(dir.filePath(QString("case%1.json").arg(++n)))
                                         .call(sampleReport(c.outcome, c.tree, c.error));
        ASSERT_TRUE(files.written()) << files.error.toStdString();
        const QJsonObject json = readJson(files.jsonPath);
        EXPECT_EQ(json["outcome"].toString(), c.outcomeName);
        if (c.error.isEmpty()) {
            EXPECT_TRUE(json["error"].isNull());
        } else {
            EXPECT_EQ(json["error"].toString(), c.error);
        }
        // The counts are checked against RunTotals::of on the same tree rather than against fixed
        // numbers.
        const RunTotals totals = RunTotals::of(c.tree);
        EXPECT_EQ(json["totals"].toObject()["commands"].toInt(), totals.commands);
        EXPECT_EQ(json["totals"].toObject()["notRun"].toInt(), totals.notRun);
        EXPECT_EQ(json["totals"].toObject()["notReached"].toInt(), totals.notReached);
        EXPECT_EQ(json["categories"].toArray().size(), c.tree.size());
        const QString html = QString::fromUtf8(readReportFile(files.htmlPath));
        EXPECT_TRUE(html.contains(c.banner));
        if (!c.error.isEmpty()) {
            // The error is shown HTML-escaped, so "<x>" appears as &lt;x&gt;.
            EXPECT_TRUE(html.contains(c.error.toHtmlEscaped()));
        }
    }
}

TEST_F(RunReportWriterTest, aTakenNameGetsANumberAndNothingIsReplaced) {
    const RunReport report = sampleReport(RunOutcome::completed, sampleTree());
    const QString stem = dir.filePath("reports/20261217T043938123Z");
    // The same report has the same start time, so the second call finds the stem taken and gets
    // -2.
    const RunReportFiles first = writer().call(report);
    const RunReportFiles second = writer().call(report);
    // An HTML file of the next name alone also takes it.
    ASSERT_TRUE(QFile(stem + "-3.html").open(QIODevice::WriteOnly));
    const RunReportFiles fourth = writer().call(report);

    EXPECT_EQ(first.jsonPath, stem + ".json");
    EXPECT_EQ(second.jsonPath, stem + "-2.json");
    EXPECT_EQ(second.htmlPath, stem + "-2.html");
    // Numbering goes: no suffix, then -2, then -3 skipped for the stray HTML file, then -4.
    EXPECT_EQ(fourth.jsonPath, stem + "-4.json");
    EXPECT_TRUE(readReportFile(stem + "-3.html").isEmpty());
    for (const RunReportFiles& files : {first, second, fourth}) {
        EXPECT_EQ(readJson(files.jsonPath)["outcome"].toString(), "completed");
        EXPECT_FALSE(readReportFile(files.htmlPath).isEmpty());
    }
}

TEST_F(RunReportWriterTest, aNamedFileIsWrittenWithTheHtmlBesideIt) {
    const QString path = dir.filePath("my reports/last run.json");
    QDir().mkpath(dir.filePath("my reports"));
    QFile old(path);
    // The named path already holds "old"; unlike names in the default folder it is not renumbered,
    // and the report takes its place.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    const RunReportFiles files =
        writer(path).call(sampleReport(RunOutcome::completed, sampleTree()));

    ASSERT_TRUE(files.written()) << files.error.toStdString();
    EXPECT_EQ(files.jsonPath, path);
    // The HTML path is the same folder and name with .json replaced by .html; spaces in the path
    // are kept.
    EXPECT_EQ(files.htmlPath, dir.filePath("my reports/last run.html"));
    EXPECT_EQ(readJson(path)["outcome"].toString(), "completed");
    // The extension is matched regardless of case, and a path without one gets .html appended.
    EXPECT_EQ(WriteRunReportUsecase::htmlPathFor("r/x.JSON"), "r/x.html");
    EXPECT_EQ(WriteRunReportUsecase::htmlPathFor("r/x"), "r/x.html");
    // With an explicit path the default folder is never created.
    EXPECT_FALSE(QDir(dir.path()).exists("reports"));
}

TEST_F(RunReportWriterTest, aReportThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    // "reports" is a file, so no report can go into it.
    QFile blocker(dir.filePath("reports"));
    // An empty file takes the folder's name.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const RunReportFiles inFolder =
        writer().call(sampleReport(RunOutcome::completed, sampleTree()));
    // The system's reason is told.
    const QString notAFolder =
        QString::fromStdString(std::make_error_code(std::errc::not_a_directory).message());
    EXPECT_FALSE(inFolder.written());
    EXPECT_TRUE(inFolder.error.contains("reports")) << inFolder.error.toStdString();
    EXPECT_TRUE(inFolder.error.contains(notAFolder)) << inFolder.error.toStdString();

    // Making reports/sub fails for the same reason; the error names that folder with native
    // separators.
    const RunReportFiles named = writer(dir.filePath("reports/sub/x.json"))
                                     .call(sampleReport(RunOutcome::completed, sampleTree()));
    EXPECT_FALSE(named.written());
    EXPECT_TRUE(named.error.contains(QDir::toNativeSeparators(dir.filePath("reports/sub"))))
        << named.error.toStdString();
    EXPECT_TRUE(named.error.contains(notAFolder)) << named.error.toStdString();
    // Only the blocking file is left: no folder, report or temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"reports"});
}

#ifndef _WIN32
// A write the system cuts short part of the way (here by a file size limit) is told with the
// system's reason, and its temporary file goes.
TEST_F(RunReportWriterTest, aWriteCutShortSaysTheSystemsReasonAndLeavesNoFile) {
    const RunReport report = sampleReport(RunOutcome::completed, sampleTree());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("named")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("reports")));
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the
    // process. Nothing else is written to a file while the limit holds.
    struct sigaction ignore {};
    struct sigaction old {};
    ignore.sa_handler = SIG_IGN;
    // The old SIGXFSZ action is saved so that it can be put back after the writes.
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &old), 0);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct Limit {
        rlim_t bytes;
        const char* what;
    };
    // Sizes are taken before any limit. The HTML must exceed the JSON by more than 100 bytes, so
    // that a limit of the JSON size plus 50 lets the JSON through whole and still cuts the HTML.
    const qsizetype jsonSize = runReportJson(report, RunReportTexts::plain()).size();
    const qsizetype htmlSize = runReportHtml(report, RunReportTexts::plain()).size();
    ASSERT_LT(jsonSize + 100, htmlSize);
    std::vector<std::pair<const char*, RunReportFiles>> results;
    // The JSON cut short; then the JSON whole and the HTML cut short.
    for (const Limit limit : {Limit{100, "json"}, Limit{rlim_t(jsonSize + 50), "html"}}) {
        rlimit small = saved;
        // Only the soft limit is lowered, so it can be put back without privilege.
        small.rlim_cur = limit.bytes;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        results.emplace_back(limit.what, writer(dir.filePath("named/r.json")).call(report));
        results.emplace_back(limit.what, writer().call(report));
        ::setrlimit(RLIMIT_FSIZE, &saved);
    }
    ::sigaction(SIGXFSZ, &old, nullptr);

    // Each error must hold the system's EFBIG message and name the failed file through its ".json:
    // " or ".html: " ending.
    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const auto& [what, files] : results) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(files.written());
        EXPECT_TRUE(files.error.contains(tooLarge)) << files.error.toStdString();
        EXPECT_TRUE(files.error.contains(QStringLiteral(".") + what + QStringLiteral(": ")))
            << files.error.toStdString();
        // The reason must be the system's real one, not a generic unknown error.
        EXPECT_FALSE(files.error.contains("Unknown error")) << files.error.toStdString();
    }
    // Temporary files match *.tmp; QDir::Hidden makes names starting with a dot count too.
    const QStringList hidden{"*.tmp"};
    const auto filters = QDir::Files | QDir::Hidden;
    EXPECT_TRUE(QDir(dir.filePath("named")).entryList(hidden, filters).isEmpty());
    EXPECT_TRUE(QDir(dir.filePath("reports")).entryList(hidden, filters).isEmpty());
    // A JSON file written whole stays; a name reserved for a JSON that failed goes, so the
    // next report takes it.
    EXPECT_EQ(QDir(dir.filePath("named")).entryList(filters), QStringList{"r.json"});
    EXPECT_EQ(QDir(dir.filePath("reports")).entryList(filters),
              QStringList{"20261217T043938123Z.json"});
}
#endif

}  // namespace
