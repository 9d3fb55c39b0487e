/*
 * Exercises whole-script parsing: reading a script file relative to the parser's working
 * directory, splitting the content into lines, ignoring lines whose first token is not a keyword,
 * and reporting the first bad line through ScriptParseError with its number, text and file path.
 * WorkedExampleTest writes a sample install script into a scoped working directory and checks the
 * commands it yields. It uses both the asynchronous parseScript, awaited with blockingWait, and
 * the synchronous parseScriptFile. ScriptContentTest passes raw bytes to parseScriptContent to pin
 * down line ends, a leading byte order mark, UTF-8 decoding and the refusal of NUL.
 */
#include <gtest/gtest.h>

#include "core/async/blocking_wait.h"
#include "features/management/domain/command_parser/script_parse_error.h"
#include "support/scoped_working_directory.h"
#include "support/vantrel_parser_fixture.h"

namespace vantrel {
namespace {

// Every record these parsers produce carries this program id, so the expected records below use it
// too.
const QString kScriptProgramId = QStringLiteral("11111111-2222-4333-8444-555555555555");

/// A working folder holding the setup files of an "Editor" program and a script that installs
/// it; install/Editor/bin does not exist yet.
class WorkedExampleTest : public ::testing::Test {
protected:
    // Creates the setup-files folder, and with it install/Editor, then writes the script. bin is
    // left absent so that classification at parse time sees no file there.
    void SetUp() override {
        ASSERT_TRUE(cwd.makeDirectory(QStringLiteral("install/Editor/setup files")));
        ASSERT_TRUE(cwd.writeFile(QStringLiteral("setup.vts"), script.toUtf8()));
    }
    // Both the script text and the expected records build their paths through this conversion, so
    // the two agree.
    static QString n(const char* relative) {
        return test::ScopedWorkingDirectory::native(QString::fromUtf8(relative));
    }

    test::ScopedWorkingDirectory cwd;
    VantrelParser parser = test::makeParser(cwd.root(), kScriptProgramId);
    // Of the eight lines, four give commands. The REM line and the empty line give none. The line
    // with leading spaces tokenizes to an empty first token, and "Delete" is not an exact keyword,
    // so those two give none either. The source is quoted because it holds a space; the empty
    // token after its closing quote is ignored as a stray word.
    const QString script = QStringLiteral(
                               "makedir --path %1\n"
                               "copy -s \"%2\" -d %1\n"
                               "REM run the setup program\n"
                               "exec -p %3 -a /S,/Q -a \"/D=C:\\Program Files\\Editor\" -c 3010\n"
                               "\n"
                               "  delete -p %3\n"
                               "Delete -p %3\n"
                               "delete --path=%3\n")
                               .arg(n("install/Editor/bin"), n("install/Editor/setup files"),
                                    n("install/Editor/bin/setup.exe"));
};

// The delete target is a directory because setup.exe does not exist at parse time. The quoted
// argument keeps its spaces and backslashes.
TEST_F(WorkedExampleTest, givesFourCommandsInLineOrder) {
    const auto commands = blockingWait(parser.parseScript(QStringLiteral("setup.vts")));
    const QList<BaseCommand> expected{
        CommandMakeDir("", kScriptProgramId, -1,
                       FileSystemEntity::directory(n("install/Editor/bin"))),
        // The source exists as a folder; the destination does not exist, so it is not a file.
        CommandCopy("", kScriptProgramId, -1,
                    FileSystemEntity::directory(n("install/Editor/setup files")),
                    FileSystemEntity::directory(n("install/Editor/bin"))),
        CommandExecute("", kScriptProgramId, -1,
                       FileSystemEntity::file(n("install/Editor/bin/setup.exe")), 3010,
                       {"/S", "/Q", "/D=C:\\Program Files\\Editor"}),
        CommandDelete("", kScriptProgramId, -1,
                      FileSystemEntity::directory(n("install/Editor/bin/setup.exe")), false),
    };
    EXPECT_EQ(commands, expected);
}

// Once setup.exe is written, the delete target becomes a file. The copy destination bin stays a
// directory, as it was when missing. parseScriptFile yields the same four commands without the
// asynchronous wrapper.
TEST_F(WorkedExampleTest, classifiesByWhatExistsAtParseTime) {
    ASSERT_TRUE(cwd.writeFile(QStringLiteral("install/Editor/bin/setup.exe")));
    const auto commands = parser.parseScriptFile(QStringLiteral("setup.vts"));
    ASSERT_EQ(commands.size(), 4);
    EXPECT_EQ(commands[1].as<CommandCopy>()->destinationFile(),
              FileSystemEntity::directory(n("install/Editor/bin")));
    EXPECT_EQ(commands[3].as<CommandDelete>()->targetEntity(),
              FileSystemEntity::file(n("install/Editor/bin/setup.exe")));
}

TEST_F(WorkedExampleTest, aMoveWithoutDestinationFailsTheWholeParse) {
    const QString badLine = QStringLiteral("move -s ") + n("install/Editor/bin");
    ASSERT_TRUE(cwd.writeFile(QStringLiteral("setup.vts"), (script + badLine + "\n").toUtf8()));
    try {
        (void)blockingWait(parser.parseScript(QStringLiteral("setup.vts")));
        FAIL() << "the script parsed";
    } catch (const ScriptParseError& e) {
        EXPECT_EQ(e.lineNumber(), 9);
        EXPECT_EQ(e.line(), badLine);
        EXPECT_EQ(e.filePath(), QStringLiteral("setup.vts"));
        // The text alone says where and what.
        const QString text = e.message();
        EXPECT_TRUE(text.contains(QStringLiteral("line 9"))) << e.what();
        EXPECT_TRUE(text.contains(badLine)) << e.what();
        EXPECT_TRUE(text.contains(QStringLiteral("missing required option \"--destination\"")))
            << e.what();
        EXPECT_TRUE(text.contains(QStringLiteral("setup.vts"))) << e.what();
    }
}

// The parser's root is a fixed path that is not created; these tests parse in-memory bytes and
// read back only makedir lines, whose kind does not depend on what exists.
class ScriptContentTest : public ::testing::Test {
protected:
    VantrelParser parser = test::makeParser(QStringLiteral("/r/"), kScriptProgramId);

    // Every command in the content must be a makedir, because the cast result is dereferenced
    // directly.
    QStringList targets(const QByteArray& content) const {
        QStringList out;
        for (const auto& c : parser.parseScriptContent(content, QStringLiteral("s.vts"))) {
            out << c.as<CommandMakeDir>()->targetDirectory().path();
        }
        return out;
    }
    // Gives the line number of the first error, or -1 when the content parses.
    int errorLine(const QByteArray& content) const {
        try {
            (void)parser.parseScriptContent(content, QStringLiteral("s.vts"));
        } catch (const ScriptParseError& e) {
            return e.lineNumber();
        }
        return -1;
    }
};

// The if-failed value on the third line is refused, and the message must name the file, the option
// and the bad value. The second script shows that each line's value applies only to that line,
// with stop as the default.
TEST_F(ScriptContentTest, anIfFailedValueThatDoesNotFitIsAnErrorAtItsLine) {
    try {
        (void)parser.parseScriptContent(
            "makedir -p a -i continue\nREM\ndelete -p old --if-failed ignore\nmakedir -p b\n",
            QStringLiteral("setup steps.vts"));
        ADD_FAILURE() << "parsed";
    } catch (const ScriptParseError& e) {
        EXPECT_EQ(e.lineNumber(), 3);
        EXPECT_EQ(e.filePath(), QStringLiteral("setup steps.vts"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("setup steps.vts"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("--if-failed"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("ignore"))) << e.what();
    }
    const QList<BaseCommand> commands = parser.parseScriptContent(
        "delete -p old -i continue\nmakedir -p new\nexec -p setup.exe --if-failed=stop\n",
        QStringLiteral("s.vts"));
    ASSERT_EQ(commands.size(), 3);
    EXPECT_TRUE(commands[0].continuesOnFailure());
    EXPECT_FALSE(commands[1].continuesOnFailure());
    EXPECT_FALSE(commands[2].continuesOnFailure());
}

// Each bad line sits third, after a REM line, so the reported number counts lines that give no
// command as well.
TEST_F(ScriptContentTest, aTimeLimitOrSuccessCodeThatDoesNotFitIsAnErrorAtItsLine) {
    for (const QByteArray& bad :
         {QByteArray("exec -p setup.exe -t 0"), QByteArray("exec -p setup.exe --time-limit 25h"),
          QByteArray("exec -p setup.exe -s 3010,3010")}) {
        SCOPED_TRACE(bad.toStdString());
        try {
            (void)parser.parseScriptContent("makedir -p a\nREM\n" + bad + "\nmakedir -p b\n",
                                            QStringLiteral("s.vts"));
            ADD_FAILURE() << "parsed";
        } catch (const ScriptParseError& e) {
            EXPECT_EQ(e.lineNumber(), 3);
            EXPECT_EQ(e.filePath(), QStringLiteral("s.vts"));
            EXPECT_TRUE(e.message().contains(QStringLiteral("s.vts"))) << e.what();
        }
    }
    const QList<BaseCommand> commands = parser.parseScriptContent(
        "exec -p setup.exe -t 1m30s -s 3010,1641\n", QStringLiteral("s.vts"));
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands[0].as<CommandExecute>()->timeLimit(), std::chrono::seconds(90));
    EXPECT_EQ(commands[0].as<CommandExecute>()->successExitCodes(),
              (QList<ExitCode>{3010u, 1641u}));
}

TEST_F(ScriptContentTest, linesEndAtLfCrLfOrLoneCr) {
    EXPECT_EQ(targets("makedir -p a\nmakedir -p b\r\nmakedir -p c\rmakedir -p d"),
              (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(targets("makedir -p a\r\n"), QStringList{"a"});
    // Line numbers in errors count each kind of line end once.
    EXPECT_EQ(errorLine("makedir -p a\r\nREM\rmakedir -p b\n\nmakedir\n"), 5);
}

// A byte order mark in the middle joins the second line's first token, so that token is no longer
// exactly makedir and the line is skipped. A leading tab does the same, because tabs are ordinary
// characters to the tokenizer.
TEST_F(ScriptContentTest, aLeadingByteOrderMarkIsSkippedAndEmptyScriptsGiveNothing) {
    EXPECT_EQ(targets("\xEF\xBB\xBFmakedir -p a\n"), QStringList{"a"});
    // Only at the very start: elsewhere it is an ordinary character of the first token.
    EXPECT_EQ(targets("makedir -p a\n\xEF\xBB\xBFmakedir -p b\n"), QStringList{"a"});
    EXPECT_EQ(targets(""), QStringList{});
    EXPECT_EQ(targets("\xEF\xBB\xBF"), QStringList{});
    EXPECT_EQ(targets("REM nothing here\n   \n\tmakedir -p x\n"), QStringList{});
}

// Each byte string is refused as a whole, even when the bad bytes are in a REM line. The message
// must name the file and UTF-8. Valid multi-byte text decodes into the path unchanged.
TEST_F(ScriptContentTest, contentThatIsNotUtf8IsAnErrorNamingTheFile) {
    for (const QByteArray& bytes :
         {QByteArray("makedir -p \xFF\n"), QByteArray("makedir -p \xC3"),
          QByteArray("makedir -p \xC0\xAF\n"), QByteArray("REM \xED\xA0\x80\n"),
          QByteArray("\xFF\xFEm\0a\0", 6)}) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        try {
            (void)parser.parseScriptContent(bytes, QStringLiteral("s.vts"));
            ADD_FAILURE() << "decoded";
        } catch (const ScriptParseError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("s.vts"))) << e.what();
            EXPECT_TRUE(e.message().contains(QStringLiteral("UTF-8"))) << e.what();
        }
    }
    EXPECT_EQ(targets("makedir -p \xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"),
              QStringList{QString::fromUtf8("\u00e4\u20ac\U0001F600")});
}

// A NUL would cut the path or argument short where the system takes it: the line is refused
// whole, whichever of its tokens holds it.
TEST_F(ScriptContentTest, aNulInACommandLineIsAnErrorAtItsLine) {
    // The NUL is appended as a char because a QByteArray built from a C string stops at the first
    // NUL.
    const auto withNul = [](const char* before, const char* after) {
        return QByteArray(before) + '\0' + QByteArray(after);
    };
    const QByteArray lines[] = {
        withNul("delete -p install/keep", ".tmp\n"),
        withNul("copy -s a", "b -d c\n"),
        withNul("exec -p setup.exe -a /S,/D=C:\\x", "y\n"),
        withNul("makedir --path=a", "\n"),
    };
    for (const QByteArray& line : lines) {
        SCOPED_TRACE(line.toStdString());
        ASSERT_TRUE(line.contains('\0'));
        // The line holding the NUL is third, so the error points there whichever token holds the
        // NUL, and its reason mentions NUL.
        try {
            (void)parser.parseScriptContent("makedir -p first\nREM\n" + line + "makedir -p z\n",
                                            QStringLiteral("s.vts"));
            ADD_FAILURE() << "parsed";
        } catch (const ScriptParseError& e) {
            EXPECT_EQ(e.lineNumber(), 3);
            EXPECT_TRUE(e.message().contains(QStringLiteral("s.vts"))) << e.what();
            EXPECT_TRUE(e.reason().contains(QStringLiteral("NUL"))) << e.what();
        }
    }
    // A single command, as a form hands it over, is refused the same way.
    const QStringList tokens{"delete", "-p", QStringLiteral("install/keep") + QChar(0) + ".tmp"};
    // The single-command path applies the same NUL refusal to tokens handed over directly.
    EXPECT_THROW((void)parser.parseSingleCommand(tokens), ScriptParseError);
    // A line that is not a command carries nothing anywhere.
    EXPECT_EQ(targets(withNul("REM ", "\nmakedir -p a\n")), QStringList{"a"});
}

// A folder named like a script and a missing file both fail to read, and the message must contain
// the path exactly as passed.
TEST(ScriptFile, anUnreadableFileIsAnErrorNamingIt) {
    test::ScopedWorkingDirectory cwd;
    ASSERT_TRUE(cwd.makeDirectory(QStringLiteral("folder.vts")));
    const auto parser = test::makeParser(cwd.root(), kScriptProgramId);
    for (const QString& path : {QStringLiteral("folder.vts"), QStringLiteral("missing.vts")}) {
        SCOPED_TRACE(path.toStdString());
        try {
            (void)blockingWait(parser.parseScript(path));
            ADD_FAILURE() << "read";
        } catch (const ScriptParseError& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.what();
        }
    }
}

}  // namespace
}  // namespace vantrel
