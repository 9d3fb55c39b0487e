// The installation page driven as a user would, over a catalogue in a temporary working folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "core/async/blocking_wait.h"
#include "core/data/data_sources/script_file_data_source.h"
#include "core/data/entities/script_file.h"
#include "core/navigation/router.h"
#include "core/providers/data_source_providers.h"
#include "features/installation/domain/command_executor/executors/command_executor_execute.h"
#include "features/installation/presentation/controllers/install_programs_controller.h"
#include "features/installation/presentation/providers/command_executor_providers.h"
#include "features/installation/presentation/providers/controller_providers.h"
#include "features/installation/presentation/providers/installation_timings.h"
#include "features/installation/presentation/screens/installation_screen/installation_screen_view_model.h"
#include "features/management/presentation/viewmodels/feed_controller.h"
#include "support/faulting_copy_executor.h"
#include "support/feed_ticks.h"
#include "support/install_test_files.h"
#include "support/main_window_harness.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using testing::MainWindowHarness;

// The limit for every waitFor below. When it runs out, qWaitFor returns false and the surrounding
// ASSERT ends the test.
constexpr int kWaitMs = 15000;

// Fixture that builds a catalogue through the container's data sources, ticks programs and drives
// the page through its named QML items. The run's states are read from the view model's tree
// model.
class InstallationScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These default timings apply to each test; a test that needs others sets them again
        // before it opens the page.
        harness.container().set(installationTimingsProvider, InstallationTimings{5ms, 120ms});
    }

    /// A category "tools" holding programs added by addProgram.
    void addProgram(const QString& id, const QString& name, const QList<BaseCommand>& commands,
                    ProgramCommandStorageType storage = ProgramCommandStorageType::persistent,
                    const QString& categoryId = QStringLiteral("tools")) {
        auto& c = harness.container();
        auto categories = c.read(categoryDataSourceProvider);
        // The category is created only when it is absent, so several addProgram calls can share
        // "tools". Its title is the id upper-cased ("tools" → "TOOLS", "zzz" → "ZZZ"), which is
        // why the tests look up those titles.
        if (!blockingWait(categories->checkExistenceById(categoryId))) {
            blockingWait(categories->createCategory(Category(categoryId, categoryId.toUpper())));
        }
        blockingWait(
            c.read(programDataSourceProvider)
                ->insert(Program(id, categoryId, name, std::nullopt, false, false, storage)));
        // An empty list skips the commands table, as a script-stored program that gets its
        // commands from a file does.
        if (!commands.isEmpty()) {
            blockingWait(c.read(commandDataSourceProvider)->replaceCommandsOfProgram(id, commands));
        }
    }
    void tick(const QStringList& ids) {
        ASSERT_TRUE(vantrel::testing::tickPrograms(harness.container(), ids));
    }

    /// Opens the page as the install button does.
    void openPage() {
        // Pushes the route directly rather than clicking Install; settle lets QML build the page
        // before it is looked up.
        harness.container().read(routerProvider)->push(route_paths::installation);
        harness.settle();
        ASSERT_NE(page(), nullptr);
    }

    [[nodiscard]] QQuickItem* page() const { return harness.visibleItem("installationScreen"); }
    [[nodiscard]] InstallationScreenViewModel* viewModel() const {
        QQuickItem* p = page();
        // Null when the page is not shown, which is what the test that waits for the view model
        // polls on.
        return p ? p->property("viewModel").value<InstallationScreenViewModel*>() : nullptr;
    }
    /// The visible item of that name (the page's own, not one of the page below), else any.
    [[nodiscard]] QQuickItem& item(const char* name) const {
        QQuickItem* found = harness.visibleItem(QString::fromUtf8(name));
        // Falls back to a hidden item, and throws when none exists at all, so a missing name fails
        // the test loudly instead of dereferencing null.
        if (!found) found = harness.item(QString::fromUtf8(name));
        if (!found) throw std::runtime_error(std::string("no item ") + name);
        return *found;
    }
    [[nodiscard]] bool shown(const char* name) const {
        return harness.visibleItem(QString::fromUtf8(name)) != nullptr;
    }
    [[nodiscard]] QString text(const char* name) const {
        return item(name).property("text").toString();
    }
    [[nodiscard]] bool enabled(const char* name) const {
        return item(name).property("enabled").toBool();
    }
    [[nodiscard]] QString location() const {
        return harness.container().read(routerProvider)->location();
    }
    [[nodiscard]] InstallStatus status() const {
        return harness.container().read(installStatusProvider);
    }

    /// The row of the tree whose title is title (the first one), or -1.
    [[nodiscard]] int rowOf(const QString& title) const {
        const InstallationTreeModel& model = viewModel()->treeModel();
        // Scans from the top and returns the first match. With two "Make folder" rows, rowOf("Make
        // folder") is the upper one, and the tests reach the next command as that row + 1.
        for (int row = 0; row < model.count(); ++row) {
            if (model.valueAt(row, "title").toString() == title) return row;
        }
        return -1;
    }
    [[nodiscard]] QString stateAt(int row) const {
        return viewModel()->treeModel().valueAt(row, "executionState").toString();
    }
    [[nodiscard]] QString stateOf(const QString& title) const {
        const int row = rowOf(title);
        // "(none)" stands in for a missing row so that a failed comparison prints a readable
        // value.
        return row < 0 ? QStringLiteral("(none)") : stateAt(row);
    }
    /// The state the page shows for the first row titled title, and its text as drawn.
    [[nodiscard]] QString shownOf(const QString& title) const {
        const int row = rowOf(title);
        if (row < 0) return QStringLiteral("(none)");
        // shownState can differ from executionState: while paused, a command the run still holds
        // as executing shows as paused.
        return viewModel()->treeModel().valueAt(row, "shownState").toString();
    }
    [[nodiscard]] QString drawnStateOf(const QString& title) const {
        const int row = rowOf(title);
        QQuickItem& tree = item("installationTree");
        QQuickItem* delegate = nullptr;
        // The tree's own itemAtIndex gives the delegate drawn for that row. The label's text is
        // what the user sees, and "(not drawn)" is returned when no nodeState label is found below
        // it.
        QMetaObject::invokeMethod(&tree, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, delegate),
                                  Q_ARG(int, row));
        QQuickItem* label = testing::findItemBelow(delegate, QStringLiteral("nodeState"));
        return label ? label->property("text").toString() : QStringLiteral("(not drawn)");
    }
    [[nodiscard]] QString drawnStateColourOf(const QString& title) const {
        const int row = rowOf(title);
        QQuickItem& tree = item("installationTree");
        QQuickItem* delegate = nullptr;
        QMetaObject::invokeMethod(&tree, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, delegate),
                                  Q_ARG(int, row));
        QQuickItem* label = testing::findItemBelow(delegate, QStringLiteral("nodeState"));
        // QColor::name() gives lower-case "#rrggbb", the form the colour checks compare against.
        return label ? label->property("color").value<QColor>().name() : QString();
    }
    [[nodiscard]] QString countdownColour() const {
        return item("countdownBar").property("color").value<QColor>().name();
    }
    bool waitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, kWaitMs);
    }
    /// Presses a button and lets the page settle.
    void press(const char* name) { harness.click(item(name)); }

    // Mutable so the const query helpers above can call the harness.
    mutable MainWindowHarness harness{QSize(1100, 720), Locale("en", "US")};
};

#ifndef Q_OS_WIN
TEST_F(InstallationScreenTest, aRunShowsEachCommandsOutcomeThenCountsDownAndReturnsToTheFeed) {
    // The path has a space in it, and the test checks that the copy still lands as target/app.txt.
    testing::writeFile("downloads/setup files/app.txt", "app");
    QDir().mkpath("target");
    // install.sh sleeps 1 s, so the countdown bar is still hidden when the page is first checked.
    testing::writeShellScript("driver/install.sh", "sleep 1\nexit 0\n");
    harness.container().set(installationTimingsProvider, InstallationTimings{5ms, 300ms});
    addProgram(
        "editor", "Editor",
        {CommandCopy("", "editor", 0, FileSystemEntity::file("downloads/setup files/app.txt"),
                     FileSystemEntity::directory("target")),
         CommandMakeDir("", "editor", 1, FileSystemEntity::directory("target/plugins"))});
    addProgram("driver", "Driver",
               {CommandExecute("", "driver", 0, FileSystemEntity::file("driver/install.sh"),
                               std::nullopt, {})});
    tick({"editor", "driver"});

    openPage();
    EXPECT_EQ(text("pageTitle"), "Installing programs");
    EXPECT_TRUE(enabled("pauseResumeButton"));
    EXPECT_TRUE(enabled("abortButton"));
    EXPECT_FALSE(shown("countdownBar"));
    ASSERT_TRUE(waitFor([&] { return shown("countdownBar"); }));

    const InstallationTreeModel& tree = viewModel()->treeModel();
    EXPECT_EQ(stateOf("TOOLS"), "executed");
    EXPECT_EQ(stateOf("Editor"), "executed");
    EXPECT_EQ(stateOf("Driver"), "executed");
    const int copy = rowOf("Copy");
    ASSERT_GE(copy, 0);
    EXPECT_EQ(stateAt(copy), "executed");
    // The details list the copied file by its name only and the target folder as given.
    EXPECT_EQ(tree.valueAt(copy, "details").toStringList(),
              (QStringList{"Copy: app.txt", "To: target"}));
    EXPECT_EQ(stateOf("Make folder"), "executed");
    const int run = rowOf("Run");
    EXPECT_EQ(stateAt(run), "executed");
    EXPECT_EQ(tree.valueAt(run, "stateText").toString(), "done");
    EXPECT_EQ(tree.valueAt(run, "failureText").toString(), "");
    EXPECT_TRUE(QFileInfo("target/app.txt").isFile());
    EXPECT_TRUE(QFileInfo("target/plugins").isDir());

    EXPECT_EQ(item("installationProgress").property("value").toDouble(), 100.0);
    EXPECT_TRUE(shown("openReportButton"));
    EXPECT_FALSE(shown("endedWithTroubleBar"));
    EXPECT_FALSE(enabled("pauseResumeButton"));
    EXPECT_FALSE(enabled("abortButton"));
    EXPECT_FALSE(shown("installationErrorBar"));
    // Green for a clean run, against #c42b1c for a run that ended with trouble.
    EXPECT_EQ(countdownColour(), "#0e700e");

    // Collects each distinct countdown text until the router is back at "/". A text is added only
    // when it changes, so each second appears once. shown() is checked before text() because
    // text() throws once the page is gone.
    QStringList countdown{text("countdownText")};
    ASSERT_TRUE(waitFor([&] {
        if (page() != nullptr && shown("countdownText") &&
            countdown.last() != text("countdownText")) {
            countdown << text("countdownText");
        }
        return location() == "/";
    }));
    // The first text shows 5 s, and at least four distinct texts must be seen, including the 1 s
    // one.
    EXPECT_EQ(countdown.first(), "Installation finished. Closing in 5 s.");
    EXPECT_GE(countdown.size(), 4) << countdown.join(" | ").toStdString();
    EXPECT_TRUE(countdown.contains("Installation finished. Closing in 1 s."))
        << countdown.join(" | ").toStdString();
    harness.settle();
    // After returning to the feed, the page is torn down, not merely hidden.
    EXPECT_EQ(page(), nullptr);
}
#endif

TEST_F(InstallationScreenTest, quickCommandsReachTheRowsOncePerTurnOfTheEventLoop) {
    // 60 folders made one after the other without waiting: the run's many snapshots between
    // two turns of the event loop change each row once, to what it ends as.
    harness.container().set(installationTimingsProvider, InstallationTimings{300ms, 120ms});
    QList<BaseCommand> commands;
    for (int i = 0; i < 30; ++i) {
        commands << CommandMakeDir("", "a", i, FileSystemEntity::directory(QString("a/%1").arg(i)));
    }
    addProgram("a", "A", commands);
    QList<BaseCommand> more;
    for (int i = 0; i < 30; ++i) {
        more << CommandMakeDir("", "b", i, FileSystemEntity::directory(QString("b/%1").arg(i)));
    }
    addProgram("b", "B", more);
    tick({"a", "b"});

    harness.container().read(routerProvider)->push(route_paths::installation);
    // Waits only for the view model, not for openPage's settle, so the connection is made before
    // the run's snapshots arrive.
    ASSERT_TRUE(waitFor([&] { return viewModel() != nullptr; }));
    // Watched from before the run starts: its rows come with its first snapshot, and the
    // rest of the run follows in the same stretch, before the event loop turns again.
    const InstallationTreeModel& tree = viewModel()->treeModel();
    // Counts the dataChanged signals per row. A signal that covers a range adds one to each row in
    // it, from top to bottom.
    QHash<int, int> changes;
    QObject::connect(&tree, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& top, const QModelIndex& bottom) {
                         for (int row = top.row(); row <= bottom.row(); ++row) ++changes[row];
                     });
    ASSERT_TRUE(waitFor([&] { return shown("countdownBar"); }));
    // 63 rows = 1 category + 2 programs + 30 + 30 commands.
    ASSERT_EQ(tree.count(), 63);

    int commandRows = 0;
    for (int row = 0; row < tree.count(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(stateAt(row), "executed");
        if (tree.valueAt(row, "nodeKind").toString() != "command") continue;
        ++commandRows;
        // Each command row must change exactly once, straight to executed.
        EXPECT_EQ(changes.value(row), 1);
    }
    EXPECT_EQ(commandRows, 60);
    EXPECT_EQ(item("installationProgress").property("value").toDouble(), 100.0);
    // b/29 is the last folder of the last program.
    EXPECT_TRUE(QFileInfo("b/29").isDir());
}

/// Commands that take long enough for a user to press the buttons in between.
QList<BaseCommand> slowCommands(const QString& programId, int count) {
    // Every command runs slow.sh in index order. With slow.sh sleeping 0.15 s, 8 commands keep a
    // program running for about 1.2 s.
    QList<BaseCommand> commands;
    for (int i = 0; i < count; ++i) {
        commands << CommandExecute("", programId, i, FileSystemEntity::file("slow.sh"),
                                   std::nullopt, {});
    }
    return commands;
}

#ifndef Q_OS_WIN
TEST_F(InstallationScreenTest, pauseResumeAndAbortFollowTheUsersAnswers) {
    testing::writeShellScript("slow.sh", "sleep 0.15\n");
    addProgram("first", "First", slowCommands("first", 8));
    addProgram("second", "Second", slowCommands("second", 2));
    // Third sits in a second category, "zzz", so the abort can be seen across categories.
    addProgram("third", "Third", slowCommands("third", 1), ProgramCommandStorageType::persistent,
               "zzz");
    tick({"first", "second", "third"});
    openPage();
    ASSERT_TRUE(waitFor([&] { return stateOf("First") == "executing"; }));

    press("pauseResumeButton");
    // Pause takes effect before the click returns; only the row's text is waited for.
    EXPECT_EQ(status(), InstallStatus::paused);
    EXPECT_EQ(text("pauseResumeButton"), "Resume");
    ASSERT_TRUE(waitFor([&] {
        const InstallationTreeModel& tree = viewModel()->treeModel();
        for (int row = 0; row < tree.count(); ++row) {
            if (stateAt(row) == "paused")
                return tree.valueAt(row, "stateText").toString() == "paused";
        }
        return false;
    }));
    press("pauseResumeButton");
    EXPECT_EQ(status(), InstallStatus::ongoing);
    EXPECT_EQ(text("pauseResumeButton"), "Pause");

    // Abort, then "no": the run goes on.
    press("abortButton");
    // The abort button pauses the run first, then asks.
    EXPECT_EQ(status(), InstallStatus::paused);
    ASSERT_TRUE(waitFor([&] { return shown("cancelInstallationMessage"); }));
    // The dialog's text is compared in full.
    EXPECT_EQ(text("cancelInstallationMessage"),
              "The program being installed now runs its remaining commands to the end; then the "
              "installation stops, and the programs after it are not installed. Programs already "
              "installed stay installed.");
    press("cancelInstallationNo");
    ASSERT_TRUE(waitFor([&] { return !shown("cancelInstallationMessage"); }));
    EXPECT_EQ(status(), InstallStatus::ongoing);
    EXPECT_EQ(text("pauseResumeButton"), "Pause");

    // Abort, then "yes": the program under way ends, the rest is aborted.
    ASSERT_EQ(stateOf("Second"), "idle");
    press("abortButton");
    ASSERT_TRUE(waitFor([&] { return shown("cancelInstallationYes"); }));
    press("cancelInstallationYes");
    EXPECT_EQ(status(), InstallStatus::aborted);
    EXPECT_FALSE(enabled("pauseResumeButton"));
    EXPECT_FALSE(enabled("abortButton"));
    // The button keeps the Resume text that the pause before the question gave it.
    EXPECT_EQ(text("pauseResumeButton"), "Resume");
    ASSERT_TRUE(waitFor([&] { return shown("endedWithTroubleBar"); }));
    // Both categories end aborted; First ran its remaining commands to executed, while Second and
    // Third never started.
    ASSERT_TRUE(waitFor([&] { return stateOf("ZZZ") == "aborted"; }));
    EXPECT_EQ(stateOf("TOOLS"), "aborted");
    EXPECT_EQ(stateOf("First"), "executed");
    EXPECT_EQ(stateOf("Second"), "idle");
    EXPECT_EQ(stateOf("Third"), "idle");
    EXPECT_EQ(item("endedWithTroubleBar").property("color").value<QColor>().name(), "#c42b1c");
    EXPECT_EQ(text("endedWithTroubleText"),
              "The installation was aborted. Open the report for details, and go back when you "
              "are done.");
    EXPECT_FALSE(shown("countdownBar"));
    EXPECT_TRUE(shown("openReportButton"));
    // Below 100 because Second and Third never ran.
    EXPECT_LT(item("installationProgress").property("value").toDouble(), 100.0);
    // An aborted run's page stays until the user leaves it; back then leaves at once.
    QTest::qWait(700);
    // Unlike a clean run, the aborted page has not closed by itself during the wait.
    EXPECT_EQ(location(), route_paths::installation);
    press("backButton");
    ASSERT_TRUE(waitFor([&] { return location() == "/"; }));
    // Back from an ended run leaves without asking.
    EXPECT_FALSE(shown("cancelInstallationMessage"));
}

TEST_F(InstallationScreenTest, whilePausedTheHeldCommandsProgramAndCategoryShowPaused) {
    testing::writeShellScript("slow.sh", "sleep 0.15\n");
    addProgram("first", "First", slowCommands("first", 8));
    addProgram("second", "Second", slowCommands("second", 1));
    tick({"first", "second"});
    openPage();
    ASSERT_TRUE(waitFor([&] { return stateOf("First") == "executing"; }));

    press("pauseResumeButton");
    // Both the program and its category show paused, while the rows' execution states stay
    // executing.
    ASSERT_TRUE(waitFor([&] { return shownOf("First") == "paused"; }));
    EXPECT_EQ(shownOf("TOOLS"), "paused");
    EXPECT_EQ(drawnStateOf("First"), "(paused)");
    EXPECT_EQ(drawnStateOf("TOOLS"), "(paused)");
    // Grey text for paused, against #a4262c for stopped.
    EXPECT_EQ(drawnStateColourOf("First"), "#323130");
    // The run's own states are the run's.
    EXPECT_EQ(stateOf("First"), "executing");
    EXPECT_EQ(stateOf("TOOLS"), "executing");
    EXPECT_EQ(shownOf("Second"), "idle");
    // An idle row draws its state label with nothing between the parentheses.
    EXPECT_EQ(drawnStateOf("Second"), "()");

    press("pauseResumeButton");
    ASSERT_TRUE(waitFor([&] { return shownOf("First") == "executing"; }));
    EXPECT_EQ(drawnStateOf("First"), "(running)");
    ASSERT_TRUE(waitFor([&] { return shown("countdownBar"); }));
    // The category reads "(done)" once the run has finished and the countdown bar is up.
    EXPECT_EQ(drawnStateOf("TOOLS"), "(done)");
}

TEST_F(InstallationScreenTest, theBackButtonAsksTheSameQuestionWithoutPausing) {
    testing::writeShellScript("slow.sh", "sleep 0.15\n");
    addProgram("first", "First", slowCommands("first", 6));
    tick({"first"});
    openPage();
    ASSERT_TRUE(waitFor([&] { return stateOf("First") == "executing"; }));

    press("backButton");
    ASSERT_TRUE(waitFor([&] { return shown("cancelInstallationMessage"); }));
    // Back asks without pausing: the run stays ongoing, and the route stays on the page while the
    // question is open.
    EXPECT_EQ(status(), InstallStatus::ongoing);
    EXPECT_EQ(location(), route_paths::installation);
    press("cancelInstallationNo");
    ASSERT_TRUE(waitFor([&] { return !shown("cancelInstallationMessage"); }));
    EXPECT_EQ(status(), InstallStatus::ongoing);

    press("backButton");
    ASSERT_TRUE(waitFor([&] { return shown("cancelInstallationYes"); }));
    press("cancelInstallationYes");
    // Answering yes from the back button's question aborts the run, as the abort button's does.
    EXPECT_EQ(status(), InstallStatus::aborted);
    ASSERT_TRUE(waitFor([&] { return shown("endedWithTroubleBar"); }));
    // This is the second back press; with the run over, it leaves at once.
    press("backButton");
    ASSERT_TRUE(waitFor([&] { return location() == "/"; }));
}
#endif

#ifndef Q_OS_WIN
// The run ends, and its countdown runs out, while the user looks at the settings: back from
// the settings never strands them on a page with nothing left to do.
TEST_F(InstallationScreenTest, aRunThatEndsWhileSettingsAreOpenLetsBackReturnToTheFeed) {
    testing::writeShellScript("slow.sh", "sleep 0.15\n");
    addProgram("first", "First", slowCommands("first", 3));
    tick({"first"});
    openPage();
    ASSERT_TRUE(waitFor([&] { return stateOf("First") == "executing"; }));
    // Opens the settings from the page while the run is going.
    press("settingsAction");
    ASSERT_TRUE(waitFor([&] { return location() == "/settings"; }));
    ASSERT_TRUE(waitFor([&] {
        // Compared with optional 0, so the wait ends only once the countdown reaches zero, not
        // while it is still unset.
        return harness.container().read(secondsBeforeEndProvider) == std::optional<int>(0);
    }));
    QTest::qWait(400);  // the last tick of the countdown
    // The countdown running out does not pull the user off the settings page.
    EXPECT_EQ(location(), "/settings");

    press("backButton");
    // Back from the settings skips the finished installation page and lands on the feed, with no
    // question asked.
    ASSERT_TRUE(waitFor([&] { return location() == "/"; }));
    harness.settle();
    EXPECT_EQ(page(), nullptr);
    EXPECT_FALSE(shown("cancelInstallationMessage"));
    EXPECT_TRUE(shown("programsFeedScreen"));
}

// Once the run is over there is nothing to cancel: back leaves at once, without a question.
TEST_F(InstallationScreenTest, backAfterTheRunEndedLeavesWithoutAsking) {
    testing::writeShellScript("slow.sh", "sleep 0.05\n");
    harness.container().set(installationTimingsProvider, InstallationTimings{5ms, 2000ms});
    addProgram("first", "First", slowCommands("first", 1));
    tick({"first"});
    openPage();
    // The countdown bar shows the run has ended; back is pressed while it is still up.
    ASSERT_TRUE(waitFor([&] { return shown("countdownBar"); }));
    press("backButton");
    ASSERT_TRUE(waitFor([&] { return location() == "/"; }));
    EXPECT_FALSE(shown("cancelInstallationMessage"));
}
#endif

TEST_F(InstallationScreenTest, withNothingTickedThePageCountsDownAndCloses) {
    openPage();
    ASSERT_TRUE(waitFor([&] { return shown("countdownBar"); }));
    // With nothing ticked, the tree is empty and the bar stays at 0 rather than reading full.
    EXPECT_EQ(viewModel()->treeModel().count(), 0);
    EXPECT_EQ(item("installationProgress").property("value").toDouble(), 0.0);
    EXPECT_EQ(countdownColour(), "#0e700e");
    EXPECT_FALSE(shown("installationErrorBar"));
    // Even an empty run closes the page by itself and returns to the feed.
    ASSERT_TRUE(waitFor([&] { return location() == "/"; }));
}

TEST_F(InstallationScreenTest, anErrorMidRunKeepsTheTreeAndShowsItsTextWithARedBar) {
    testing::writeFile("app.txt", "app");
    addProgram("editor", "Editor",
               {CommandMakeDir("", "editor", 0, FileSystemEntity::directory("one")),
                CommandCopy("", "editor", 1, FileSystemEntity::file("app.txt"),
                            FileSystemEntity::file("missing-folder/app.txt")),
                CommandMakeDir("", "editor", 2, FileSystemEntity::directory("never"))});
    // The override is made before the ticks and the page, so the run uses the faulting copy
    // executor.
    harness.container().overrideWithValue(
        commandExecutorCopyProvider,
        std::shared_ptr<CommandExecutorCopy>(std::make_shared<testing::FaultingCopyExecutor>()));
    tick({"editor"});
    openPage();
    ASSERT_TRUE(waitFor([&] { return shown("endedWithTroubleBar"); }));

    EXPECT_EQ(stateOf("Make folder"), "executed");
    EXPECT_EQ(stateOf("Copy"), "failed");
    // The command after the failed copy never started.
    EXPECT_EQ(stateAt(rowOf("Copy") + 1), "idle");
    // The program's own execution state stays executing after the run stops on the error.
    EXPECT_EQ(stateOf("Editor"), "executing");
    EXPECT_TRUE(shown("installationErrorBar"));
    EXPECT_TRUE(text("installationErrorText").contains("missing-folder"))
        << text("installationErrorText").toStdString();
    // The error text names the target folder of the failed copy.
    EXPECT_TRUE(text("installationErrorText").startsWith("The installation stopped because"));
    // The bar stops where the run stopped: two of three commands are finished with.
    EXPECT_NEAR(item("installationProgress").property("value").toDouble(), 200.0 / 3.0, 1e-6);
    EXPECT_EQ(item("endedWithTroubleBar").property("color").value<QColor>().name(), "#c42b1c");
    EXPECT_TRUE(
        text("endedWithTroubleText").startsWith("The installation stopped because of an error"));
    EXPECT_FALSE(shown("countdownBar"));
    EXPECT_TRUE(shown("openReportButton"));
    // The third command's folder was never made.
    EXPECT_FALSE(QFileInfo::exists("never"));
    press("backButton");
    ASSERT_TRUE(waitFor([&] { return location() == "/"; }));
}

/// Makes folders, except "explode", where it fails as a fault of Vantrel itself would.
class ExplodingMakeDir : public CommandExecutorMakeDir {
public:
    // Throws from inside the coroutine body, so the fault surfaces where the run awaits the task,
    // not at the call itself. Every other folder goes to the base executor, and its result is
    // awaited and passed on.
    QCoro::Task<InstallResult<CommandMakeDir>> call(CommandMakeDir command) override {
        if (command.targetDirectory().path() == QStringLiteral("explode")) {
            throw std::runtime_error("the folder table is corrupt");
        }
        auto made = CommandExecutorMakeDir::call(command);
        co_return co_await made;
    }
};

TEST_F(InstallationScreenTest, aRunStoppedByAnErrorShowsWhatWasUnderWayStoppedNeverRunning) {
    harness.container().overrideWithValue(
        commandExecutorMakeDirProvider,
        std::shared_ptr<CommandExecutorMakeDir>(std::make_shared<ExplodingMakeDir>()));
    addProgram("editor", "Editor",
               {CommandMakeDir("", "editor", 0, FileSystemEntity::directory("one")),
                CommandMakeDir("", "editor", 1, FileSystemEntity::directory("explode")),
                CommandMakeDir("", "editor", 2, FileSystemEntity::directory("never"))});
    addProgram("later", "Later",
               {CommandMakeDir("", "later", 0, FileSystemEntity::directory("l"))});
    addProgram("other", "Other", {CommandMakeDir("", "other", 0, FileSystemEntity::directory("o"))},
               ProgramCommandStorageType::persistent, "zzz");
    tick({"editor", "later", "other"});
    openPage();
    ASSERT_TRUE(waitFor([&] { return shown("endedWithTroubleBar"); }));
    ASSERT_TRUE(waitFor([&] { return shownOf("Editor") == "stopped"; }));

    const InstallationTreeModel& tree = viewModel()->treeModel();
    // The first "Make folder" row is "one", so the next row is the one for "explode", and the row
    // after it is "never".
    const int failed = rowOf("Make folder") + 1;
    EXPECT_EQ(tree.valueAt(failed, "shownState").toString(), "failed");
    EXPECT_EQ(tree.valueAt(failed + 1, "shownState").toString(), "idle");
    // An error stops the whole run: the program and category under way show stopped, and all later
    // programs and categories stay idle.
    EXPECT_EQ(shownOf("TOOLS"), "stopped");
    EXPECT_EQ(drawnStateOf("Editor"), "(stopped)");
    EXPECT_EQ(drawnStateOf("TOOLS"), "(stopped)");
    EXPECT_EQ(drawnStateColourOf("Editor"), "#a4262c");
    EXPECT_EQ(shownOf("Later"), "idle");
    EXPECT_EQ(shownOf("ZZZ"), "idle");
    EXPECT_EQ(shownOf("Other"), "idle");
    // The run's own states stay as the run left them.
    EXPECT_EQ(stateOf("Editor"), "executing");
    EXPECT_TRUE(text("installationErrorText").contains("the folder table is corrupt"))
        << text("installationErrorText").toStdString();
    EXPECT_FALSE(QFileInfo::exists("never"));
    // Neither the rest of Editor nor the later program Later ran, unlike the failed command in the
    // test that lets later programs go on.
    EXPECT_FALSE(QFileInfo::exists("l"));
}

TEST_F(InstallationScreenTest, aBrokenScriptShowsItsErrorAndBackReturnsAtOnce) {
    // A script-stored program has no command rows; its commands come from the script file
    // registered next.
    addProgram("scripted", "Scripted", {}, ProgramCommandStorageType::script);
    blockingWait(harness.container()
                     .read(scriptFileDataSourceProvider)
                     ->insert(ScriptFile("", "scripted", FileSystemEntity::file("bad.vts"))));
    // The first line is valid, yet fine is never made: the whole script is rejected before any
    // command runs.
    testing::writeFile("bad.vts", "makedir -p fine\ncopy -s only-a-source\n");
    tick({"scripted"});
    openPage();
    // The run cannot start, so only the error bar appears.
    ASSERT_TRUE(waitFor([&] { return shown("installationErrorBar"); }));

    const QString error = text("installationErrorText");
    EXPECT_TRUE(error.startsWith("The installation could not start")) << error.toStdString();
    EXPECT_TRUE(error.contains("copy -s only-a-source")) << error.toStdString();
    EXPECT_EQ(viewModel()->treeModel().count(), 0);
    // Abort is disabled because there is no run to cancel, and back returns without asking.
    EXPECT_FALSE(enabled("abortButton"));
    EXPECT_FALSE(QFileInfo::exists("fine"));

    press("backButton");
    ASSERT_TRUE(waitFor([&] { return location() == "/"; }));
    EXPECT_FALSE(shown("cancelInstallationMessage"));
}

#ifndef Q_OS_WIN
QJsonObject readJsonFile(const QString& path) {
    QFile file(path);
    // Returns an empty object when the file cannot be opened. Input that is not JSON also yields
    // an empty object, so the lookups that follow read undefined and the checks fail without
    // crashing.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

TEST_F(InstallationScreenTest, aFailedCommandShowsItsOutputAndThePageStaysWithItsReport) {
    testing::writeShellScript("driver/install.sh",
                              "echo 'downloading'\necho 'error: disk full' >&2\nexit 3\n");
    addProgram("driver", "Driver",
               {CommandMakeDir("", "driver", 0, FileSystemEntity::directory("made")),
                CommandExecute("", "driver", 1, FileSystemEntity::file("driver/install.sh"),
                               std::nullopt, {})});
    tick({"driver"});
    openPage();
    ASSERT_TRUE(waitFor([&] { return shown("endedWithTroubleBar"); }));

    const InstallationTreeModel& tree = viewModel()->treeModel();
    const int run = rowOf("Run");
    EXPECT_EQ(stateAt(run), "failed");
    EXPECT_EQ(tree.valueAt(run, "failureText").toString(), "Exit code 3, expected 0.");
    // stdout and stderr are both captured, in the order they were written.
    EXPECT_EQ(tree.valueAt(run, "output").toString(), "downloading\nerror: disk full\n");
    // A command that printed nothing has empty output.
    EXPECT_EQ(tree.valueAt(rowOf("Make folder"), "output").toString(), "");
    EXPECT_EQ(text("endedWithTroubleText"),
              "The installation ended, but some commands failed. Their last output is under "
              "them; open the report for details, and go back when you are done.");
    EXPECT_FALSE(shown("countdownBar"));

    // The output is folded under the reason; unfolded, it can be selected and copied.
    QQuickItem* delegate = nullptr;
    QMetaObject::invokeMethod(&item("installationTree"), "itemAtIndex",
                              Q_RETURN_ARG(QQuickItem*, delegate), Q_ARG(int, run));
    ASSERT_NE(delegate, nullptr);
    QQuickItem* toggle = testing::findItemBelow(delegate, QStringLiteral("nodeOutputToggle"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isVisible());
    // The output item is not created until its fold is opened.
    EXPECT_EQ(testing::findItemBelow(delegate, QStringLiteral("nodeOutput")), nullptr);
    EXPECT_EQ(delegate->property("outputShown").toBool(), false);
    harness.click(*toggle);
    QQuickItem* output = nullptr;
    ASSERT_TRUE(waitFor([&] {
        output = testing::findItemBelow(delegate, QStringLiteral("nodeOutput"));
        return output != nullptr;
    }));
    EXPECT_EQ(output->property("text").toString(), "downloading\nerror: disk full\n");
    EXPECT_TRUE(output->property("readOnly").toBool());
    EXPECT_TRUE(output->property("selectByMouse").toBool());
    // selectAll confirms that the unfolded output can be selected, not merely shown.
    QMetaObject::invokeMethod(output, "selectAll");
    EXPECT_TRUE(output->property("selectedText").toString().contains("error: disk full"));

    // The report: beside the page's button, in reports/ of the working folder.
    EXPECT_TRUE(shown("openReportButton"));
    const QString html = viewModel()->reportPath();
    ASSERT_TRUE(QFileInfo(html).isFile()) << html.toStdString();
    EXPECT_EQ(QFileInfo(html).dir().dirName(), "reports");
    // Swaps the last five characters for ".json", e.g. ".../reports/x.html" →
    // ".../reports/x.json".
    const QString jsonPath = html.left(html.size() - 5) + ".json";
    const QJsonObject report = readJsonFile(jsonPath);
    EXPECT_EQ(report["outcome"].toString(), "completed");
    EXPECT_EQ(report["totals"].toObject()["failed"].toInt(), 1);
    // commands[1] is the Execute command, the program's second.
    const QJsonObject failed = report["categories"][0]["programs"][0]["commands"][1].toObject();
    EXPECT_EQ(failed["failure"].toString(), "Exit code 3, expected 0.");
    EXPECT_EQ(failed["output"].toString(), "downloading\nerror: disk full\n");

    // It stays past the time a clean run takes to close.
    QTest::qWait(900);
    EXPECT_EQ(location(), route_paths::installation);
    press("backButton");
    ASSERT_TRUE(waitFor([&] { return location() == "/"; }));
}
#endif

#ifndef Q_OS_WIN
TEST_F(InstallationScreenTest, aFailedProgramStopsAnAllowedFailureGoesOnAndTheBarEndsFull) {
    testing::writeShellScript("driver/install.sh", "echo 'error: disk full' >&2\nexit 3\n");
    // The failing installer comes first, so Driver's folder command after it must be skipped.
    addProgram("driver", "Driver",
               {CommandExecute("", "driver", 0, FileSystemEntity::file("driver/install.sh"),
                               std::nullopt, {}),
                CommandMakeDir("", "driver", 1, FileSystemEntity::directory("after driver"))});
    CommandDelete removeOld("", "cleanup", 0, FileSystemEntity::file("old version.txt"), false);
    // Only this delete may fail without ending its program.
    removeOld.setContinuesOnFailure(true);
    addProgram("cleanup", "Cleanup",
               {removeOld, CommandMakeDir("", "cleanup", 1, FileSystemEntity::directory("clean"))});
    addProgram("editor", "Editor",
               {CommandMakeDir("", "editor", 0, FileSystemEntity::directory("editor"))});
    tick({"driver", "cleanup", "editor"});
    openPage();
    ASSERT_TRUE(waitFor([&] { return shown("endedWithTroubleBar"); }));

    // The failed installer ended its program; the later programs ran.
    EXPECT_FALSE(QFileInfo::exists("after driver"));
    EXPECT_TRUE(QFileInfo(QStringLiteral("clean")).isDir());
    EXPECT_TRUE(QFileInfo(QStringLiteral("editor")).isDir());

    const InstallationTreeModel& tree = viewModel()->treeModel();
    const int driver = rowOf("Driver");
    EXPECT_EQ(shownOf("TOOLS"), "failed");
    EXPECT_EQ(shownOf("Driver"), "failed");
    EXPECT_EQ(drawnStateOf("Driver"), "(failed)");
    // Driver's row + 1 is its installer and + 2 is the skipped folder command, which is marked
    // notRun with a reason.
    EXPECT_EQ(tree.valueAt(driver + 2, "shownState").toString(), "notRun");
    EXPECT_EQ(tree.valueAt(driver + 2, "failureText").toString(),
              "Not run: an earlier command of this program failed.");
    const int cleanup = rowOf("Cleanup");
    EXPECT_EQ(shownOf("Cleanup"), "executedWithWarnings");
    EXPECT_EQ(drawnStateOf("Cleanup"), "(done, with warnings)");
    // Cleanup's row + 1 is the delete, whose failure is kept as ignored; the program ends executed
    // with warnings.
    EXPECT_EQ(tree.valueAt(cleanup + 1, "shownState").toString(), "failedIgnored");
    EXPECT_EQ(tree.valueAt(cleanup + 1, "failureText").toString(), "Not found: old version.txt");
    EXPECT_EQ(shownOf("Editor"), "executed");

    // Every command is finished with, so the bar is full; its colour and the status say that
    // a program failed.
    EXPECT_DOUBLE_EQ(viewModel()->progress(), 100.0);
    EXPECT_DOUBLE_EQ(item("installationProgress").property("value").toDouble(), 100.0);
    EXPECT_TRUE(viewModel()->anyFailed());
    EXPECT_EQ(viewModel()->failedPrograms(), 1);
    EXPECT_EQ(viewModel()->programsWithWarnings(), 1);
    EXPECT_EQ(text("installationStatusText"), "Installation finished: 1 program failed");

    // The report says the same.
    const QString html = viewModel()->reportPath();
    const QJsonObject report = readJsonFile(html.left(html.size() - 5) + ".json");
    const QJsonArray programs = report["categories"][0]["programs"].toArray();
    EXPECT_EQ(report["categories"][0]["state"].toString(), "failed");
    EXPECT_EQ(programs[0]["state"].toString(), "failed");
    EXPECT_EQ(programs[0]["commands"][1]["state"].toString(), "notRun");
    EXPECT_EQ(programs[1]["state"].toString(), "executed");
    EXPECT_EQ(programs[1]["warnings"].toInt(), 1);
    // The report marks the allowed failure as ignored and counts it as a warning.
    EXPECT_TRUE(programs[1]["commands"][0]["ignored"].toBool());
    EXPECT_EQ(report["totals"].toObject()["programsFailed"].toInt(), 1);
}

TEST_F(InstallationScreenTest, aRunWhoseOnlyFailureIsAllowedCountsDownAndSaysSo) {
    CommandDelete removeOld("", "cleanup", 0, FileSystemEntity::file("old version.txt"), false);
    removeOld.setContinuesOnFailure(true);
    addProgram("cleanup", "Cleanup",
               {removeOld, CommandMakeDir("", "cleanup", 1, FileSystemEntity::directory("clean"))});
    tick({"cleanup"});
    openPage();
    ASSERT_TRUE(waitFor([&] { return shown("countdownBar"); }));

    EXPECT_FALSE(shown("endedWithTroubleBar"));
    // An allowed failure alone does not count as failed: the countdown runs and the trouble bar
    // stays hidden.
    EXPECT_FALSE(viewModel()->anyFailed());
    EXPECT_DOUBLE_EQ(viewModel()->progress(), 100.0);
    EXPECT_EQ(text("installationStatusText"),
              "Installation finished with allowed failures in 1 program");
    ASSERT_TRUE(waitFor([&] { return location() == "/"; }));
}
#endif

/// Reports every exec command as a success that asked for a restart, as a Windows installer
/// returning 3010 is.
class RestartingExecute : public CommandExecutorExecute {
public:
    // Never runs the file, so setup.exe need not exist. It fills in the output, flags the restart
    // and returns success.
    QCoro::Task<InstallResult<CommandExecute>> callReporting(CommandExecute command,
                                                             std::stop_token,
                                                             CommandRunDetails& details) override {
        details.output = QStringLiteral("Reboot required.\n");
        details.restartNeeded = true;
        co_return InstallResult<CommandExecute>::success(std::move(command));
    }
};

TEST_F(InstallationScreenTest, aCommandThatAsksForARestartIsShownAndTheRunStillCountsDown) {
    harness.container().overrideWithValue(
        commandExecutorExecuteProvider,
        std::shared_ptr<CommandExecutorExecute>(std::make_shared<RestartingExecute>()));
    addProgram("driver", "Driver",
               {CommandExecute("", "driver", 0, FileSystemEntity::file("setup.exe"), 3010, {})});
    tick({"driver"});
    openPage();
    ASSERT_TRUE(waitFor([&] { return shown("countdownBar"); }));

    EXPECT_EQ(stateOf("Run"), "executed");
    // The run stays executed, with the restart flag on its row.
    EXPECT_TRUE(viewModel()->treeModel().valueAt(rowOf("Run"), "restartNeeded").toBool());
    EXPECT_TRUE(shown("restartNeededBar"));
    EXPECT_EQ(text("restartNeededText"),
              "Restart the computer to finish the installation: a program asked for it.");
    EXPECT_TRUE(shown("nodeRestartNeeded"));
    EXPECT_TRUE(shown("openReportButton"));
    const QString html = viewModel()->reportPath();
    const QJsonObject report = readJsonFile(html.left(html.size() - 5) + ".json");
    // The restart is recorded both for the whole run and on the command in the report.
    EXPECT_TRUE(report["restartNeeded"].toBool());
    EXPECT_TRUE(report["categories"][0]["programs"][0]["commands"][0]["restartNeeded"].toBool());
    ASSERT_TRUE(waitFor([&] { return location() == "/"; }));
}

TEST_F(InstallationScreenTest, aReportThatCannotBeWrittenIsToldOnThePageAndChangesNothingElse) {
    // A plain file named "reports" stands where the reports folder would go, so the report cannot
    // be written.
    testing::writeFile("reports", "a file where the reports folder would be");
    addProgram("tool", "Tool", {CommandMakeDir("", "tool", 0, FileSystemEntity::directory("m"))});
    tick({"tool"});
    openPage();
    ASSERT_TRUE(waitFor([&] { return shown("countdownBar"); }));

    EXPECT_TRUE(shown("reportWarningText"));
    EXPECT_TRUE(text("reportWarningText")
                    .startsWith("The installation report could not be "
                                "written: "))
        << text("reportWarningText").toStdString();
    EXPECT_TRUE(text("reportWarningText").contains("reports"));
    // Without a report there is no button to open one, yet the commands still ran and the page
    // still closes.
    EXPECT_FALSE(shown("openReportButton"));
    EXPECT_EQ(stateOf("Make folder"), "executed");
    ASSERT_TRUE(waitFor([&] { return location() == "/"; }));
}

TEST_F(InstallationScreenTest, theScrollPositionSurvivesTheSnapshots) {
    for (int p = 0; p < 40; ++p) {
        // Zero-padded to two digits, e.g. 0 → "p00" and 39 → "p39".
        const QString id = QStringLiteral("p%1").arg(p, 2, 10, QChar(u'0'));
        QList<BaseCommand> commands;
        for (int c = 0; c < 3; ++c) {
            commands << CommandMakeDir("", id, c,
                                       FileSystemEntity::directory(id + "/" + QString::number(c)));
        }
        addProgram(id, "Program " + id, commands);
    }
    QStringList ids;
    // The same forty ids are rebuilt in the same order for the ticks.
    for (int p = 0; p < 40; ++p) ids << QStringLiteral("p%1").arg(p, 2, 10, QChar(u'0'));
    harness.container().set(installationTimingsProvider, InstallationTimings{5ms, 2000ms});
    tick(ids);
    openPage();
    // 40 programs × 3 commands + 40 programs + 1 category = 161 rows; waiting for more than 100
    // means the tree is well filled.
    ASSERT_TRUE(waitFor([&] { return viewModel()->treeModel().count() > 100; }));
    // Pausing stops the snapshots while the scroll position is set.
    press("pauseResumeButton");

    QQuickItem& tree = item("installationTree");
    tree.setProperty("contentY", 900.0);
    // Created after the scroll, so only resets made during the rest of the run are counted.
    QSignalSpy resets(viewModel()->tree(), &QAbstractItemModel::modelReset);
    press("pauseResumeButton");
    ASSERT_TRUE(waitFor([&] { return shown("countdownBar"); }));

    EXPECT_EQ(resets.size(), 0);
    // The rows are updated in place rather than reset, so the view keeps its scroll position.
    EXPECT_DOUBLE_EQ(tree.property("contentY").toDouble(), 900.0);
}

}  // namespace
}  // namespace vantrel
