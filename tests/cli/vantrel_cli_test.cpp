/*
 * Runs the built vantrel-cli executable as a child process against script files written into a
 * fresh temporary folder per test, then checks its exit code, standard output and standard error.
 * Each test writes scripts with write, starts the program with run and inspects the returned
 * CliRun. Parse output is checked both as JSON and line by line, so key order and the
 * one-record-per-line layout are pinned too. The exit codes covered are 0 for success and help, 1
 * for a script that does not parse or is not UTF-8, 2 for a missing file and 64 for wrong usage.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Exit code plus everything the finished process wrote to standard output and standard error.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

class VantrelCliTest : public ::testing::Test {
protected:
    /// Runs vantrel-cli with args in the temporary working folder.
    CliRun run(const QStringList& args) const {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        // VANTREL_CLI_PATH is a build-time macro holding the executable's path; relative script
        // names in args resolve against the temporary folder set just above.
        process.start(QStringLiteral(VANTREL_CLI_PATH), args);
        // A timeout or an abnormal exit is only a non-fatal expectation failure, so the captured
        // output is still returned and the calling test continues with whatever exit code QProcess
        // reports.
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return {process.exitCode(), process.readAllStandardOutput(),
                process.readAllStandardError()};
    }
    // Creates or truncates name inside the temporary folder; ASSERT_TRUE in a void helper returns
    // only from the helper, so the calling test goes on after a failed open.
    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Expected paths use the platform separator, so the comparisons hold on Windows as well as on
    // systems that use forward slashes.
    QString native(const QString& relative) const { return QDir::toNativeSeparators(relative); }

    // A new folder for each test, removed when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(VantrelCliTest, parsePrintsOneJsonArrayInScriptOrder) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("install/setup files")));
    // root is the absolute temporary path with a trailing separator, so makedir gets an absolute
    // target; the JSON is still expected to hold the path relative to the working folder
    // (install/bin).
    const QString root = QDir::toNativeSeparators(dir.path()) + QDir::separator();
    write(QStringLiteral("s.vts"),
          QStringLiteral("makedir -p %1\n"
                         "copy -s \"%2\" -d out\n"
                         "REM comment\n"
                         "exec -p %3 -a /S,/Q -a \"C:\\Program Files\\Editor\" -a x\ty -c 3010\n"
                         "move -s a -d b\n"
                         "delete --path=gone\n")
              .arg(root + native("install/bin"), native("install/setup files"), "setup.exe")
              .toUtf8());
    const CliRun r = run({"parse", "s.vts"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    const QJsonArray commands = doc.array();
    // Five records, not six, because the REM line yields none.
    ASSERT_EQ(commands.size(), 5);
    QStringList names;
    for (const auto& c : commands) names << c.toObject()["command"].toString();
    EXPECT_EQ(names, (QStringList{"makedir", "copy", "exec", "move", "delete"}));

    // One reserved program id for the whole run.
    const QString programId = commands[0].toObject()["fkProgramId"].toString();
    // fkProgramId must be a lowercase version 4 UUID: a 4 opens the third group, and 8, 9, a or b
    // opens the fourth.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
                                   "[0-9a-f]{12}$")
                    .match(programId)
                    .hasMatch());
    for (const auto& c : commands) EXPECT_EQ(c.toObject()["fkProgramId"].toString(), programId);

    // A makedir target and a copy source that names an existing folder both come out with type
    // directory.
    EXPECT_EQ(commands[0].toObject()["targetDirectory"].toObject(),
              (QJsonObject{{"path", native("install/bin")}, {"type", "directory"}}));
    EXPECT_EQ(commands[1].toObject()["sourceFile"].toObject(),
              (QJsonObject{{"path", native("install/setup files")}, {"type", "directory"}}));
    // The comma list /S,/Q splits into two arguments, the quoted value keeps its spaces and
    // backslashes, and the tab inside x\ty is kept as it is.
    EXPECT_EQ(commands[2].toObject()["arguments"].toArray(),
              (QJsonArray{"/S", "/Q", "C:\\Program Files\\Editor", "x\ty"}));

    // Keys come in record order, with every field present.
    const QList<QByteArray> lines = r.out.split('\n');
    ASSERT_GE(lines.size(), 7);
    // The random id is replaced by ID before comparing; each record has an empty id and index -1,
    // and a trailing comma marks a record that is not the last.
    EXPECT_EQ(QString::fromUtf8(lines[3]).replace(programId, "ID"),
              QStringLiteral("  {\"command\": \"exec\", \"id\": \"\", \"fkProgramId\": \"ID\", "
                             "\"index\": -1, \"executableFile\": {\"path\": \"setup.exe\", "
                             "\"type\": \"file\"}, \"expectedExitCode\": 3010, \"arguments\": "
                             "[\"/S\", \"/Q\", \"C:\\\\Program Files\\\\Editor\", \"x\\ty\"]},"));
    EXPECT_EQ(
        QString::fromUtf8(lines[4]).replace(programId, "ID"),
        QStringLiteral("  {\"command\": \"move\", \"id\": \"\", \"fkProgramId\": \"ID\", "
                       "\"index\": -1, \"sourceFile\": {\"path\": \"a\", \"type\": \"file\"}, "
                       "\"destinationFile\": {\"path\": \"b\", \"type\": \"file\"}},"));
    // The delete record ends without a comma because it is the last; --path=gone gives a directory
    // target and recursive false.
    EXPECT_EQ(QString::fromUtf8(lines[5]).replace(programId, "ID"),
              QStringLiteral("  {\"command\": \"delete\", \"id\": \"\", \"fkProgramId\": \"ID\", "
                             "\"index\": -1, \"targetEntity\": {\"path\": \"gone\", \"type\": "
                             "\"directory\"}, \"recursive\": false}"));
}

TEST_F(VantrelCliTest, scriptWithoutCommandsGivesAnEmptyArray) {
    write(QStringLiteral("empty.vts"), "REM nothing\n");
    const CliRun r = run({"parse", "empty.vts"});
    EXPECT_EQ(r.exitCode, 0);
    // trimmed drops the trailing newline, so only the bracket pair is compared.
    EXPECT_EQ(r.out.trimmed(), QByteArray("[]"));
}

TEST_F(VantrelCliTest, scriptThatDoesNotParseExitsWithOneAndTheErrorOnStandardError) {
    write(QStringLiteral("bad.vts"), "makedir -p a\nmove -s a\n");
    const CliRun r = run({"parse", "bad.vts"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("line 2")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("move -s a")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("--destination")) << r.err.toStdString();

    // The lone byte \xE9 is not valid UTF-8, so the file is refused with exit 1 and its name
    // appears in the message.
    write(QStringLiteral("latin1.vts"), "makedir -p caf\xE9\n");
    const CliRun notUtf8 = run({"parse", "latin1.vts"});
    EXPECT_EQ(notUtf8.exitCode, 1);
    EXPECT_TRUE(notUtf8.err.contains("latin1.vts")) << notUtf8.err.toStdString();
}

TEST_F(VantrelCliTest, missingFileExitsWithTwo) {
    const CliRun r = run({"parse", "nowhere.vts"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("nowhere.vts")) << r.err.toStdString();
}

TEST_F(VantrelCliTest, wrongUsageExitsWith64AndHelpExplains) {
    // No arguments, an unknown subcommand, parse without a file and parse with two files must each
    // give 64 and the usage line.
    for (const QStringList& args : {QStringList{}, QStringList{"check", "a.vts"},
                                    QStringList{"parse"}, QStringList{"parse", "a", "b"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 64);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains("Usage: vantrel-cli parse FILE")) << r.err.toStdString();
    }
    const CliRun help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("Usage: vantrel-cli parse FILE"));
    EXPECT_TRUE(help.out.contains("Exit status"));
    // Each subcommand, list included, answers --help on standard output with its own usage line.
    for (const char* command : {"parse", "list"}) {
        const CliRun own = run({command, "--help"});
        EXPECT_EQ(own.exitCode, 0) << command;
        EXPECT_TRUE(own.out.contains(QStringLiteral("Usage: vantrel-cli %1").arg(command).toUtf8()))
            << own.out.toStdString();
    }
}

TEST_F(VantrelCliTest, versionIsPrintedAndDashDashEndsTheOptions) {
    const CliRun version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The whole output must be one line: the program name and a three-part numeric version.
    EXPECT_TRUE(QRegularExpression("^vantrel-cli \\d+\\.\\d+\\.\\d+\\n$")
                    .match(QString::fromUtf8(version.out))
                    .hasMatch())
        << version.out.toStdString();
    // A script whose name starts with a dash is named after "--".
    write(QStringLiteral("-odd name.vts"), "makedir -p made\n");
    // "--" ends option parsing, so a name that starts with a dash is read as the FILE argument.
    const CliRun parsed = run({"parse", "--", "-odd name.vts"});
    EXPECT_EQ(parsed.exitCode, 0) << parsed.err.toStdString();
    EXPECT_TRUE(parsed.out.contains("made")) << parsed.out.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    // The QCoreApplication is created before the tests run and lives until RUN_ALL_TESTS returns.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
