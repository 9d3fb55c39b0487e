// The home page driven from the keyboard alone: Tab order, Space, Enter, Escape, dialogs and
// the focus ring; and the feed's layout where keyboard and eye meet it (aligned check boxes,
// an empty-feed message that fits a narrow window).

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QTest>
#include <cmath>

#include "core/async/blocking_wait.h"
#include "core/navigation/router.h"
#include "core/providers/data_source_providers.h"
#include "features/management/presentation/providers/editing_context_providers.h"
#include "features/management/presentation/viewmodels/feed_controller.h"
#include "features/settings/presentation/controllers/settings_controller.h"
#include "features/settings/presentation/providers/controller_providers.h"
#include "support/keyboard_walk.h"
#include "support/main_window_harness.h"
#include "unit/core/data/catalogue_test_support.h"

namespace vantrel {
namespace {

using testing::focusName;
using testing::focusRingShown;
using testing::MainWindowHarness;
using testing::press;
using testing::tabTo;
using testing::tabWalk;

/// Tools (Editor with a description, Player) and Games (Chess).
void fillCatalogue(ProviderContainer& c) {
    // blockingWait finishes each insert before the next one starts. The categories therefore exist
    // before the programs that refer to them.
    blockingWait(c.read(categoryDataSourceProvider)->createCategory(Category("tools", "Tools")));
    blockingWait(c.read(categoryDataSourceProvider)->createCategory(Category("games", "Games")));
    auto programs = c.read(programDataSourceProvider);
    // Editor goes through the full constructor, which is how it gets its description. The others
    // use the test helper.
    blockingWait(programs->insert(Program("editor", "tools", "Editor", QString("Writes text"),
                                          false, false, ProgramCommandStorageType::persistent)));
    blockingWait(programs->insert(test::program("player", "tools", "Player")));
    blockingWait(programs->insert(test::program("chess", "games", "Chess")));
}

// Each test gets its own window, 1100x720 in US English, filled by SetUp.
class FeedKeyboard : public ::testing::Test {
protected:
    void SetUp() override {
        fillCatalogue(m_harness.container());
        // Chess is the last row, so once it is visible the whole feed is in.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_harness.visibleItem("programRow_chess"); }));
        m_harness.settle();
        // Focus items and key presses act on an active window, so the tests wait for activation
        // before any Tab is sent.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }
    QQuickWindow& window() { return m_harness.window(); }
    // The program ids ticked for installation, read from the provider, not from the screen.
    QStringList selected() { return m_harness.container().read(selectedProgramsProvider); }
    // The route stack, used to see whether a key navigated anywhere.
    QStringList stack() { return m_harness.container().read(routerProvider)->stack(); }
    // Returns null when no visible item has the name.
    QQuickItem* shown(const char* name) { return m_harness.visibleItem(QString::fromUtf8(name)); }

    // Built before SetUp runs, so every test starts from the same window.
    MainWindowHarness m_harness{QSize(1100, 720), Locale("en", "US")};
};

TEST_F(FeedKeyboard, tabVisitsEveryControlInReadingOrderBothWays) {
    // The walk starts from the Edit switch. Each entry is written as objectName:text.
    ASSERT_TRUE(tabTo(window(), "editSwitch"));
    const QStringList forward = tabWalk(window(), 7);
    // The install button is disabled with nothing ticked, and the back button on the home
    // page: neither is a stop. After the last row the focus goes round to the side pane.
    EXPECT_EQ(forward, (QStringList{"categoryCheckBox:Tools", "programRow_editor:Editor",
                                    "programRow_player:Player", "categoryCheckBox:Games",
                                    "programRow_chess:Chess", "settingsAction:Settings",
                                    "editSwitch:Edit"}));
    // Walking backwards (the `true` argument) from the Edit switch gives the same stops as the
    // forward walk without its last one, in reverse order.
    EXPECT_EQ(tabWalk(window(), 6, true),
              (QStringList{"settingsAction:Settings", "programRow_chess:Chess",
                           "categoryCheckBox:Games", "programRow_player:Player",
                           "programRow_editor:Editor", "categoryCheckBox:Tools"}));
}

TEST_F(FeedKeyboard, spaceTicksTheFocusedRowAndEnterInstalls) {
    // Kept so that the row's own checked state can be read after each key.
    QQuickItem* row = shown("programRow_player");
    ASSERT_TRUE(tabTo(window(), "programRow_player"));
    EXPECT_TRUE(focusRingShown(window())) << "a row reached with Tab shows the focus ring";
    press(window(), Qt::Key_Space);
    // The selection is checked in the provider first and on the row afterwards, so a missing tick
    // on the screen fails on its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return selected() == QStringList{"player"}; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return row->property("checked").toBool(); }))
        << "the row shows the tick";
    // A second Space on the same row unticks it.
    press(window(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return selected().isEmpty(); }));

    // Enter on a row, a check box, changes nothing; Space on the next category's box (Games)
    // ticks its programs.
    press(window(), Qt::Key_Return);
    // Focus is still on the Player row, so Return on it must not select anything.
    EXPECT_TRUE(selected().isEmpty());
    // tabTo stops at the first matching control after the focus. After the Player row that is the
    // Games box, as the next line checks.
    ASSERT_TRUE(tabTo(window(), "categoryCheckBox"));
    EXPECT_EQ(focusName(window()), "categoryCheckBox:Games");
    press(window(), Qt::Key_Space);
    // Ticking a category's box selects all its programs, and Games holds only Chess.
    ASSERT_TRUE(QTest::qWaitFor([&] { return selected() == QStringList{"chess"}; }));

    // Now enabled, the install button is the stop after the last row; Enter presses it.
    ASSERT_TRUE(tabTo(window(), "installButton"));
    // The label counts the one ticked program.
    EXPECT_EQ(focusName(window()), "installButton:Install 1 program");
    EXPECT_TRUE(focusRingShown(window()));
    // Key_Enter, the keypad key, presses the button just as Return would.
    press(window(), Qt::Key_Enter);
    // Installing pushes the installation route on top of the home route.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stack() == QStringList({"/", "/installation"}); }));
}

// Focus gained by a click shows no ring. The ring is reserved for focus reached with the keyboard.
TEST_F(FeedKeyboard, aMouseClickDrawsNoRing) {
    m_harness.click(*shown("programRow_editor"));
    ASSERT_EQ(window().activeFocusItem(), shown("programRow_editor"));
    EXPECT_FALSE(focusRingShown(window()));
}

TEST_F(FeedKeyboard, editModeRowsOfferTheirActionsAndTheDeleteDialogKeepsTheFocus) {
    ASSERT_TRUE(tabTo(window(), "editSwitch"));
    // Space on the focused switch turns on edit mode. The focus must then stay on the switch.
    press(window(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("editorAreaLoader") != nullptr; }));
    m_harness.settle();
    EXPECT_EQ(focusName(window()), "editSwitch:Edit");
    // In edit mode the category header adds Edit and Delete stops, and each row is followed by its
    // own Delete button.
    EXPECT_EQ(tabWalk(window(), 5),
              (QStringList{"categoryEditButton:Edit Tools", "categoryDeleteButton:Delete Tools",
                           "programRow_editor:Editor", "programDeleteButton:Delete Editor",
                           "programRow_player:Player"}));

    // Enter on a row selects it for editing; nothing is ticked for installation.
    press(window(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return m_harness.container().read(selectedProgramIdForEditingProvider) ==
               std::optional<QString>("player");
    }));
    // Selecting for editing and ticking for installation are kept apart.
    EXPECT_TRUE(selected().isEmpty());

    // Enter on a delete action opens the dialog with the focus on "Cancel", so a second Enter
    // deletes nothing; Escape closes it too; each time the focus returns, ring and all.
    ASSERT_TRUE(tabTo(window(), "programDeleteButton"));
    // The name of the delete action, kept to check that the focus comes back to this very button.
    const QString deleteAction = focusName(window());
    // Runs twice: the first time the dialog is closed with Return on Cancel, the second time with
    // Escape.
    for (const Qt::Key closing : {Qt::Key_Return, Qt::Key_Escape}) {
        press(window(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("deleteDialogMessage") != nullptr; }));
        // The dialog moves the focus to Cancel after it opens, so the test waits for it.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return focusName(window()) == "deleteDialogCancelButton:Cancel";
        })) << focusName(window()).toStdString();
        EXPECT_TRUE(focusRingShown(window())) << "opened from the keyboard";
        press(window(), closing);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("deleteDialogMessage") == nullptr; }));
        // When the dialog closes, the focus goes back to the button that opened it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return focusName(window()) == deleteAction; }))
            << focusName(window()).toStdString();
        EXPECT_TRUE(focusRingShown(window()));
        // Escape closes only the dialog and does not pop the route.
        EXPECT_EQ(stack(), QStringList{"/"}) << "Escape in a dialog only closes the dialog";
    }
    // Neither closing way deleted anything.
    EXPECT_NE(shown("programRow_editor"), nullptr) << "nothing was deleted";
    EXPECT_NE(shown("programRow_player"), nullptr);
}

TEST_F(FeedKeyboard, tabScrollsALongFeedRowByRow) {
    auto& c = m_harness.container();
    auto programs = c.read(programDataSourceProvider);
    for (int i = 0; i < 40; ++i) {
        // Pads the number to two digits, so i=7 gives "many07".
        const QString id = QStringLiteral("many%1").arg(i, 2, 10, QLatin1Char('0'));
        blockingWait(programs->insert(test::program(id, "games", "Game " + id)));
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shown("feedList")->property("count").toInt() == 2 + 3 + 40; }));
    m_harness.settle();
    // The new programs are in Games and follow Chess, so each Tab from Chess moves one row
    // further.
    ASSERT_TRUE(tabTo(window(), "programRow_chess"));
    QStringList names;
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(&window(), Qt::Key_Tab);
        // A short wait after each key gives the list time to scroll the newly focused row into
        // view.
        QTest::qWait(5);
        QQuickItem* focused = window().activeFocusItem();
        ASSERT_NE(focused, nullptr);
        names << focused->objectName();
        // The focused row is inside the list's view, not scrolled out of sight.
        QQuickItem* list = shown("feedList");
        // The focused row's box in the list's own coordinates. Its top and bottom must lie within
        // the list's height, with half a pixel of slack.
        const QRectF inList = focused->mapRectToItem(list, focused->boundingRect());
        EXPECT_GE(inList.top(), -0.5) << names.last().toStdString();
        EXPECT_LE(inList.bottom(), list->height() + 0.5) << names.last().toStdString();
    }
    QStringList expected;
    for (int i = 0; i < 40; ++i)
        expected << QStringLiteral("programRow_many%1").arg(i, 2, 10, QLatin1Char('0'));
    // The focus visits the forty rows in order, with none skipped.
    EXPECT_EQ(names, expected);
}

TEST(FeedLayout, categoryAndProgramCheckBoxesShareOneColumnAtEveryWidth) {
    // A new window for each width. 500 and 700 are narrower than the fixture's 1100.
    for (const QSize size : {QSize(1100, 720), QSize(700, 600), QSize(500, 600)}) {
        MainWindowHarness harness(size, Locale("en", "US"));
        fillCatalogue(harness.container());
        ASSERT_TRUE(QTest::qWaitFor([&] { return harness.visibleItem("programRow_chess"); }));
        harness.settle();
        // Gives the scene x of the check box indicator below a row, or -1 when no box is found.
        auto indicatorX = [&](const char* row, const char* box) {
            QQuickItem* found = vantrel::testing::findItemBelow(
                harness.visibleItem(QString::fromUtf8(row)), QString::fromUtf8(box), true);
            if (!found) return -1.0;
            auto* indicator = found->property("indicator").value<QQuickItem*>();
            return indicator->mapToScene(QPointF(0, 0)).x();
        };
        const double category = indicatorX("categoryHeader_tools", "categoryCheckBox");
        // Also fails when the header's box was not found, since that gives -1.
        ASSERT_GT(category, 0) << size.width();
        for (const char* row : {"programRow_editor", "programRow_player"})
            EXPECT_NEAR(indicatorX(row, "programCheckBox"), category, 0.5)
                << row << " at " << size.width() << " px";
        // The second category header lines up with the same column.
        EXPECT_NEAR(indicatorX("categoryHeader_games", "categoryCheckBox"), category, 0.5);
    }
}

TEST_F(FeedKeyboard, theDisabledInstallLabelIsDrawnReadable) {
    QQuickItem* button = shown("installButton");
    // Nothing is ticked, so the button is disabled.
    ASSERT_FALSE(button->isEnabled());
    auto* label = button->property("contentItem").value<QQuickItem*>();
    auto* background = button->property("background").value<QQuickItem*>();
    ASSERT_TRUE(label && background);
    // Drawn at full strength (the style would fade it), in a colour that reads on its grey.
    EXPECT_EQ(label->opacity(), 1.0);
    EXPECT_EQ(button->opacity(), 1.0);
    // Linearises each sRGB channel and weights the three channels, giving a luminance from 0 for
    // black to 1 for white.
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double text = luminance(label->property("color").value<QColor>());
    const double ground = luminance(background->property("color").value<QColor>());
    // The contrast ratio is (lighter + 0.05) / (darker + 0.05). White text on black gives 1.05 /
    // 0.05 = 21, and the label needs at least 4.5.
    EXPECT_GE((std::max(text, ground) + 0.05) / (std::min(text, ground) + 0.05), 4.5);
}

TEST(FeedLayout, theEmptyFeedMessageFitsANarrowWindowOverAPicture) {
    MainWindowHarness harness(QSize(500, 600), Locale("es"));
    // The background on, its picture a plain photograph: the message sits on the glass panel.
    QImage picture(QSize(640, 480), QImage::Format_RGB32);
    picture.fill(QColor(20, 40, 60));
    QDir().mkpath("pictures");
    ASSERT_TRUE(picture.save("pictures/night.png"));
    // Settings(true, path) turns the background on with that picture.
    blockingWait(harness.container()
                     .read(settingsControllerProvider)
                     ->updateSettings(Settings(true, QStringLiteral("pictures/night.png"))));
    // Waits until the empty-feed indicator is drawn in its glass style.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* shown = harness.visibleItem("emptyFeedIndicator");
        return shown && shown->property("glass").toBool();
    }));
    harness.settle();
    QQuickItem* indicator = harness.visibleItem("emptyFeedIndicator");
    QQuickItem* panel = vantrel::testing::findItemBelow(indicator, "glassPanel", true);
    QQuickItem* message = vantrel::testing::findItemBelow(indicator, "failureMessage", true);
    QQuickItem* feed = harness.visibleItem("programsFeedScreen");
    ASSERT_TRUE(panel && message && feed);
    const QRectF feedRect = feed->mapRectToScene(feed->boundingRect());
    const QRectF panelRect = panel->mapRectToScene(panel->boundingRect());
    // The message's rectangle uses contentHeight, the height its laid-out lines need, rather than
    // the item's height.
    const QRectF textRect = message->mapRectToScene(
        QRectF(0, 0, message->width(), message->property("contentHeight").toReal()));
    // Three checks: the panel stays inside the feed, the text stays inside the panel, and the text
    // is not elided.
    EXPECT_TRUE(feedRect.contains(panelRect)) << "the glass panel stays inside the feed";
    EXPECT_TRUE(panelRect.contains(textRect)) << "the whole message is on the panel";
    EXPECT_FALSE(message->property("truncated").toBool());
}

}  // namespace
}  // namespace vantrel
