// Exit codes as a run judges them: 32-bit values compared unsigned, whether written signed or
// unsigned, and never matched by wrapping around.

#include <gtest/gtest.h>

#include "core/data/entities/commands/exit_code.h"
#include "features/installation/domain/command_executor/executors/command_executor_copy.h"
#include "features/installation/domain/command_executor/executors/command_executor_delete.h"
#include "features/installation/domain/command_executor/executors/command_executor_execute.h"
#include "features/installation/domain/command_executor/executors/command_executor_make_dir.h"
#include "features/installation/domain/command_executor/executors/command_executor_move.h"
#include "features/installation/domain/failures/failure_unexpected_exit_code.h"
#include "features/installation/domain/usecases/install_programs_usecase.h"
#include "support/install_run_helpers.h"
#include "support/install_test_files.h"
#include "support/scoped_working_directory.h"
#include "support/vantrel_parser_fixture.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace std::chrono_literals;

namespace {

// judge returns null on a match. 3221225477 is -1073741819 plus 2^32, so the two match whichever
// way the code is written.
TEST(ExitCodeJudgement, codesAreComparedAsUnsignedThirtyTwoBitValues) {
    const struct {
        const char* name;
        ExitCode expected;
        int returned;  ///< as QProcess reports it: a Windows code above 2^31 comes negative
        bool normalExit;
        bool matches;
    } cases[] = {
        {"zero", 0u, 0, true, true},
        {"restart needed", 3010u, 3010, true, true},
        {"other code", 3010u, 0, true, false},
        {"unsigned expected, signed returned", 3221225477u, -1073741819, true, true},
        {"signed expected, signed returned", *exit_codes::parse(u"-1073741819"), -1073741819, true,
         true},
        {"all bits", *exit_codes::parse(u"-1"), -1, true, true},
        {"no wrap to 8 bits", 257u, 1, true, false},
        {"no wrap to 8 bits, zero", 256u, 0, true, false},
        {"crash", 0u, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto failure = FailureUnexpectedExitCode::judge(c.expected, c.returned, c.normalExit);
        // A null failure is the match: 257 expected against 1 returned fails though 257 mod 256 is
        // 1, and a crash fails even when both codes are 0.
        EXPECT_EQ(failure == nullptr, c.matches);
        if (!failure) continue;
        EXPECT_EQ(failure->expectedExitCode(), c.expected);
        EXPECT_EQ(failure->crashed(), !c.normalExit);
        // The returned code is checked only after a normal exit; the int is read as unsigned, so
        // -1073741819 reads back as 3221225477.
        if (c.normalExit) EXPECT_EQ(failure->exitCode(), static_cast<ExitCode>(c.returned));
    }
}

TEST(ExitCodeJudgement, aListedSuccessCodeCountsAsTheExpectedOneDoes) {
    const struct {
        const char* name;
        QList<ExitCode> listed;
        int returned;
        bool normalExit;
        bool matches;
    } cases[] = {
        {"restart needed, not listed", {}, 3010, true, false},
        {"restart needed, listed", {3010u}, 3010, true, true},
        {"restart started, listed second", {3010u, 1641u}, 1641, true, true},
        {"listed signed, returned signed",
         {*exit_codes::parse(u"-1073741819")},
         -1073741819,
         true,
         true},
        {"no wrap to 8 bits", {3010u}, 3010 % 256, true, false},
        {"a crash is never a listed code", {0u}, 0, false, false},
        {"the expected code besides the list", {3010u}, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected code is 0 throughout; a return matches when it equals it or any listed
        // code, while a crash never matches, even against a listed 0. 3010 % 256 is 194, which is
        // not listed.
        const auto failure =
            FailureUnexpectedExitCode::judge(0u, c.returned, c.normalExit, c.listed);
        EXPECT_EQ(failure == nullptr, c.matches);
        // The failure reports only the single expected code, never the listed ones.
        if (failure) EXPECT_EQ(failure->expectedExitCode(), 0u);
    }
}

// The constructor takes the returned code, the expected one and, third, whether the process
// crashed; both codes print as unsigned decimals, and a crash prints no returned code.
TEST(ExitCodeJudgement, aFailureTellsTheFullValues) {
    EXPECT_EQ(FailureUnexpectedExitCode(3221225477u, 0u).toString(),
              "FailureUnexpectedExitCode(returned: 3221225477, expected: 0)");
    EXPECT_EQ(FailureUnexpectedExitCode(0u, 4294967295u, true).toString(),
              "FailureUnexpectedExitCode(crashed, expected: 4294967295)");
}

// fromInteger accepts -2^31 through 2^32 - 1 and adds 2^32 to a negative value, so -2147483648
// gives 2147483648; one step past either end gives nullopt. parse drops leading zeros and toText
// prints unsigned.
TEST(ExitCodeValues, integersFromEitherThirtyTwoBitRangeAreCodesAndShownUnsigned) {
    EXPECT_EQ(exit_codes::fromInteger(-2147483648LL), 2147483648u);
    EXPECT_EQ(exit_codes::fromInteger(4294967295LL), 4294967295u);
    EXPECT_EQ(exit_codes::fromInteger(-1073741819LL), 3221225477u);
    EXPECT_EQ(exit_codes::fromInteger(-2147483649LL), std::nullopt);
    EXPECT_EQ(exit_codes::fromInteger(4294967296LL), std::nullopt);
    EXPECT_EQ(exit_codes::toText(*exit_codes::parse(u"-1073741819")), "3221225477");
    EXPECT_EQ(exit_codes::toText(*exit_codes::parse(u"007")), "7");
}

#ifndef Q_OS_WIN
// Real executors are used, and the move executor shares the same copy and delete instances that
// serve their own commands.
CommandCoordinator realExitCodeCoordinator() {
    auto copy = std::make_shared<CommandExecutorCopy>();
    auto remove = std::make_shared<CommandExecutorDelete>();
    return CommandCoordinator::defaultExecutors(
        copy, remove, std::make_shared<CommandExecutorExecute>(),
        std::make_shared<CommandExecutorMakeDir>(),
        std::make_shared<CommandExecutorMove>(copy, remove));
}

TEST(ExitCodeRun, scriptLinesRunAndAreJudgedByTheirExitCode) {
    const vantrel::test::ScopedWorkingDirectory cwd;
    // code.sh exits with its first argument, so -a sets the returned code.
    writeShellScript("code.sh", "exit \"$1\"\n");
    const VantrelParser parser = vantrel::test::makeParser(cwd.root(), QStringLiteral("p"));
    const struct {
        const char* line;
        bool executed;
        ExitCode returned;
        ExitCode expected;
    } cases[] = {
        {"exec -p code.sh -a 0", true, 0, 0},
        {"exec -p code.sh -a 0 -c 0", true, 0, 0},
        {"exec -p code.sh -a 7 -c 007", true, 7, 7},
        {"exec -p code.sh -a 3 -c +3", true, 3, 3},
        {"exec -p code.sh -a 0 -c 3010", false, 0, 3010},
        {"exec -p code.sh -a 3 -c 0", false, 3, 0},
        // A POSIX process returns 0 to 255: a larger code never matches by wrapping.
        {"exec -p code.sh -a 1 -c 257", false, 1, 257},
        {"exec -p code.sh -a 255 -c -1", false, 255, 4294967295u},
    };
    FeedTree tree = makeTree({{"Tools", {{"Program", {}}}}});
    auto& commands = tree.first()->programs.first()->commands;
    // Each line may fail without ending the program, so that every line runs.
    for (const auto& c : cases) {
        const auto command = parser.parseSingleCommand(VantrelParser::getStringTokens(
            QString::fromUtf8(c.line) + QStringLiteral(" -i continue")));
        ASSERT_TRUE(command.has_value()) << c.line;
        commands.append(std::make_shared<InteractableCommand>(*command));
    }

    const RunRecord record =
        recordRun(InstallProgramsUsecase(realExitCodeCoordinator(), 1ms).call(tree));

    ASSERT_TRUE(record.done);
    // Unexpected exit codes land on the command nodes, not in record.errors, which must stay empty
    // although several lines fail.
    ASSERT_TRUE(record.errors.isEmpty()) << record.errors.join('\n').toStdString();
    // Nodes keep the order in which the cases were appended, so index i pairs each node with its
    // case.
    for (qsizetype i = 0; i < commands.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.line);
        const InteractableCommand& node = *commands.at(i);
        EXPECT_EQ(node.executionState,
                  c.executed ? ExecutionState::executed : ExecutionState::failed);
        const auto* failure = dynamic_cast<const FailureUnexpectedExitCode*>(node.failure.get());
        // A FailureUnexpectedExitCode is present exactly when the line is meant to fail; the code
        // checks below apply only then.
        ASSERT_EQ(failure != nullptr, !c.executed);
        if (!failure) continue;
        EXPECT_FALSE(failure->crashed());
        EXPECT_EQ(failure->exitCode(), c.returned);
        EXPECT_EQ(failure->expectedExitCode(), c.expected);
    }
}
#endif

}  // namespace
