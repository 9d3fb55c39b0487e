// What a report shows of text from outside and of the run's facts: no control character
// reaches the HTML page raw (the JSON keeps the text exactly), a command ended by its time
// limit never shows less than the limit, and the user is the account the run ran as.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include "features/installation/domain/failures/failure_file_operation.h"
#include "features/installation/domain/failures/failure_timed_out.h"
#include "features/installation/domain/report/run_report_writer.h"
#include "support/install_run_helpers.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// A single ESC character (0x1B), which starts terminal escape sequences; it is put in front of
// names and output so that the page has to escape it.
const QString kEsc = QString(QChar(0x1B));

/// A tree whose names, paths, arguments, failure reason and output all hold control
/// characters; its one command failed.
FeedTree hostileTree() {
    // One category whose name mixes ESC, CR and BEL, holding one program whose name has a line
    // feed and the C1 character 0x9B; the program's empty list gives it no commands until the one
    // set below.
    FeedTree tree =
        makeTree({{kEsc + "[31mTools\r\x07", {{"Set\nup" + QString(QChar(0x9B)) + "2J", {}}}}});
    // The tree holds shared nodes, so editing through this reference changes the tree that is
    // returned.
    InteractableProgram& program = *tree.first()->programs.first();
    // The path carries an ESC ] ... BEL sequence and the arguments carry a CR and DEL (0x7F); each
    // must come out escaped in the command line the page shows.
    auto failed = std::make_shared<InteractableCommand>(
        CommandExecute("id", "p", 0, FileSystemEntity::file("bin/\x1b]0;title\x07setup"),
                       std::nullopt, {QStringLiteral("--name=a\rb"), QStringLiteral("\x7f")}));
    failed->executionState = ExecutionState::failed;
    // The failure's path and reason hold control characters too; the texts.failure set in the test
    // builds the shown reason from both of them.
    failed->failure = std::make_shared<FailureFileOperation>(
        FileOperation::write, QStringLiteral("out/\x1b[2K"), QStringLiteral("denied\r\n"));
    // Output mixes escape sequences, CRLF line ends and a tab; the page is expected to turn each
    // CRLF into a plain line feed and keep the tab.
    failed->output = kEsc + "[1A" + kEsc + "[2Kexecuted  Tools / fake\r\nline\ttwo\r\nend";
    // The NUL is appended as a QChar because in a C string literal it would end the string; it and
    // the lone trailing CR end no line, so both must appear escaped.
    failed->output.append(QChar(0)).append(QStringLiteral("tail\r"));
    failed->durationMs = 12;
    program.commands = {failed};
    // Failed is set at command, program and category level, so every level of the tree shows a
    // failure.
    program.executionState = ExecutionState::failed;
    tree.first()->executionState = ExecutionState::failed;
    return tree;
}

// A fixed start and a 20 ms length keep the output independent of the clock; RunReport::here()
// supplies the machine and user fields.
RunReport reportOf(FeedTree tree) {
    RunReport report = RunReport::here();
    report.startedAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    report.endedAt = report.startedAt.addMSecs(20);
    report.tree = std::move(tree);
    return report;
}

TEST(RunReportShownTextTest, theHtmlPageHoldsNoRawControlCharacterAndTheJsonKeepsTheText) {
    RunReport report = reportOf(hostileTree());
    report.outcome = RunOutcome::error;
    report.errorText = QStringLiteral("cannot start \x1b[8m hidden");
    report.machine = QStringLiteral("host\x1b");
    RunReportTexts texts = RunReportTexts::plain();
    // As the page's texts tell it: the path and the system's reason.
    texts.failure = [](const InstallFailure& failure) {
        const auto& operation = dynamic_cast<const FailureFileOperation&>(failure);
        return "cannot write " + operation.path() + ": " + operation.reason();
    };

    // runReportHtml returns UTF-8 bytes, which are checked before any decoding.
    const QByteArray html = runReportHtml(report, texts);
    // Only printable ASCII, line feed, tab and bytes above 0x7F (parts of multi-byte UTF-8) may
    // appear; a failure prints 40 bytes around the bad one.
    for (qsizetype i = 0; i < html.size(); ++i) {
        const auto byte = static_cast<unsigned char>(html[i]);
        ASSERT_TRUE((byte >= 0x20 && byte != 0x7F) || byte == '\n' || byte == '\t')
            << "byte " << int(byte) << " at " << i << ": " << html.mid(i - 20, 40).toStdString();
    }
    const QString page = QString::fromUtf8(html);
    // The byte check cannot see C1 characters, because UTF-8 encodes U+0080 to U+009F as two bytes
    // that are both at or above 0x80; decoding the page exposes them.
    for (const QChar c : page) EXPECT_FALSE(c.unicode() >= 0x80 && c.unicode() <= 0x9F);
    // Escapes take the form \xNN with two lowercase hex digits: CR becomes \x0d and BEL \x07. The
    // backslashes are doubled only for the C++ literal.
    EXPECT_TRUE(page.contains("\\x1b[31mTools\\x0d\\x07")) << page.toStdString();
    EXPECT_TRUE(page.contains("Set\\x0aup\\x9b2J"));
    // The command line is the path followed by each argument, separated by spaces; DEL shows as
    // \x7f.
    EXPECT_TRUE(page.contains("bin/\\x1b]0;title\\x07setup --name=a\\x0db \\x7f"));
    EXPECT_TRUE(page.contains("cannot write out/\\x1b[2K: denied\\x0d\\x0a"));
    EXPECT_TRUE(page.contains("cannot start \\x1b[8m hidden"));
    EXPECT_TRUE(page.contains("host\\x1b"));
    // The output keeps its lines and tabs; a CR that ends a line with its line feed goes.
    EXPECT_TRUE(page.contains(
        "<pre>\\x1b[1A\\x1b[2Kexecuted  Tools / fake\nline\ttwo\nend\\x00tail\\x0d</pre>"))
        << page.toStdString();

    // The JSON keeps control characters as escaped text, so the name, output and error read back
    // exactly equal to what went in.
    const QJsonObject json = QJsonDocument::fromJson(runReportJson(report, texts)).object();
    const QJsonObject category = json["categories"][0].toObject();
    EXPECT_EQ(category["name"].toString(), kEsc + "[31mTools\r\x07");
    const QJsonObject command = category["programs"][0]["commands"][0].toObject();
    // The comparison is against the tree's own string, which still holds the NUL and the lone CR.
    EXPECT_EQ(command["output"].toString(), report.tree[0]->programs[0]->commands[0]->output);
    EXPECT_EQ(json["error"].toString(), report.errorText);
}

TEST(RunReportShownTextTest, aCommandEndedByItsTimeLimitShowsAtLeastTheLimit) {
    struct Case {
        const char* name;
        bool timedOut;
        qint64 measuredMs;
        qint64 shownMs;
    };
    // With a 1 s limit, a timeout measured at 996 ms shows 1000 and one measured at 1350 ms shows
    // 1350. Any other failure keeps its measure of 996.
    const Case cases[] = {
        {"measured a little short of the limit", true, 996, 1000},
        {"measured past the limit", true, 1350, 1350},
        {"another failure keeps its measure", false, 996, 996},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeedTree tree = makeTree({{"Tools", {{"Setup", {"first"}}}}});
        InteractableProgram& program = *tree.first()->programs.first();
        // The last constructor argument is the command's time limit of one second; FailureTimedOut
        // carries the same second.
        auto limited = std::make_shared<InteractableCommand>(
            CommandExecute("id", "p", 1, FileSystemEntity::file("slow.sh"), std::nullopt, {},
                           std::chrono::seconds(1)));
        limited->executionState = ExecutionState::failed;
        if (c.timedOut) {
            limited->failure = std::make_shared<FailureTimedOut>(std::chrono::seconds(1));
        } else {
            limited->failure = std::make_shared<FailureFileOperation>(
                FileOperation::read, QStringLiteral("slow.sh"), QStringLiteral("denied"));
        }
        limited->durationMs = c.measuredMs;
        // A first command that ran in 4 ms makes the program and category sums checkable.
        program.commands.first()->executionState = ExecutionState::executed;
        program.commands.first()->durationMs = 4;
        program.commands.append(limited);

        const RunReport report = reportOf(tree);
        const QJsonObject json =
            QJsonDocument::fromJson(runReportJson(report, RunReportTexts::plain())).object();
        const QJsonObject programJson = json["categories"][0]["programs"][0].toObject();
        EXPECT_EQ(programJson["commands"][1]["durationMs"].toInt(), c.shownMs);
        // Sums add the shown value rather than the measured one: a timeout measured at 996 ms
        // gives 1004, not 1000.
        EXPECT_EQ(programJson["durationMs"].toInt(), c.shownMs + 4);
        EXPECT_EQ(json["categories"][0]["durationMs"].toInt(), c.shownMs + 4);
        const QString html = QString::fromUtf8(runReportHtml(report, RunReportTexts::plain()));
        // The page shows values under 1000 as whole milliseconds and larger ones as seconds with
        // one decimal, for example 1000 as "1.0 s".
        const QString shown = c.shownMs < 1000
                                  ? QString::number(c.shownMs) + " ms"
                                  : QString::number(double(c.shownMs) / 1000.0, 'f', 1) + " s";
        // Matching "</td></tr>" after the value ties it to the cell that closes a table row.
        EXPECT_TRUE(html.contains("<td>" + shown + "</td></tr>")) << html.toStdString();
    }
}

#ifndef _WIN32

/// Sets an environment variable for the life of the object, then puts it back.
class ScopedEnvironment {
public:
    // The constructor records whether the variable was set and its old value, then unsets it, so
    // the code under test sees it missing.
    explicit ScopedEnvironment(const char* name)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qunsetenv(name);
    }
    // The old value is put back only when there was one.
    ~ScopedEnvironment() {
        if (m_had) qputenv(m_name, m_old);
    }
    // Copies are deleted so that two objects can never restore the same variable.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

TEST(RunReportShownTextTest, theUserIsTheAccountNameEvenWithoutUserInTheEnvironment) {
    // The expected name comes from the password database for the effective user id, which USER and
    // LOGNAME do not affect.
    const passwd* account = ::getpwuid(::geteuid());
    ASSERT_NE(account, nullptr);
    const QString name = QString::fromLocal8Bit(account->pw_name);
    ASSERT_FALSE(name.isEmpty());
    {
        // With both USER and LOGNAME unset, here() still has to give the account's name.
        const ScopedEnvironment user("USER");
        const ScopedEnvironment logname("LOGNAME");
        EXPECT_EQ(RunReport::here().user, name);
    }
    {
        const ScopedEnvironment user("USER");
        // USER holding the account's own name must give that same name.
        qputenv("USER", name.toLocal8Bit());
        EXPECT_EQ(RunReport::here().user, name);
    }
}

#endif

}  // namespace
