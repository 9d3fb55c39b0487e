// What vantrel-cli shows of text from outside (no control character reaches the terminal or
// the HTML report raw), and how a report asked for with --report that cannot be written ends
// the run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstring>
#include <system_error>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include "cli/cli_catalogue.h"
#include "cli/cli_folder_test.h"
#include "cli/cli_result.h"

namespace vantrel::test {
namespace {

#ifndef _WIN32

const QString kHostileCategory = QStringLiteral("Tools\x1b[31m\r");

class CliShownTextTest : public CliFolderTest {
protected:
    /// A category whose name holds ESC and CR, with a program whose command fails after
    /// printing what would erase its "failed" line and put a fake one in its place.
    void hostileCatalogue() const {
        const QString liar = script(QStringLiteral("liar"),
                                    "printf 'before\\n\\033[1A\\033[2K'\n"
                                    "printf 'executed  Tools / Setup / 1 exec liar.sh\\r\\n'\n"
                                    "printf 'bell\\007 and csi \\302\\2332J\\tend\\n'\n"
                                    "exit 3\n");
        CatalogueWriter(dir.path())
            .category(QStringLiteral("c1"), kHostileCategory)
            .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Setup"),
                     {exec(liar)});
    }
    /// The files of folder, hidden ones too.
    [[nodiscard]] QStringList filesIn(const QString& folder) const {
        return QDir(path(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

/// Whether bytes hold a control character other than a line feed or a tab (which a program's
/// output keeps), C1 controls included.
bool holdsControl(const QByteArray& bytes) {
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\n' && b != '\t') || b == 0x7F) return true;
    }
    const QString text = QString::fromUtf8(bytes);
    for (const QChar c : text) {
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F) return true;
    }
    return false;
}

TEST_F(CliShownTextTest, programOutputAndNamesNeverReachTheTerminalOrThePageAsControls) {
    hostileCatalogue();

    const Finished text = run({"install", "--all", "--report", "out/run.json"});
    EXPECT_EQ(text.exitCode, 1) << show(text);
    EXPECT_FALSE(holdsControl(text.out)) << show(text);
    EXPECT_FALSE(holdsControl(text.err)) << show(text);
    const QList<QByteArray> lines = text.lines();
    const qsizetype failed = lines.indexOf(
        "failed    Tools\\x1b[31m\\x0d / Setup / 1 exec liar.sh: exit code 3, expected 0");
    ASSERT_GE(failed, 0) << show(text);
    ASSERT_LT(failed + 3, lines.size()) << show(text);
    EXPECT_EQ(lines.at(failed + 1), "    | before");
    EXPECT_EQ(lines.at(failed + 2),
              "    | \\x1b[1A\\x1b[2Kexecuted  Tools / Setup / 1 exec liar.sh");
    EXPECT_EQ(lines.at(failed + 3), "    | bell\\x07 and csi \\x9b2J\tend");
    EXPECT_TRUE(lines.first().startsWith("executing Tools\\x1b[31m\\x0d")) << show(text);

    // The page holds no control character but line feeds and tabs.
    const QByteArray html = read(QStringLiteral("out/run.html"));
    ASSERT_FALSE(html.isEmpty());
    for (const char c : html) {
        const auto b = static_cast<unsigned char>(c);
        ASSERT_TRUE((b >= 0x20 && b != 0x7F) || b == '\n' || b == '\t') << int(b);
    }
    EXPECT_TRUE(html.contains("Tools\\x1b[31m\\x0d"));
    EXPECT_TRUE(html.contains("\\x1b[1A\\x1b[2Kexecuted"));
    // The JSON report keeps the text exactly.
    const QJsonObject report =
        QJsonDocument::fromJson(read(QStringLiteral("out/run.json"))).object();
    EXPECT_EQ(report["categories"][0]["name"].toString(), kHostileCategory);
    EXPECT_TRUE(report["categories"][0]["programs"][0]["commands"][0]["output"].toString().contains(
        QStringLiteral("\x1b[1A\x1b[2Kexecuted  Tools / Setup / 1 exec liar.sh\r\n")));

    // --json is unchanged: JSON escapes the text itself.
    const Finished json = run({"install", "--all", "--json"});
    EXPECT_EQ(json.exitCode, 1) << show(json);
    EXPECT_TRUE(json.out.contains("Tools\\u001b[31m\\r")) << show(json);
    EXPECT_EQ(json.objects().first()["category"].toString(), kHostileCategory);

    // The listing and an error naming what was asked for.
    const Finished list = run({"list"});
    EXPECT_EQ(list.exitCode, 0) << show(list);
    EXPECT_EQ(list.lines().first(), "Tools\\x1b[31m\\x0d") << show(list);
    const Finished unknown = run({"install", "--program", "No\x1b[2Jsuch"});
    EXPECT_EQ(unknown.exitCode, 64) << show(unknown);
    EXPECT_FALSE(holdsControl(unknown.err)) << show(unknown);
    EXPECT_TRUE(unknown.err.contains("No\\x1b[2Jsuch")) << show(unknown);
}

TEST_F(CliShownTextTest, aReportAskedForThatCannotBeWrittenEndsTheRunWithStatus3) {
    const QString failing = script(QStringLiteral("fail"), "exit 3\n");
    CatalogueWriter(dir.path())
        .category(QStringLiteral("c1"), QStringLiteral("Tools"))
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Fine"),
                 {makeDir(QStringLiteral("made"))})
        .program(QStringLiteral("p2"), QStringLiteral("c1"), QStringLiteral("Failing"),
                 {exec(failing)});
    // A regular file where the report's folder would be.
    write(QStringLiteral("blocker"), "not a folder");
    const QString notAFolder =
        QString::fromStdString(std::make_error_code(std::errc::not_a_directory).message());
    for (const QStringList& selection : {QStringList{"--program", "Fine"}, QStringList{"--all"}}) {
        for (const bool json : {false, true}) {
            QStringList args = QStringList{"install"} + selection;
            args << "--report"
                 << "blocker/sub/run.json";
            if (json) args << "--json";
            SCOPED_TRACE(args.join(' ').toStdString());
            QDir(path("made")).removeRecursively();
            const Finished f = run(args);
            EXPECT_EQ(f.exitCode, 3) << show(f);
            // The run ran and told its lines and summary first.
            EXPECT_TRUE(QFileInfo(path("made")).isDir());
            EXPECT_FALSE(f.lines().isEmpty()) << show(f);
            if (json) {
                EXPECT_EQ(f.objects().last()["event"].toString(), "summary");
                EXPECT_EQ(f.objects().last()["exitCode"].toInt(), 3);
                EXPECT_TRUE(f.objects().last()["report"].isNull());
            } else {
                EXPECT_TRUE(f.lines().last().startsWith("Summary: ")) << show(f);
            }
            EXPECT_TRUE(f.err.contains("the installation report could not be written")) << show(f);
            EXPECT_FALSE(f.err.contains("warning:")) << show(f);
            EXPECT_TRUE(f.err.contains(notAFolder.toUtf8())) << show(f);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(path("reports")));
}

// A file size limit cuts the report's writing short: the system's reason is told and no
// temporary file is left.
TEST_F(CliShownTextTest, aReportCutShortByAFileSizeLimitSaysWhyAndLeavesNoTemporaryFile) {
    CatalogueWriter(dir.path())
        .category(QStringLiteral("c1"), QStringLiteral("Tools"))
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Fine"),
                 {makeDir(QStringLiteral("made"))});
    QDir().mkpath(path("out"));
    // "ulimit -f 1": 512 or 1024 bytes, below either report's size; the shell no longer ends
    // the program on SIGXFSZ, so its write fails with EFBIG instead.
    const QStringList limited{"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\""};
    const Finished f = run({"install", "--all", "--report", "out/run.json"}, limited);
    EXPECT_EQ(f.exitCode, 3) << show(f);
    EXPECT_TRUE(QFileInfo(path("made")).isDir());
    EXPECT_TRUE(f.lines().last().startsWith("Summary: ")) << show(f);
    EXPECT_TRUE(f.err.contains("the installation report could not be written")) << show(f);
    EXPECT_TRUE(f.err.contains(QByteArray(std::strerror(EFBIG)))) << show(f);
    EXPECT_FALSE(f.err.contains("Unknown error")) << show(f);
    // Nothing but a JSON file written whole, should it fit below the limit.
    for (const QString& file : filesIn("out")) EXPECT_EQ(file, "run.json");
}

TEST_F(CliShownTextTest, theReportNamesTheAccountWhenTheEnvironmentDoesNot) {
    CatalogueWriter(dir.path())
        .category(QStringLiteral("c1"), QStringLiteral("Tools"))
        .program(QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("Fine"),
                 {makeDir(QStringLiteral("made"))});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("USER"));
    environment.remove(QStringLiteral("LOGNAME"));
    const Finished f = run({"install", "--all", "--report", "r.json"}, {}, environment);
    EXPECT_EQ(f.exitCode, 0) << show(f);
    const passwd* account = ::getpwuid(::geteuid());
    ASSERT_NE(account, nullptr);
    const QJsonObject report = QJsonDocument::fromJson(read(QStringLiteral("r.json"))).object();
    EXPECT_FALSE(report["user"].toString().isEmpty());
    EXPECT_EQ(report["user"].toString(), QString::fromLocal8Bit(account->pw_name));
}

#endif

}  // namespace
}  // namespace vantrel::test
