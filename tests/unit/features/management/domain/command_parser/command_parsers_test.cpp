/*
 * Checks how the parser turns one tokenized command line into a command record. It covers option
 * values in short, long and inline forms, the ranges of exit codes and time limits, success-code
 * lists, the if-failed choice, error reasons, keyword recognition, file-or-directory
 * classification and the ids a record carries. Each fixture test gets a parser rooted in a scoped
 * working directory with a fixed program id, and feeds it lines through parseLine or raw token
 * lists through parseSingleCommand. Table-driven tests wrap each case in SCOPED_TRACE so a failing
 * expectation names its input. Refused cases expect a ScriptParseError whose reason is compared
 * exactly or by a contained phrase.
 */
#include <gtest/gtest.h>

#include <climits>

#include "features/management/domain/command_parser/script_parse_error.h"
#include "support/scoped_working_directory.h"
#include "support/vantrel_parser_fixture.h"

namespace vantrel {
namespace {

// Program id given to the fixture parser; every record built for comparison below carries it as
// fkProgramId, so those equalities hold only because both sides use this one value.
const QString kParsedProgramId = QStringLiteral("11111111-2222-4333-8444-555555555555");

// Gives each test its own working directory and a parser rooted there, so relative paths resolve
// against it and classification sees only what the test creates.
class CommandParsersTest : public ::testing::Test {
protected:
    /// The command of one line, tokenized as a script line would be.
    BaseCommand parseLine(const QString& line, std::optional<QString> initialId = {}) const {
        auto command =
            parser.parseSingleCommand(VantrelParser::getStringTokens(line), std::move(initialId));
        // parseSingleCommand yields no value when the first token is not a keyword; turning that
        // into a logic_error makes a mistyped test line fail at once instead of dereferencing an
        // empty optional.
        if (!command) throw std::logic_error("not a command line: " + line.toStdString());
        return *command;
    }
    // Meant for exec lines only, because the result of as<CommandExecute>() is dereferenced
    // directly.
    CommandExecute exec(const QString& line) const { return *parseLine(line).as<CommandExecute>(); }

    // Declared before parser on purpose: members initialise in declaration order, so the directory
    // exists when makeParser reads cwd.root().
    test::ScopedWorkingDirectory cwd;
    VantrelParser parser = test::makeParser(cwd.root(), kParsedProgramId);
};

// Each row gives a line and the path, exit code and arguments it must yield; with no -c the code
// is 0 and with no -a the list is empty. Example: "exec -p  app" has two spaces, so the tokenizer
// yields an empty token right after -p; that empty token becomes the path and "app" is left as a
// stray word.
TEST_F(CommandParsersTest, optionValuesByTheOptionRules) {
    const struct {
        const char* line;
        QString path;
        int exitCode;
        QStringList arguments;
    } cases[] = {
        {"exec -p app", "app", 0, {}},
        {"exec --path app --exit-code 3010 --argument /S", "app", 3010, {"/S"}},
        // The token after an option name is its value, even with a leading dash or empty.
        {"exec -p app -c -1", "app", -1, {}},
        {"exec -p -app", "-app", 0, {}},
        {"exec -p \"\" -c 5", "", 5, {}},
        {"exec -p  app", "", 0, {}},
        {"exec --path= -a=x", "", 0, {"=x"}},
        // Inline forms.
        {"exec --path=a=b --exit-code=-5 --argument=x,y", "a=b", -5, {"x", "y"}},
        {"exec -papp -c3010 -a/S", "app", 3010, {"/S"}},
        // Stray words, empty tokens and the keyword are ignored; "--" ends the options.
        {"exec  stray -p app  other", "app", 0, {}},
        {"exec -p app -- -c 5 -x", "app", 0, {}},
        // A single-valued option keeps its last value.
        {"exec -p first -p second -c 1 -c 2", "second", 2, {}},
        // Arguments are collected in order and split at every comma.
        {"exec -p app -a /S,/Q -a \"/D=C:\\Program Files\\Editor\"",
         "app",
         0,
         {"/S", "/Q", "/D=C:\\Program Files\\Editor"}},
        {"exec -p app -a a,b -a c", "app", 0, {"a", "b", "c"}},
        {"exec -p app -a a,,b", "app", 0, {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto command = exec(QString::fromUtf8(c.line));
        // The path is always compared as a file entity, because exec sets a fixed kind, so even
        // the empty path is a file.
        EXPECT_EQ(command.executableFile(), FileSystemEntity::file(c.path));
        EXPECT_EQ(command.expectedExitCode(), c.exitCode);
        EXPECT_EQ(command.arguments(), c.arguments);
    }
}

// The expected column is qint64 so that both -2147483648 and 4294967295 fit before the cast to
// ExitCode. A signed writing maps to the unsigned value with the same 32 bits: -1 becomes
// 4294967295, and -1073741819 becomes 4294967296 - 1073741819 = 3221225477. An empty value is
// accepted as the default 0, while spaces, signs without digits, hex, exponents and decimals are
// all refused.
TEST_F(CommandParsersTest, anExitCodeIsAnyThirtyTwoBitValueWrittenSignedOrUnsigned) {
    const struct {
        const char* value;
        std::optional<qint64> expected;  ///< nothing: refused
    } cases[] = {
        {"0", 0},
        {"3010", 3010},
        {"+7", 7},
        {"-0", 0},
        {"007", 7},
        {"", 0},  // the form's empty field: the default
        {"2147483647", 2147483647},
        {"2147483648", 2147483648},
        {"4294967295", 4294967295},
        {"3221225477", 3221225477},
        // Written signed: the unsigned value with the same 32 bits.
        {"-1", 4294967295},
        {"-1073741819", 3221225477},
        {"-2147483648", 2147483648},
        // Outside every 32-bit value, or not a number at all.
        {"4294967296", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {" 7", std::nullopt},
        {"7 ", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"3.5", std::nullopt},
        {"--1", std::nullopt},
        {"\u0663", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Tokens are built by hand, bypassing the tokenizer, so values with surrounding spaces or
        // an empty value reach the exit-code parsing exactly as written.
        const QStringList tokens{"exec", "-p", "app", "-c", QString::fromUtf8(c.value)};
        if (c.expected) {
            // Only accepted rows get here; the stored code is compared after the same cast that
            // turns signed writings into their unsigned bit pattern.
            EXPECT_EQ(parser.parseSingleCommand(tokens)->as<CommandExecute>()->expectedExitCode(),
                      static_cast<ExitCode>(*c.expected));
            continue;
        }
        // A refused value must throw: a normal return records a failure. The reason must quote the
        // value, name both spellings of the option and state the full accepted range.
        try {
            (void)parser.parseSingleCommand(tokens);
            ADD_FAILURE() << "accepted";
        } catch (const ScriptParseError& e) {
            EXPECT_EQ(
                e.reason(),
                QStringLiteral("invalid exit code \"%1\" for \"--exit-code\" (\"-c\"): an exit "
                               "code is a whole number from -2147483648 to 4294967295")
                    .arg(QString::fromUtf8(c.value)));
        }
    }
    // Signed and unsigned writings of one code give equal records.
    EXPECT_EQ(exec("exec -p app -c -1073741819"), exec("exec -p app -c 3221225477"));
}

// Rows give the value passed to -t and the seconds it must become, or a phrase of the refusal. The
// accepted forms are plain seconds, colon-separated minutes:seconds or hours:minutes:seconds with
// two-digit later fields below 60, and h, m and s units written largest first, each at most once.
// Surrounding spaces are trimmed, and "1M30S" shows the unit letters may be upper case. Example:
// "1h5m" is 3600 + 300 = 3900 seconds, while "24h1s" is 86401, one past a day, so it is out of
// range.
TEST_F(CommandParsersTest, aTimeLimitIsWrittenInSecondsMinutesOrUnitsFromOneSecondToADay) {
    const struct {
        const char* value;
        std::optional<qint64> seconds;  ///< nothing: refused
        const char* reason = "";        ///< a phrase of the refusal
    } cases[] = {
        {"90", 90},
        {"1", 1},
        {"1:30", 90},
        {"0:45", 45},
        {"90:00", 5400},
        {"1:30:00", 5400},
        {"1m30s", 90},
        {"1M30S", 90},
        {"45s", 45},
        {"2h", 7200},
        {"1h5m", 3900},
        {"2m", 120},
        {"86400", 86400},
        {"24h", 86400},
        {"1440:00", 86400},
        {" 90 ", 90},
        {"007", 7},
        // Empty (the form's empty field) is no limit; see below.
        {"0", std::nullopt, "out of range"},
        {"0:00", std::nullopt, "out of range"},
        {"0s", std::nullopt, "out of range"},
        {"-5", std::nullopt, "cannot be negative"},
        {"-1:30", std::nullopt, "cannot be negative"},
        {"86401", std::nullopt, "out of range"},
        {"24h1s", std::nullopt, "out of range"},
        {"99999999999999999999", std::nullopt, "out of range"},
        {"1:5", std::nullopt, "is not a time limit"},
        {"1:60", std::nullopt, "is not a time limit"},
        {"1:30:00:00", std::nullopt, "is not a time limit"},
        {":30", std::nullopt, "is not a time limit"},
        {"30s1m", std::nullopt, "is not a time limit"},
        {"1m1m", std::nullopt, "is not a time limit"},
        {"1m30", std::nullopt, "is not a time limit"},
        {"m", std::nullopt, "is not a time limit"},
        {"1.5m", std::nullopt, "is not a time limit"},
        {"ten", std::nullopt, "is not a time limit"},
        {"1d", std::nullopt, "is not a time limit"},
        {"+90", std::nullopt, "is not a time limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Built by hand so that " 90 " keeps its spaces and the trimming itself is what gets
        // tested.
        const QStringList tokens{"exec", "-p", "app", "-t", QString::fromUtf8(c.value)};
        if (c.seconds) {
            EXPECT_EQ(parser.parseSingleCommand(tokens)->as<CommandExecute>()->timeLimit(),
                      std::chrono::seconds(*c.seconds));
            continue;
        }
        try {
            (void)parser.parseSingleCommand(tokens);
            ADD_FAILURE() << "accepted";
        } catch (const ScriptParseError& e) {
            // Only the prefix of the reason is fixed; the rest must contain the row's phrase.
            // Streaming e.what() puts the full text into any failure report.
            EXPECT_TRUE(e.reason().startsWith(
                QStringLiteral("invalid time limit for \"--time-limit\" (\"-t\"): ")))
                << e.what();
            EXPECT_TRUE(e.reason().contains(QString::fromUtf8(c.reason))) << e.what();
        }
    }
    // An absent or empty limit gives no limit at all, unlike "0", which is refused as out of
    // range.
    EXPECT_EQ(exec("exec -p app").timeLimit(), std::nullopt);
    EXPECT_EQ(exec("exec -p app --time-limit \"\"").timeLimit(), std::nullopt);
    // Inline and separate forms share the last-value rule: the later "-t 10" replaces "=2m".
    EXPECT_EQ(exec("exec -p app --time-limit=2m -t 10").timeLimit(), std::chrono::seconds(10));
    // The time limit takes part in record equality, so two lines that differ only by -t give
    // unequal records.
    EXPECT_NE(exec("exec -p app -t 10"), exec("exec -p app"));
}

// Success codes are read as a comma list with spaces around items trimmed, and each item follows
// the exit-code rules. Repeated -s options append in order. Duplicates are checked after
// conversion, so -1 and 4294967295 clash as the same code. An empty value adds nothing, but an
// empty item inside a list is refused, and so is a semicolon-separated list, which is read as a
// single item.
TEST_F(CommandParsersTest, successCodesAreCommaSeparatedExitCodesEachListedOnce) {
    const struct {
        const char* line;
        QList<ExitCode> codes;
        const char* reason = nullptr;  ///< a phrase of the refusal; null when accepted
    } cases[] = {
        {"exec -p app", {}},
        {"exec -p app -s 3010", {3010u}},
        {"exec -p app --success-codes 3010,1641", {3010u, 1641u}},
        {"exec -p app -s \"3010, 1641\"", {3010u, 1641u}},
        {"exec -p app -s 3010 -s 1641,1", {3010u, 1641u, 1u}},
        {"exec -p app -s 0", {0u}},
        {"exec -p app -s -1", {4294967295u}},
        {"exec -p app -s 4294967295", {4294967295u}},
        {"exec -p app -s \"\"", {}},
        {"exec -p app -s \"\" -s 5", {5u}},
        {"exec -p app -s 3010,3010", {}, "the code 3010 is listed twice"},
        {"exec -p app -s 3010 -s 3010", {}, "the code 3010 is listed twice"},
        {"exec -p app -s -1,4294967295", {}, "the code 4294967295 is listed twice"},
        {"exec -p app -s 4294967296", {}, "\"4294967296\" is not an exit code"},
        {"exec -p app -s -2147483649", {}, "\"-2147483649\" is not an exit code"},
        {"exec -p app -s abc", {}, "\"abc\" is not an exit code"},
        {"exec -p app -s 3010,", {}, "an empty item"},
        {"exec -p app -s ,3010", {}, "an empty item"},
        {"exec -p app -s 1;2", {}, "\"1;2\" is not an exit code"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A null reason marks a row that must parse; its codes are then compared in order.
        if (!c.reason) {
            EXPECT_EQ(exec(QString::fromUtf8(c.line)).successExitCodes(), c.codes);
            continue;
        }
        try {
            (void)parseLine(QString::fromUtf8(c.line));
            ADD_FAILURE() << "accepted";
        } catch (const ScriptParseError& e) {
            EXPECT_TRUE(e.reason().startsWith(
                QStringLiteral("invalid success codes for \"--success-codes\" (\"-s\"): ")))
                << e.what();
            EXPECT_TRUE(e.reason().contains(QString::fromUtf8(c.reason))) << e.what();
        }
    }
    // The success codes add to the expected code, which stays as written.
    const CommandExecute both = exec("exec -p app -c 5 -s 3010");
    EXPECT_EQ(both.expectedExitCode(), 5u);
    // acceptsExitCode holds for the expected code and for every success code. Because -c sets 5, 0
    // is not accepted here even though it is the default expected code.
    EXPECT_TRUE(both.acceptsExitCode(5u));
    EXPECT_TRUE(both.acceptsExitCode(3010u));
    EXPECT_FALSE(both.acceptsExitCode(0u));
}

// Every case runs against each of the five kinds. The record is compared with the plain line's
// record passed through withContinuesOnFailure, so only the flag may differ. The last -i given
// wins, whichever option form it uses.
TEST_F(CommandParsersTest, everyKindTakesIfFailedStopOrContinueInEveryOptionForm) {
    const char* kinds[] = {"exec -p a", "copy -s a -d b", "delete -p a", "move -s a -d b",
                           "makedir -p a"};
    const struct {
        const char* options;
        bool continues;
    } cases[] = {
        {"", false},
        {" -i continue", true},
        {" --if-failed continue", true},
        {" --if-failed=continue", true},
        {" -icontinue", true},
        {" -i stop", false},
        {" --if-failed=stop", false},
        // The last one given counts, as for every single-valued option.
        {" -i continue -i stop", false},
        {" -i stop --if-failed continue", true},
    };
    for (const char* kind : kinds) {
        // The baseline for this kind, parsed with no -i; its flag is false, as the empty-options
        // case shows.
        const BaseCommand plain = parseLine(QString::fromUtf8(kind));
        for (const auto& c : cases) {
            const QString line = QString::fromUtf8(kind) + QString::fromUtf8(c.options);
            SCOPED_TRACE(line.toStdString());
            const BaseCommand command = parseLine(line);
            EXPECT_EQ(command.continuesOnFailure(), c.continues);
            // Nothing else of the command changes.
            EXPECT_EQ(command, plain.withContinuesOnFailure(c.continues));
        }
    }
    // Where it stands among the other options does not matter.
    EXPECT_EQ(exec("exec -i continue -p app -t 10 -s 3010 -a x,y"),
              *parseLine("exec -p app -t 10 -s 3010 -a x,y")
                   .withContinuesOnFailure(true)
                   .as<CommandExecute>());
}

// Values must match exactly: a different case, an empty string, other words and a trailing space
// are all refused with one fixed reason that quotes the value.
TEST_F(CommandParsersTest, anIfFailedValueOtherThanStopOrContinueIsAnError) {
    for (const char* kind :
         {"exec -p a", "copy -s a -d b", "delete -p a", "move -s a -d b", "makedir -p a"}) {
        for (const QString& value :
             {QStringLiteral("Continue"), QStringLiteral("STOP"), QStringLiteral(""),
              QStringLiteral("yes"), QStringLiteral("1"), QStringLiteral("continue ")}) {
            // The kind's own tokens come from the tokenizer, but -i and its value are appended
            // raw, so the empty value and the trailing space reach the parser unchanged.
            const QStringList tokens = VantrelParser::getStringTokens(QString::fromUtf8(kind)) +
                                       QStringList{QStringLiteral("-i"), value};
            SCOPED_TRACE(tokens.join('|').toStdString());
            try {
                (void)parser.parseSingleCommand(tokens);
                ADD_FAILURE() << "accepted";
            } catch (const ScriptParseError& e) {
                EXPECT_EQ(e.reason(),
                          QStringLiteral("invalid value \"%1\" for \"--if-failed\" (\"-i\"): it "
                                         "is \"stop\" or \"continue\"")
                              .arg(value));
            }
        }
    }
    // Two spaces leave the option's value empty: an error, not a command that stops.
    EXPECT_THROW((void)parseLine(QStringLiteral("delete -p a -i  continue")), ScriptParseError);
    // A trailing -i with no token after it is refused too, rather than leaving the default.
    EXPECT_THROW((void)parseLine(QStringLiteral("delete -p a -i")), ScriptParseError);
}

// Reasons are matched by prefix. A single-command parse has no script line, so lineNumber() is 0.
// copy accepts only -s and -d, so -p is unknown to it. After "--" the -p is no longer an option,
// so the path is reported missing.
TEST_F(CommandParsersTest, malformedLinesThrowWithWhatIsWrong) {
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"exec -p app --frob x", "unknown option \"--frob\""},
        {"exec -p app -z x", "unknown option \"-z\""},
        {"copy -s a -d b -p c", "unknown option \"-p\""},
        {"exec -p", "option \"-p\" has no value"},
        {"exec -p app --argument", "option \"--argument\" has no value"},
        {"exec", "missing required option \"--path\""},
        {"exec -- -p app", "missing required option \"--path\""},
        {"copy -s a", "missing required option \"--destination\""},
        {"copy -d b", "missing required option \"--source\""},
        {"move -s a", "missing required option \"--destination\""},
        {"delete", "missing required option \"--path\""},
        {"makedir stray", "missing required option \"--path\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            (void)parseLine(QString::fromUtf8(c.line));
            ADD_FAILURE() << "no error";
        } catch (const ScriptParseError& e) {
            EXPECT_TRUE(e.reason().startsWith(QString::fromUtf8(c.reason))) << e.what();
            EXPECT_EQ(e.lineNumber(), 0);
        }
    }
}

// A first token that is not exactly a keyword gives no value rather than an error: no tokens,
// different case, a leading empty token, REM, or a tab joined into the first token. keywordMap
// holds exactly the five keywords.
TEST_F(CommandParsersTest, onlyAnExactKeywordFirstIsACommand) {
    for (const QStringList& tokens :
         {QStringList{}, QStringList{"Exec", "-p", "a"}, QStringList{"", "exec", "-p", "a"},
          QStringList{"REM", "exec", "-p", "a"}, QStringList{"exec\t-p", "a"}}) {
        SCOPED_TRACE(tokens.join('|').toStdString());
        // nullopt is what lets a script skip such lines instead of failing on them.
        EXPECT_EQ(parser.parseSingleCommand(tokens), std::nullopt);
    }
    EXPECT_EQ(parser.keywordMap().keys().size(), 5);
    for (const char* keyword : {"exec", "copy", "delete", "move", "makedir"}) {
        EXPECT_TRUE(parser.keywordMap().contains(QString::fromLatin1(keyword))) << keyword;
    }
}

// Paths are written absolute under the root but recorded relative to it. copy and delete look at
// the disk: an existing file becomes a file entity, and anything else, including a missing path,
// becomes a directory. move always records files, makedir always a directory and exec always a
// file, whatever exists.
TEST_F(CommandParsersTest, recordsAreNormalisedAndClassifiedByKind) {
    ASSERT_TRUE(cwd.writeFile(QStringLiteral("f.txt")));
    ASSERT_TRUE(cwd.makeDirectory(QStringLiteral("d")));
    const QString root = cwd.root();
    // Fills every %1 in the options with the root, which the lines place directly before the
    // relative name.
    const auto line = [&root](const QString& keyword, const QString& options) {
        return keyword + QLatin1Char(' ') + options.arg(root);
    };

    // copy and delete classify by what exists; nothing there counts as a directory.
    EXPECT_EQ(parseLine(line("copy", "-s %1f.txt -d %1d")),
              BaseCommand(CommandCopy("", kParsedProgramId, -1, FileSystemEntity::file("f.txt"),
                                      FileSystemEntity::directory("d"))));
    // The missing source is classified as a directory, while the existing f.txt destination is a
    // file.
    EXPECT_EQ(
        parseLine(line("copy", "-s missing -d %1f.txt")),
        BaseCommand(CommandCopy("", kParsedProgramId, -1, FileSystemEntity::directory("missing"),
                                FileSystemEntity::file("f.txt"))));
    EXPECT_EQ(parseLine(line("delete", "-p %1f.txt")),
              BaseCommand(
                  CommandDelete("", kParsedProgramId, -1, FileSystemEntity::file("f.txt"), false)));
    EXPECT_EQ(parseLine(line("delete", "-p %1d")),
              BaseCommand(CommandDelete("", kParsedProgramId, -1, FileSystemEntity::directory("d"),
                                        false)));
    // move, makedir and exec have a fixed kind.
    EXPECT_EQ(parseLine(line("move", "-s %1d -d %1f.txt")),
              BaseCommand(CommandMove("", kParsedProgramId, -1, FileSystemEntity::file("d"),
                                      FileSystemEntity::file("f.txt"))));
    EXPECT_EQ(parseLine(line("makedir", "-p %1f.txt")),
              BaseCommand(
                  CommandMakeDir("", kParsedProgramId, -1, FileSystemEntity::directory("f.txt"))));
    EXPECT_EQ(
        parseLine(line("exec", "-p %1d")),
        BaseCommand(CommandExecute("", kParsedProgramId, -1, FileSystemEntity::file("d"), 0, {})));
}

// The initialId passed in becomes the record's id for every kind. The program id still comes from
// the parser, and the index stays -1 as in every single parse here.
TEST_F(CommandParsersTest, initialIdBecomesTheIdOfEveryKind) {
    for (const char* line :
         {"exec -p a", "copy -s a -d b", "delete -p a", "move -s a -d b", "makedir -p a"}) {
        SCOPED_TRACE(line);
        const auto command = parseLine(QString::fromUtf8(line), QStringLiteral("cmd-7"));
        EXPECT_EQ(command.id(), QStringLiteral("cmd-7"));
        EXPECT_EQ(command.fkProgramId(), kParsedProgramId);
        EXPECT_EQ(command.index(), -1);
    }
}

// With no program id given, the parser stamps each command with the value of the shared
// GetUuidUsecase. The test compares against later calls, so it relies on call() returning the same
// value each time, and both commands must carry that one id.
TEST(CommandParsersIdentity, withoutSelectionEveryCommandGetsTheReservedUuid) {
    auto reserved = std::make_shared<GetUuidUsecase>();
    const auto parser = test::makeParser(QStringLiteral("/r/"), std::nullopt, reserved);
    const auto first = parser.parseSingleCommand({"makedir", "-p", "a"});
    const auto second = parser.parseSingleCommand({"exec", "-p", "b"});
    EXPECT_EQ(first->fkProgramId(), reserved->call());
    EXPECT_EQ(second->fkProgramId(), reserved->call());
}

}  // namespace
}  // namespace vantrel
