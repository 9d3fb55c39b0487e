/*
 * Drives the real main window through MainWindowHarness at 1100 by 720 in US English and checks
 * its frame, title bar, page stack and navigation through QML items looked up by object name. Each
 * test gets a fresh fixture, so the window, router and provider container start at home with one
 * page. Navigation is done either by clicking items through the harness or by calling the router
 * directly. Calls made on the router are followed by settle() before the stack is read, so the
 * window can catch up with the router's location.
 */
#include <gtest/gtest.h>

#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>

#include "app/main_window.h"
#include "core/navigation/router.h"
#include "features/settings/presentation/controllers/settings_controller.h"
#include "support/main_window_harness.h"
#include "support/printers.h"

namespace vantrel {
namespace {

using testing::MainWindowHarness;

class MainWindow : public ::testing::Test {
protected:
    // Throws instead of returning null, so a wrong object name fails the test with that name in
    // the message rather than crashing on a null reference.
    [[nodiscard]] QQuickItem& item(const char* name) {
        QQuickItem* found = m_harness.item(QString::fromUtf8(name));
        if (!found) throw std::runtime_error(std::string("no item ") + name);
        return *found;
    }
    // Asks the harness for the visible item named pageTitle; when there is none, the empty QString
    // makes the comparison fail cleanly.
    [[nodiscard]] QString pageTitle() {
        QQuickItem* title = m_harness.visibleItem("pageTitle");
        return title ? title->property("text").toString() : QString();
    }
    // Depth of the window's page stack: 1 at home, 2 after one push, 3 after two, as the tests
    // below expect.
    [[nodiscard]] int pageDepth() { return item("pageStack").property("depth").toInt(); }
    // Read from the harness's container, so pushes and pops made here are the ones the window
    // follows.
    [[nodiscard]] std::shared_ptr<Router> router() {
        return m_harness.container().read(routerProvider);
    }

    // The locale fixes the English texts the tests compare, such as "Settings" and "Choose the
    // programs to install".
    MainWindowHarness m_harness{QSize(1100, 720), Locale("en", "US")};
};

TEST_F(MainWindow, isFramelessWithItsMinimumSizeAndInTheNormalState) {
    QQuickWindow& window = m_harness.window();
    EXPECT_TRUE(window.flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.flags() & Qt::WindowType_Mask, Qt::Window) << "a top-level window";
    EXPECT_EQ(window.minimumSize(), QSize(500, 600));
    EXPECT_EQ(window.visibility(), QWindow::Windowed);
    EXPECT_TRUE(window.title().isEmpty());
}

// Each state is set before showMainWindow, and all three, full screen included, must end as
// WindowNoState.
TEST_F(MainWindow, aWindowLeftMaximisedOrMinimisedIsShownNormal) {
    QQuickWindow& window = m_harness.window();
    for (auto state : {Qt::WindowMaximized, Qt::WindowMinimized, Qt::WindowFullScreen}) {
        window.setWindowStates(state);
        showMainWindow(window);
        EXPECT_EQ(window.windowStates(), Qt::WindowNoState) << state;
    }
}

// The buttons' box is the close button's parent; its right edge mapped to scene coordinates must
// equal the window width, so the box sits flush with the right border.
TEST_F(MainWindow, titleBarHasTheCaptionAndTheWindowButtonsInA138By50Box) {
    EXPECT_EQ(item("caption").property("text").toString(), "Vantrel");
    QQuickItem& back = item("backButton");
    EXPECT_EQ(back.height(), back.width()) << "a square back button";
    QQuickItem* buttons = item("closeButton").parentItem();
    EXPECT_EQ(buttons->size(), QSizeF(138, 50));
    EXPECT_EQ(buttons->mapToScene(QPointF(buttons->width(), 0)).x(), m_harness.window().width())
        << "at the right end";
    EXPECT_EQ(item("captionArea").height(), 50);
}

TEST_F(MainWindow, homeShowsThePlaceholderWithBackDisabledAndTheSettingsAction) {
    EXPECT_EQ(pageTitle(), "Choose the programs to install");
    EXPECT_FALSE(item("backButton").isEnabled());
    EXPECT_TRUE(item("settingsAction").isVisible());
}

// Opening settings must leave the locale state at the language in use, en_US, and push to depth 2;
// back pops to depth 1 and brings the settings action back.
TEST_F(MainWindow, settingsActionOpensSettingsWithTheLanguageInUseAndBackReturns) {
    m_harness.click(item("settingsAction"));
    EXPECT_EQ(router()->location(), "/settings");
    EXPECT_EQ(m_harness.container().read(localeStateProvider), Locale("en", "US"));
    EXPECT_EQ(pageTitle(), "Settings");
    EXPECT_EQ(pageDepth(), 2);
    EXPECT_FALSE(item("settingsAction").isVisible()) << "no settings action on settings";
    EXPECT_TRUE(item("backButton").isEnabled());

    m_harness.click(item("backButton"));
    EXPECT_EQ(router()->location(), "/");
    EXPECT_EQ(pageDepth(), 1);
    EXPECT_EQ(pageTitle(), "Choose the programs to install");
    EXPECT_TRUE(item("settingsAction").isVisible());
}

// The guard returns !keep: while keep is true it answers false and the back click is refused;
// asked counts calls, 1 then 2, so the guard runs once per click. owner is the QObject the guard
// is registered with.
TEST_F(MainWindow, backOnAPageWithABackGuardStaysWhileTheGuardKeepsIt) {
    router()->push("/installation");
    m_harness.settle();
    QObject owner;
    bool keep = true;
    int asked = 0;
    router()->setBackGuard("/installation", &owner, [&] {
        ++asked;
        return !keep;
    });
    ASSERT_TRUE(item("backButton").isEnabled());
    m_harness.click(item("backButton"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(router()->location(), "/installation");
    EXPECT_EQ(pageDepth(), 2);
    EXPECT_TRUE(item("settingsAction").isVisible());

    keep = false;
    m_harness.click(item("backButton"));
    // Settled only after the allowed back, since only then does the stack change.
    m_harness.settle();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(router()->location(), "/");
    EXPECT_EQ(pageDepth(), 1);
}

// Pushes and pops made on the router, with no click, still move the window's stack: depth 3 after
// two pushes, and the page beneath shown after a pop.
TEST_F(MainWindow, pagesPushedAndPoppedElsewhereAreFollowedByTheStack) {
    router()->push("/installation");
    router()->push("/program_actions_editor");
    m_harness.settle();
    EXPECT_EQ(pageDepth(), 3);
    EXPECT_EQ(pageTitle(), "Program commands");
    router()->pop();
    m_harness.settle();
    EXPECT_EQ(pageTitle(), "Installing programs");
}

// qWaitFor polls for up to 2000 ms because the visibility change need not have taken effect when
// the click returns.
TEST_F(MainWindow, maximiseButtonTogglesAndCloseButtonClosesTheWindow) {
    QQuickWindow& window = m_harness.window();
    m_harness.click(item("maximizeButton"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.visibility() == QWindow::Maximized; }, 2000));
    m_harness.click(item("maximizeButton"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.visibility() == QWindow::Windowed; }, 2000));
    m_harness.click(item("closeButton"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
}

}  // namespace
}  // namespace vantrel
