// The installation page from the keyboard and as a screen reader hears it.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>
#include <QTest>

#include "core/async/blocking_wait.h"
#include "core/navigation/router.h"
#include "core/providers/data_source_providers.h"
#include "features/installation/presentation/controllers/install_programs_controller.h"
#include "features/installation/presentation/providers/controller_providers.h"
#include "features/installation/presentation/providers/installation_timings.h"
#include "support/feed_ticks.h"
#include "support/install_test_files.h"
#include "support/keyboard_walk.h"
#include "support/main_window_harness.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using testing::focusName;
using testing::focusRingShown;
using testing::MainWindowHarness;
using testing::press;
using testing::tabTo;
using testing::tabWalk;

#ifndef Q_OS_WIN
// Fixture that starts each test with the installation page opened from the keyboard and a run
// already ongoing. Twenty commands each run slow.sh, which sleeps 0.15 s. That keeps the run going
// for about 20 × 0.15 = 3 s, long enough for the key presses in the tests to land before it ends.
class InstallationKeyboard : public ::testing::Test {
protected:
    // The order of steps matters. The category must exist before the program that names it, the
    // program before its commands, and the ticks before Install is pressed, or the run would start
    // with nothing to do. The timings are set in the container before the page opens so the run
    // picks them up.
    void SetUp() override {
        auto& c = m_harness.container();
        c.set(installationTimingsProvider, InstallationTimings{5ms, 120ms});
        testing::writeShellScript("slow.sh", "sleep 0.15\n");
        blockingWait(
            c.read(categoryDataSourceProvider)->createCategory(Category("tools", "Tools")));
        blockingWait(c.read(programDataSourceProvider)
                         ->insert(Program("first", "tools", "First", std::nullopt, false, false,
                                          ProgramCommandStorageType::persistent)));
        QList<BaseCommand> commands;
        for (int i = 0; i < 20; ++i) {
            commands << CommandExecute("", "first", i, FileSystemEntity::file("slow.sh"),
                                       std::nullopt, {});
        }
        blockingWait(
            c.read(commandDataSourceProvider)->replaceCommandsOfProgram("first", commands));
        // A fatal assertion in SetUp makes gtest skip the test body, so a test never runs against
        // a half-built page.
        ASSERT_TRUE(testing::tickPrograms(c, {"first"}));
        // Key presses are sent to the window, so it must be active before tabTo and press are
        // used.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        // Opened from the keyboard, as a user without a mouse would.
        ASSERT_TRUE(tabTo(window(), "installButton"));
        press(window(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return location() == "/installation"; }));
        m_harness.settle();
        // Waiting for ongoing means every test starts mid-run, so pause and abort have something
        // to act on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return status() == InstallStatus::ongoing; }));
    }
    QQuickWindow& window() { return m_harness.window(); }
    QString location() { return m_harness.container().read(routerProvider)->location(); }
    // Reads the status from the container's provider rather than from the page, so a check sees
    // the state the run itself holds.
    InstallStatus status() { return m_harness.container().read(installStatusProvider); }
    // Returns null when no visible item has that name; the tests rely on this to tell that a
    // dialog has closed.
    QQuickItem* shown(const char* name) { return m_harness.visibleItem(QString::fromUtf8(name)); }

    // The fixed locale makes the button texts compared below English ("Pause", "Abort", "No").
    MainWindowHarness m_harness{QSize(1100, 720), Locale("en", "US")};
};

TEST_F(InstallationKeyboard, theFirstControlHasTheFocusAndTabWalksTheHeader) {
    // focusName yields "objectName:text", so the same button reads "pauseResumeButton:Pause" or
    // "pauseResumeButton:Resume" depending on its state.
    EXPECT_EQ(focusName(window()), "pauseResumeButton:Pause");
    EXPECT_TRUE(focusRingShown(window())) << "the page was opened from the keyboard";
    // Four Tabs bring the focus back to the pause button, so the header is a ring of exactly these
    // four controls.
    EXPECT_EQ(tabWalk(window(), 4),
              (QStringList{"abortButton:Abort", "backButton:Back", "settingsAction:Settings",
                           "pauseResumeButton:Pause"}));
}

TEST_F(InstallationKeyboard, spaceAndEnterPauseAndResumeAndTheStatusBarSaysSo) {
    QQuickItem* statusItem = shown("installationStatus");
    ASSERT_NE(statusItem, nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(statusItem);
    ASSERT_NE(face, nullptr);
    // The status line must reach a screen reader as a status bar, and its name carries the current
    // progress text.
    EXPECT_EQ(face->role(), QAccessible::StatusBar);
    EXPECT_TRUE(face->text(QAccessible::Name).startsWith("Installing: "))
        << face->text(QAccessible::Name).toStdString();

    ASSERT_TRUE(tabTo(window(), "pauseResumeButton"));
    press(window(), Qt::Key_Space);
    // The status is checked right after the key press with no wait, so the press must change it
    // before press() returns; the accessible name may follow later and is waited for.
    EXPECT_EQ(status(), InstallStatus::paused);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return face->text(QAccessible::Name).startsWith("Paused at ");
    })) << face->text(QAccessible::Name).toStdString();
    // The focus stays on the same button after Space, and that button now reads Resume.
    EXPECT_EQ(focusName(window()), "pauseResumeButton:Resume");
    // Key_Enter is the keypad key, whereas the other presses use Key_Return, so both keys are
    // covered.
    press(window(), Qt::Key_Enter);
    EXPECT_EQ(status(), InstallStatus::ongoing);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return face->text(QAccessible::Name).startsWith("Installing: "); }));
}

TEST_F(InstallationKeyboard, theAbortDialogTakesAndGivesBackTheFocus) {
    ASSERT_TRUE(tabTo(window(), "abortButton"));
    // Enter on "Abort" asks; "No" has the focus, so Enter answers no and the run goes on.
    press(window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("cancelInstallationMessage") != nullptr; }));
    // Asking whether to abort pauses the run at once, before any answer is given.
    EXPECT_EQ(status(), InstallStatus::paused);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusName(window()) == "cancelInstallationNo:No"; }));
    EXPECT_TRUE(focusRingShown(window()));
    press(window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("cancelInstallationMessage") == nullptr; }));
    EXPECT_EQ(status(), InstallStatus::ongoing);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusName(window()) == "abortButton:Abort"; }));
    EXPECT_TRUE(focusRingShown(window()));

    // Escape on the page is the back button, which here asks the same question without
    // pausing; Escape in the dialog answers no.
    press(window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("cancelInstallationMessage") != nullptr; }));
    // Unlike the abort button, back leaves the status ongoing, and the page stays where it is.
    EXPECT_EQ(status(), InstallStatus::ongoing);
    EXPECT_EQ(location(), "/installation");
    press(window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("cancelInstallationMessage") == nullptr; }));
    EXPECT_EQ(status(), InstallStatus::ongoing);
    EXPECT_EQ(location(), "/installation");
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusName(window()) == "abortButton:Abort"; }));

    // "Yes" reached with Tab and pressed with Space aborts.
    press(window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("cancelInstallationMessage") != nullptr; }));
    // Yes is reached by tabbing on from No, with the dialog still open.
    ASSERT_TRUE(tabTo(window(), "cancelInstallationYes", 4));
    press(window(), Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return status() == InstallStatus::aborted; }));
    // The interface is queried afresh because the run has now ended; the status item is expected
    // to still be shown after the abort.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(shown("installationStatus"));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return face->text(QAccessible::Name).startsWith("Installation aborted");
    })) << face->text(QAccessible::Name).toStdString();
}
#endif

}  // namespace
}  // namespace vantrel
