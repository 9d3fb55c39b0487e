// Closing the main window while an installation runs, driven as a user would.

#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>
#include <QTest>
#include <array>

#include "core/async/blocking_wait.h"
#include "core/data/entities/commands/command_execute.h"
#include "core/data/entities/commands/command_make_dir.h"
#include "core/localization/translator.h"
#include "core/navigation/router.h"
#include "core/providers/data_source_providers.h"
#include "features/installation/domain/failures/failure_stopped.h"
#include "features/installation/presentation/controllers/install_programs_controller.h"
#include "features/installation/presentation/providers/controller_providers.h"
#include "features/installation/presentation/providers/installation_timings.h"
#include "features/installation/presentation/screens/installation_screen/installation_tree_model.h"
#include "support/feed_ticks.h"
#include "support/install_test_files.h"
#include "support/main_window_harness.h"
#include "support/process_probe.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using testing::MainWindowHarness;

// The time limit for each wait on processes or on the window in these tests.
constexpr int kCloseWaitMs = 15000;

#ifndef Q_OS_WIN

// Compiled only where Q_OS_WIN is not defined. The test drives a shell script through the real
// main window, its router and its controller.
class InstallationWindowCloseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set in SetUp so the container holds these timings before any test reads the controller.
        harness.container().set(installationTimingsProvider, InstallationTimings{5ms, 120ms});
    }

    /// Category "Tools" with "Hung", whose first command hangs with a process it started and
    /// two that left its process group (setsid, a double fork), and "Next".
    void addHungProgram() {
        // The script writes its own pid, starts a setsid process, a double-forked sleep and a
        // background sleep whose pid goes to child.pid. It then waits, so it never ends by itself.
        testing::writeShellScript("hang.sh",
                                  "echo $$ > parent.pid\n"
                                  "setsid -f sh -c 'echo $$ > setsid.pid; exec sleep 777'\n"
                                  "sh -c '(sleep 777 & echo $! > double.pid) &'\n"
                                  "sleep 1000 &\n"
                                  "echo $! > child.pid\n"
                                  "wait\n");
        auto& c = harness.container();
        blockingWait(
            c.read(categoryDataSourceProvider)->createCategory(Category("tools", "Tools")));
        const auto storage = ProgramCommandStorageType::persistent;
        blockingWait(
            c.read(programDataSourceProvider)
                ->insert(Program("hung", "tools", "Hung", std::nullopt, false, false, storage)));
        blockingWait(
            c.read(programDataSourceProvider)
                ->insert(Program("next", "tools", "Next", std::nullopt, false, false, storage)));
        blockingWait(
            c.read(commandDataSourceProvider)
                ->replaceCommandsOfProgram(
                    "hung", {CommandExecute("", "hung", 0, FileSystemEntity::file("hang.sh"),
                                            std::nullopt, {}),
                             CommandMakeDir("", "hung", 1, FileSystemEntity::directory("after"))}));
        blockingWait(
            c.read(commandDataSourceProvider)
                ->replaceCommandsOfProgram(
                    "next", {CommandMakeDir("", "next", 0, FileSystemEntity::directory("next"))}));
        // Both programs are selected, so "Next" would run after "Hung" if the run went on.
        ASSERT_TRUE(testing::tickPrograms(c, {"hung", "next"}));
    }
    /// Opens the installation page and waits until the hung program and its child run.
    void startRun() {
        harness.container().read(routerProvider)->push(route_paths::installation);
        harness.settle();
        // Waits until all four pid files hold a pid; a value of 0 counts as not yet written.
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                for (const char* file : {"parent.pid", "child.pid", "setsid.pid", "double.pid"}) {
                    if (testing::pidIn(file) == 0) return false;
                }
                return true;
            },
            kCloseWaitMs));
        parent = testing::pidIn("parent.pid");
        child = testing::pidIn("child.pid");
        escaped = {testing::pidIn("setsid.pid"), testing::pidIn("double.pid")};
        // Every started pid is registered with leftovers, including the two that escaped the
        // process group.
        for (const pid_t pid : {parent, child, escaped[0], escaped[1]}) leftovers.add(pid);
    }
    /// Closes the window as its close button does and waits until the question is asked.
    bool closeAndWaitForTheQuestion() {
        // The close is expected to be held back during a run. The wait ends when the message's
        // parent dialog reports that it is opened.
        harness.window().close();
        const bool asked = QTest::qWaitFor(
            [&] {
                QQuickItem* message = harness.visibleItem("closeDuringInstallationMessage");
                QObject* dialog = message ? message->parent() : nullptr;
                return dialog && dialog->property("opened").toBool();
            },
            kCloseWaitMs);
        harness.settle();
        return asked;
    }
    [[nodiscard]] bool shown(const char* name) const {
        return harness.visibleItem(QString::fromUtf8(name)) != nullptr;
    }
    void press(const char* name) {
        QQuickItem* item = harness.visibleItem(QString::fromUtf8(name));
        ASSERT_NE(item, nullptr) << name;
        harness.click(*item);
    }
    [[nodiscard]] std::shared_ptr<InstallProgramsController> controller() {
        return harness.container().read(installProgramsControllerProvider);
    }

    // Marked mutable because the const shown() calls into the harness.
    mutable MainWindowHarness harness{QSize(1100, 720), Locale("en", "US")};
    pid_t parent = 0;
    pid_t child = 0;
    // The pids from setsid.pid and double.pid, the processes that left the script's process group.
    std::array<pid_t, 2> escaped{};
    testing::LeftoverKiller leftovers;
};

TEST_F(InstallationWindowCloseTest, closingDuringARunAsksAndYesEndsTheProgramThenCloses) {
    addHungProgram();
    startRun();

    // "no": the run and the window stay.
    ASSERT_TRUE(closeAndWaitForTheQuestion());
    EXPECT_TRUE(harness.window().isVisible());
    EXPECT_EQ(harness.visibleItem("closeDuringInstallationMessage")->property("text").toString(),
              "The command that is running now is ended, together with every program it "
              "started, and Vantrel closes. Programs already installed stay installed.");
    // "No" has to leave the run ongoing and all four processes alive.
    press("closeDuringInstallationNo");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !shown("closeDuringInstallationMessage"); }, kCloseWaitMs));
    EXPECT_TRUE(harness.window().isVisible());
    EXPECT_EQ(controller()->status(), InstallStatus::ongoing);
    EXPECT_TRUE(controller()->runUnderWay());
    for (const pid_t pid : {parent, child, escaped[0], escaped[1]}) {
        EXPECT_FALSE(testing::processEnded(pid)) << pid;
    }

    // "yes": the program and its child end, nothing further runs, then the window closes.
    ASSERT_TRUE(closeAndWaitForTheQuestion());
    // The controller is kept before "Yes", so its tree and status can still be read after the
    // window closes.
    const auto run = controller();
    press("closeDuringInstallationYes");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !harness.window().isVisible(); }, kCloseWaitMs));
    EXPECT_FALSE(run->runUnderWay());
    EXPECT_EQ(run->status(), InstallStatus::aborted);
    EXPECT_TRUE(testing::processEnded(parent));
    // The child may end a little after its parent, so the test waits for it. The escaped processes
    // are checked with processGone.
    EXPECT_TRUE(testing::waitUntilEnded(child)) << "child " << child;
    for (const pid_t pid : escaped) EXPECT_TRUE(testing::processGone(pid)) << "escaped " << pid;
    // The first command of "Hung" is the one that was running, and it is marked failed with a
    // FailureStopped.
    const InteractableCommandPtr stopped = run->tree().first()->programs.first()->commands.first();
    EXPECT_EQ(stopped->executionState, ExecutionState::failed);
    ASSERT_NE(dynamic_cast<const FailureStopped*>(stopped->failure.get()), nullptr);
    EXPECT_EQ(InstallationTreeModel::failureText(*stopped->failure,
                                                 *harness.container().read(translatorProvider)),
              "Ended when the installation was stopped.");
    // The missing folders show that neither Hung's second command nor program "Next" ran after the
    // stop.
    EXPECT_FALSE(QDir("after").exists());
    EXPECT_FALSE(QDir("next").exists());
}

// Without a run, closing is not held back: the window hides at once and no question appears.
TEST_F(InstallationWindowCloseTest, withoutARunTheWindowClosesAtOnce) {
    harness.settle();
    harness.window().close();
    EXPECT_FALSE(harness.window().isVisible());
    EXPECT_FALSE(shown("closeDuringInstallationMessage"));
}

#endif

}  // namespace
}  // namespace vantrel
