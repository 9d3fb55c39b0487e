/*
 * Drives InstallProgramsUsecase over a ScriptedExecutor and checks the tree states the run emits.
 * The executor's calls list records the label of each command it ran, and a test may replace its
 * behaviour. Each test builds a tree with makeTree, runs it through recordRun and compares the
 * snapshot strings, written as category:state{program:state[command:state ...]}, with the expected
 * sequence. The tests cover an empty run, empty programs, failures with and without leave to go
 * on, pause, abort, a thrown error, cancelling and listening twice. They also check the progress
 * that CalculateInstallationProgressUsecase derives from the command states.
 */
#include "features/installation/domain/usecases/install_programs_usecase.h"

#include <gtest/gtest.h>

#include <QCoroTimer>

#include "features/installation/domain/failures/failure_unexpected_exit_code.h"
#include "features/installation/domain/failures/installation_error.h"
#include "features/installation/domain/usecases/calculate_installation_progress_usecase.h"
#include "support/install_run_helpers.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace std::chrono_literals;

namespace {

constexpr auto kStep = 5ms;

class InstallProgramsUsecaseTest : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedExecutor> executor = std::make_shared<ScriptedExecutor>();
    InstallProgramsUsecase usecase{coordinatorFor(executor), kStep};

    // The usecase holds a coordinator over the old executor, so both must be replaced together.
    // Lambdas that capture this reach the member usecase, which after the assignment is the new
    // one.
    void behave(ScriptedExecutor::Behaviour behaviour) {
        executor = std::make_shared<ScriptedExecutor>(std::move(behaviour));
        usecase = InstallProgramsUsecase(coordinatorFor(executor), kStep);
    }
};

// An empty tree emits nothing yet still completes, and its progress is 0.
TEST_F(InstallProgramsUsecaseTest, anEmptyTreeEndsWithoutASnapshot) {
    const RunRecord record = recordRun(usecase.call({}));

    EXPECT_TRUE(record.done);
    EXPECT_TRUE(record.snapshots.isEmpty());
    EXPECT_TRUE(record.errors.isEmpty());
    EXPECT_EQ(CalculateInstallationProgressUsecase({}).call(), 0.0);
}

TEST_F(InstallProgramsUsecaseTest, programsWithoutCommandsEndExecutedAndCountNothing) {
    const FeedTree tree = makeTree({{"A", {{"p1", {}}}}, {"B", {{"p2", {}}, {"p3", {"c1"}}}}});

    const RunRecord record = recordRun(usecase.call(tree));

    // A program with no commands is executed without a snapshot of its own. p1 first appears
    // already executed, and p2 turns executed in the same snapshot that starts B.
    EXPECT_EQ(
        record.snapshots,
        (QStringList{
            "A:executed{p1:executed[]} | B:idle{p2:idle[] p3:idle[c1:idle]}",
            "A:executed{p1:executed[]} | B:executing{p2:executed[] p3:idle[c1:idle]}",
            "A:executed{p1:executed[]} | B:executing{p2:executed[] p3:executing[c1:executing]}",
            "A:executed{p1:executed[]} | B:executed{p2:executed[] p3:executed[c1:executed]}",
        }));
    EXPECT_TRUE(record.done);
    // With no commands anywhere there is nothing finished to count, so progress stays 0.
    EXPECT_DOUBLE_EQ(CalculateInstallationProgressUsecase(makeTree({{"A", {{"p1", {}}}}})).call(),
                     0.0);
}

// c2 and d1 fail with exit code 1 where 0 was expected, and neither is allowed to go on.
TEST_F(InstallProgramsUsecaseTest, aFailedCommandEndsItsProgramAndTheRunGoesOn) {
    behave([](BaseCommand command) -> QCoro::Task<InstallResult<BaseCommand>> {
        if (labelOf(command) == "c2" || labelOf(command) == "d1") {
            co_return InstallResult<BaseCommand>::failure(
                std::make_shared<FailureUnexpectedExitCode>(1, 0));
        }
        co_return InstallResult<BaseCommand>::success(command);
    });
    const FeedTree tree =
        makeTree({{"A", {{"p", {"c1", "c2", "c3", "c4"}}, {"r", {"e1"}}}}, {"B", {{"q", {"d1"}}}}});

    const RunRecord record = recordRun(usecase.call(tree));

    const QString b = " | B:idle{q:idle[d1:idle]}";
    const QString pFailed = "p:failed[c1:executed c2:failed c3:notRun c4:notRun]";
    const QString a = "A:failed{" + pFailed + " r:executed[e1:executed]} | ";
    EXPECT_EQ(record.snapshots,
              (QStringList{
                  "A:executing{p:executing[c1:executing c2:idle c3:idle c4:idle] "
                  "r:idle[e1:idle]}" +
                      b,
                  "A:executing{p:executing[c1:executed c2:idle c3:idle c4:idle] "
                  "r:idle[e1:idle]}" +
                      b,
                  "A:executing{p:executing[c1:executed c2:executing c3:idle c4:idle] "
                  "r:idle[e1:idle]}" +
                      b,
                  // The failure ends its program at once: the rest is not run.
                  "A:executing{" + pFailed + " r:idle[e1:idle]}" + b,
                  "A:executing{" + pFailed + " r:executing[e1:executing]}" + b,
                  // The category ends failed although its last program succeeded.
                  a + "B:idle{q:idle[d1:idle]}",
                  a + "B:executing{q:executing[d1:executing]}",
                  a + "B:failed{q:failed[d1:failed]}",
              }));
    // c3 and c4 are never handed to the executor, yet r and B still run after p fails.
    EXPECT_EQ(executor->calls, (QStringList{"c1", "c2", "e1", "d1"}));
    // Every command is finished with: executed, failed or not run. The bar is full.
    EXPECT_DOUBLE_EQ(CalculateInstallationProgressUsecase(tree).call(), 100.0);
}

TEST_F(InstallProgramsUsecaseTest, aCommandAllowedToFailLetsItsProgramGoOn) {
    behave([](BaseCommand command) -> QCoro::Task<InstallResult<BaseCommand>> {
        if (labelOf(command).startsWith("old")) {
            co_return InstallResult<BaseCommand>::failure(
                std::make_shared<FailureUnexpectedExitCode>(2, 0));
        }
        co_return InstallResult<BaseCommand>::success(command);
    });
    const FeedTree tree = makeTree({{"A", {{"p", {"old1", "c1", "old2"}}}}});
    // Marks old1 and old2 by label, replacing each node's command with the flagged copy.
    for (const QString& label : {QStringLiteral("old1"), QStringLiteral("old2")}) {
        for (const InteractableCommandPtr& node : tree.first()->programs.first()->commands) {
            if (labelOf(node->command) == label) {
                node->command = node->command.withContinuesOnFailure(true);
            }
        }
    }

    const RunRecord record = recordRun(usecase.call(tree));

    EXPECT_EQ(record.snapshots.last(),
              "A:executed{p:executed[old1:failed c1:executed old2:failed]}");
    EXPECT_EQ(executor->calls, (QStringList{"old1", "c1", "old2"}));
    const InteractableProgram& program = *tree.first()->programs.first();
    // warnings counts the failures that were let through, so old1 and old2 give 2.
    EXPECT_EQ(program.warnings(), 2);
    EXPECT_TRUE(program.commands.first()->failureIgnored());
    // c1 succeeded, so it has no failure to ignore.
    EXPECT_FALSE(program.commands.at(1)->failureIgnored());
    EXPECT_DOUBLE_EQ(CalculateInstallationProgressUsecase(tree).call(), 100.0);
}

// Executed, failed and notRun count as finished, while idle, executing, paused and aborted do not.
// For example, executed, executing and paused give 1 finished of 3, about 33.3 percent.
TEST_F(InstallProgramsUsecaseTest, progressCountsFinishedCommandsAndAnAbortStopsWhereItIs) {
    // A table of trees whose commands the run left in the given states.
    struct Case {
        std::vector<ExecutionState> states;
        double percent;
    };
    const std::vector<Case> cases{
        {{ExecutionState::executed, ExecutionState::failed, ExecutionState::notRun}, 100.0},
        {{ExecutionState::executed, ExecutionState::idle, ExecutionState::idle}, 100.0 / 3.0},
        {{ExecutionState::executed, ExecutionState::executing, ExecutionState::paused}, 100.0 / 3},
        {{ExecutionState::failed, ExecutionState::aborted, ExecutionState::idle}, 100.0 / 3.0},
        {{}, 0.0},
    };
    // Labels c0, c1 and so on give one command per listed state, and that state is then set
    // directly on the node.
    for (const Case& c : cases) {
        QStringList labels;
        for (size_t i = 0; i < c.states.size(); ++i) labels << QStringLiteral("c%1").arg(i);
        const FeedTree tree = makeTree({{"A", {{"p", labels}}}});
        for (size_t i = 0; i < c.states.size(); ++i) {
            tree.first()->programs.first()->commands.at(qsizetype(i))->executionState = c.states[i];
        }
        EXPECT_NEAR(CalculateInstallationProgressUsecase(tree).call(), c.percent, 1e-9)
            << describe(tree).toStdString();
    }
}

// Three commands give six lists, one before and one after each command.
TEST_F(InstallProgramsUsecaseTest, snapshotsAlternateBetweenCopiesAndTheWorkingList) {
    const FeedTree tree = makeTree({{"A", {{"p", {"c1", "c2", "c3"}}}}});

    const RunRecord record = recordRun(usecase.call(tree));

    ASSERT_EQ(record.lists.size(), 6u);
    for (std::size_t i = 1; i < record.lists.size(); ++i) {
        // No two lists in a row share their data.
        EXPECT_NE(record.lists[i].constData(), record.lists[i - 1].constData()) << i;
    }
    // After each command the run emits its own list again; before each, a fresh copy.
    EXPECT_EQ(record.lists[1].constData(), record.lists[3].constData());
    EXPECT_EQ(record.lists[3].constData(), record.lists[5].constData());
    EXPECT_NE(record.lists[0].constData(), record.lists[2].constData());
    // The working list is not the caller's container, yet every list holds the caller's category
    // node. The list is copied while the nodes are shared.
    EXPECT_NE(tree.constData(), record.lists[1].constData());
    for (const FeedTree& list : record.lists) EXPECT_EQ(list.first(), tree.first());
}

// The executor pauses the run while c1 runs, so c2 shows paused and is not called until the
// listener resumes.
TEST_F(InstallProgramsUsecaseTest, aPauseHoldsTheNextCommandUntilResumed) {
    behave([this](BaseCommand command) -> QCoro::Task<InstallResult<BaseCommand>> {
        if (labelOf(command) == "c1") usecase.setStatus(InstallStatus::paused);
        co_return InstallResult<BaseCommand>::success(command);
    });
    const FeedTree tree = makeTree({{"A", {{"p", {"c1", "c2"}}}}});
    QStringList callsWhilePaused;

    const RunRecord record =
        recordRun(usecase.call(tree), [&](const FeedTree&, const RunRecord& soFar) {
            if (soFar.snapshots.last().contains("c2:paused")) {
                callsWhilePaused = executor->calls;
                // Resumes on the third identical paused snapshot, which shows that a held run
                // sends the same tree again while it waits.
                if (soFar.snapshots.count(soFar.snapshots.last()) == 3) {
                    usecase.setStatus(InstallStatus::ongoing);
                }
            }
        });

    const QString pausedLine = "A:executing{p:executing[c1:executed c2:paused]}";
    EXPECT_EQ(record.snapshots, (QStringList{
                                    "A:executing{p:executing[c1:executing c2:idle]}",
                                    "A:executing{p:executing[c1:executed c2:idle]}",
                                    pausedLine,
                                    pausedLine,
                                    pausedLine,
                                    "A:executing{p:executing[c1:executed c2:executing]}",
                                    "A:executed{p:executed[c1:executed c2:executed]}",
                                }));
    EXPECT_EQ(callsWhilePaused, QStringList{"c1"});
    EXPECT_EQ(executor->calls, (QStringList{"c1", "c2"}));
}

// The run is paused before it starts. The empty p1 is still executed and c1 shows paused, and the
// listener resumes at the third snapshot.
TEST_F(InstallProgramsUsecaseTest, programsWithoutCommandsAreStillExecutedWhilePaused) {
    usecase.setStatus(InstallStatus::paused);
    const FeedTree tree = makeTree({{"A", {{"p1", {}}, {"p2", {"c1"}}}}});

    const RunRecord record =
        recordRun(usecase.call(tree), [&](const FeedTree&, const RunRecord& soFar) {
            if (soFar.snapshots.size() == 3) usecase.setStatus(InstallStatus::ongoing);
        });

    ASSERT_GE(record.snapshots.size(), 3);
    EXPECT_EQ(record.snapshots[0], "A:executing{p1:executed[] p2:idle[c1:idle]}");
    EXPECT_EQ(record.snapshots[1], "A:executing{p1:executed[] p2:executing[c1:paused]}");
    EXPECT_EQ(record.snapshots.last(), "A:executed{p1:executed[] p2:executed[c1:executed]}");
}

// The abort is set while a1 runs. a2 still runs, since the abort waits for the next program, and
// p2, B and C are never started.
TEST_F(InstallProgramsUsecaseTest, anAbortTakesEffectAtTheNextProgram) {
    behave([this](BaseCommand command) -> QCoro::Task<InstallResult<BaseCommand>> {
        if (labelOf(command) == "a1") usecase.setStatus(InstallStatus::aborted);
        co_return InstallResult<BaseCommand>::success(command);
    });
    const FeedTree tree = makeTree({{"A", {{"p1", {"a1", "a2"}}, {"p2", {"a3"}}}},
                                    {"B", {{"p3", {"b1"}}}},
                                    {"C", {{"p4", {"c1"}}}}});

    const RunRecord record = recordRun(usecase.call(tree));

    const QString rest = " | B:idle{p3:idle[b1:idle]} | C:idle{p4:idle[c1:idle]}";
    EXPECT_EQ(record.snapshots,
              (QStringList{
                  "A:executing{p1:executing[a1:executing a2:idle] p2:idle[a3:idle]}" + rest,
                  "A:executing{p1:executing[a1:executed a2:idle] p2:idle[a3:idle]}" + rest,
                  "A:executing{p1:executing[a1:executed a2:executing] p2:idle[a3:idle]}" + rest,
                  "A:executing{p1:executed[a1:executed a2:executed] p2:idle[a3:idle]}" + rest,
              }));
    EXPECT_TRUE(record.done);
    EXPECT_EQ(executor->calls, (QStringList{"a1", "a2"}));
    // A and B are marked aborted although B never started, and C is left idle.
    EXPECT_EQ(describe(tree),
              "A:aborted{p1:executed[a1:executed a2:executed] p2:idle[a3:idle]} | "
              "B:aborted{p3:idle[b1:idle]} | C:idle{p4:idle[c1:idle]}");
}

// An abort asked for while a2 is held lets the rest of p1, a2 and a3, run before the run stops.
// stopNow, by contrast, runs not even the held command.
TEST_F(InstallProgramsUsecaseTest, anAbortWhilePausedRunsTheRestOfTheProgramFirst) {
    behave([this](BaseCommand command) -> QCoro::Task<InstallResult<BaseCommand>> {
        if (labelOf(command) == "a1") usecase.setStatus(InstallStatus::paused);
        co_return InstallResult<BaseCommand>::success(command);
    });
    const FeedTree tree =
        makeTree({{"A", {{"p1", {"a1", "a2", "a3"}}, {"p2", {"a4"}}}}, {"B", {{"p3", {"b1"}}}}});

    const RunRecord record =
        recordRun(usecase.call(tree), [&](const FeedTree&, const RunRecord& soFar) {
            if (soFar.snapshots.last().contains("a2:paused")) {
                usecase.setStatus(InstallStatus::aborted);
            }
        });

    EXPECT_EQ(executor->calls, (QStringList{"a1", "a2", "a3"}));
    EXPECT_TRUE(record.snapshots.contains(
        "A:executing{p1:executing[a1:executed a2:paused a3:idle] p2:idle[a4:idle]} | "
        "B:idle{p3:idle[b1:idle]}"));
    EXPECT_EQ(describe(tree),
              "A:aborted{p1:executed[a1:executed a2:executed a3:executed] p2:idle[a4:idle]} | "
              "B:aborted{p3:idle[b1:idle]}");
}

// The run is already aborted, so no snapshot is sent, A is marked aborted, B is left idle and the
// executor is never called.
TEST_F(InstallProgramsUsecaseTest, anAbortBeforeTheStartRunsNothing) {
    usecase.setStatus(InstallStatus::aborted);
    const FeedTree tree = makeTree({{"A", {{"p1", {"a1"}}}}, {"B", {{"p2", {"b1"}}}}});

    const RunRecord record = recordRun(usecase.call(tree));

    EXPECT_TRUE(record.snapshots.isEmpty());
    EXPECT_TRUE(record.done);
    EXPECT_TRUE(executor->calls.isEmpty());
    EXPECT_EQ(describe(tree), "A:aborted{p1:idle[a1:idle]} | B:idle{p2:idle[b1:idle]}");
}

// A thrown InstallationError, unlike a returned failure, ends the whole run. a2 is failed, a3
// stays idle rather than notRun, and the error's message is the single stream error.
TEST_F(InstallProgramsUsecaseTest, anErrorMarksItsCommandFailedAndEndsTheRun) {
    behave([](BaseCommand command) -> QCoro::Task<InstallResult<BaseCommand>> {
        if (labelOf(command) == "a2") throw InstallationError("Cannot create the folder \"x\"");
        co_return InstallResult<BaseCommand>::success(command);
    });
    const FeedTree tree = makeTree({{"A", {{"p1", {"a1", "a2", "a3"}}}}, {"B", {{"p2", {"b1"}}}}});

    const RunRecord record = recordRun(usecase.call(tree));

    EXPECT_EQ(
        record.snapshots.last(),
        "A:executing{p1:executing[a1:executed a2:failed a3:idle]} | B:idle{p2:idle[b1:idle]}");
    EXPECT_EQ(record.errors, QStringList{"Cannot create the folder \"x\""});
    EXPECT_TRUE(record.done);
    EXPECT_EQ(executor->calls, (QStringList{"a1", "a2"}));
}

// The executor sleeps 30 ms per command, so the run is still inside a1 when the listener cancels.
TEST_F(InstallProgramsUsecaseTest, cancellingStopsTheRunAfterTheCommandUnderWay) {
    behave([](BaseCommand command) -> QCoro::Task<InstallResult<BaseCommand>> {
        co_await QCoro::sleepFor(30ms);
        co_return InstallResult<BaseCommand>::success(command);
    });
    const FeedTree tree = makeTree({{"A", {{"p1", {"a1", "a2"}}}}});
    int snapshots = 0;
    // Listens directly so that the subscription can be cancelled once the first snapshot is in.
    Subscription subscription = usecase.call(tree).listen([&](const FeedTree&) { ++snapshots; });

    ASSERT_TRUE(waitUntil([&] { return snapshots == 1; }));
    subscription.cancel();
    // a1 is let finish its 30 ms, then 80 ms more pass with nothing expected. In that time a2
    // would have been called and a snapshot sent, had the run gone on.
    waitUntil([&] {
        return tree.first()->programs.first()->commands.first()->executionState ==
               ExecutionState::executed;
    });
    waitUntil([] { return false; }, 80ms);

    EXPECT_EQ(snapshots, 1);
    EXPECT_EQ(executor->calls, QStringList{"a1"});
}

// Both records come from one stream. The first gets the two snapshots of a1, the second gets only
// one error and no snapshot, and the executor runs once.
TEST_F(InstallProgramsUsecaseTest, aRunCanBeListenedToOnlyOnce) {
    const Stream<FeedTree> stream = usecase.call(makeTree({{"A", {{"p1", {"a1"}}}}}));
    const RunRecord first = recordRun(stream);
    const RunRecord second = recordRun(stream);

    EXPECT_EQ(first.snapshots.size(), 2);
    EXPECT_TRUE(second.snapshots.isEmpty());
    EXPECT_EQ(second.errors.size(), 1);
    EXPECT_EQ(executor->calls, QStringList{"a1"});
}

}  // namespace
