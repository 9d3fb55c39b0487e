/*
 * Drives the programs feed page through a main-window harness over a catalogue that SetUp seeds
 * through the data-source providers. Tests find items by objectName, click them, and check labels,
 * provider state, the router stack and the feed model's signals. SetUp returns only once the feed
 * shows its rows, so every test starts from a loaded page. clickAndWait settles the window after
 * each click. Checks that depend on asynchronous updates still poll with QTest::qWaitFor.
 */
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "core/async/blocking_wait.h"
#include "core/navigation/router.h"
#include "core/providers/data_source_providers.h"
#include "features/management/presentation/providers/editing_context_providers.h"
#include "features/management/presentation/viewmodels/feed_controller.h"
#include "support/main_window_harness.h"
#include "unit/core/data/catalogue_test_support.h"

namespace vantrel {
namespace {

using testing::MainWindowHarness;

/// The first item below root (itself included) named name; only visible ones when asked.
int countVisible(QQuickItem* root, const QString& name) {
    // A null or hidden item counts as zero and its subtree is not walked. Checks in edit mode
    // therefore see 0 for check boxes that are still in the tree but hidden.
    if (!root || !root->isVisible()) return 0;
    // Despite the comment above, this counts every match in the visible subtree rather than
    // returning the first one.
    int count = root->objectName() == name ? 1 : 0;
    for (QQuickItem* child : root->childItems()) count += countVisible(child, name);
    return count;
}

/// The home page over a small catalogue: Tools (Editor with a description, Player) and
/// Games (Chess), each program with stored commands.
class ProgramsFeedScreen : public ::testing::Test {
protected:
    void SetUp() override {
        auto& c = m_harness.container();
        // Seeds categories first, then programs, then commands, and awaits each write before
        // starting the next.
        blockingWait(
            c.read(categoryDataSourceProvider)->createCategory(Category("tools", "Tools")));
        blockingWait(
            c.read(categoryDataSourceProvider)->createCategory(Category("games", "Games")));
        auto programs = c.read(programDataSourceProvider);
        // Built with the full constructor so Editor has the description "Writes text". Player,
        // made by test::program, has none, and ticksDriveTheInstallButton relies on that
        // difference.
        blockingWait(
            programs->insert(Program("editor", "tools", "Editor", QString("Writes text"), false,
                                     false, ProgramCommandStorageType::persistent)));
        blockingWait(programs->insert(test::program("player", "tools", "Player")));
        blockingWait(programs->insert(test::program("chess", "games", "Chess")));
        // Chess gets two stored commands at positions 0 and 1.
        blockingWait(
            c.read(commandDataSourceProvider)
                ->insertAll({test::execAt("x1", "chess", 0), test::copyAt("x2", "chess", 1)}));
        // Waits until the feed shows the last inserted program, so tests start from a loaded feed.
        // A failure here skips the test body.
        ASSERT_TRUE(QTest::qWaitFor([&] { return row("chess") != nullptr; }));
        m_harness.settle();
    }

    QQuickItem& item(const QString& name) {
        // Lookups throw instead of returning null, so a missing item stops the test at the lookup
        // and its name appears in the message.
        QQuickItem* found = m_harness.visibleItem(name);
        if (!found) throw std::runtime_error("no visible item " + name.toStdString());
        return *found;
    }
    // Returns null when the row is absent, which lets tests wait for a deleted row to vanish.
    QQuickItem* row(const QString& programId) {
        return m_harness.visibleItem("programRow_" + programId);
    }
    QQuickItem& inRow(const QString& rowName, const QString& name) {
        QQuickItem* found = vantrel::testing::findItemBelow(&item(rowName), name, true);
        if (!found)
            throw std::runtime_error("no " + name.toStdString() + " in " + rowName.toStdString());
        return *found;
    }
    // Goes through item(), so both helpers throw once the install button is hidden. Edit-mode
    // checks query visibleItem directly for that reason.
    QString installLabel() { return item("installButton").property("text").toString(); }
    bool installEnabled() { return item("installButton").property("enabled").toBool(); }
    // The ids of the ticked programs, in feed order; ticking Tools yields {"editor", "player"}.
    QStringList selected() { return m_harness.container().read(selectedProgramsProvider); }
    /// Clicks and waits until the feed has taken the change in.
    void clickAndWait(QQuickItem& target) {
        m_harness.click(target);
        // The short wait lets queued events from the click run before the harness settles.
        QTest::qWait(30);
        m_harness.settle();
    }
    QQuickItem* feedContent() { return m_harness.visibleItem("feedList"); }

    // The fixed size and en-US locale keep the delegates laid out and the English labels compared
    // below stable.
    MainWindowHarness m_harness{QSize(1100, 720), Locale("en", "US")};
};

// The install label follows the selection count: none gives "Install (no program selected)" with
// the button disabled, one gives "Install 1 program", two gives "Install 2 programs".
TEST_F(ProgramsFeedScreen, ticksDriveTheInstallButton) {
    EXPECT_EQ(item("pageTitle").property("text").toString(), "Choose the programs to install");
    EXPECT_EQ(installLabel(), "Install (no program selected)");
    EXPECT_FALSE(installEnabled());
    EXPECT_EQ(
        vantrel::testing::findItemBelow(&item("programRow_editor"), "programDescription", true)
            ->property("text")
            .toString(),
        "Writes text");
    EXPECT_EQ(
        vantrel::testing::findItemBelow(&item("programRow_player"), "programDescription", true),
        nullptr)
        << "a program without a description shows only its name";

    // Ticking a category header ticks every program in it, here Editor and Player.
    clickAndWait(inRow("categoryHeader_tools", "categoryCheckBox"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return installLabel() == "Install 2 programs"; }));
    EXPECT_TRUE(installEnabled());
    EXPECT_EQ(selected(), (QStringList{"editor", "player"}));
    EXPECT_TRUE(inRow("programRow_player", "programCheckBox").property("checked").toBool());

    // A click on the row toggles the program; its category is no longer fully ticked.
    clickAndWait(item("programRow_editor"));
    // After the row click only Player stays ticked, so the Tools header must clear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return installLabel() == "Install 1 program"; }));
    EXPECT_EQ(selected(), QStringList{"player"});
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return !inRow("categoryHeader_tools", "categoryCheckBox").property("checked").toBool() &&
               !inRow("programRow_editor", "programCheckBox").property("checked").toBool();
    }));

    // The program's own check box.
    clickAndWait(inRow("programRow_chess", "programCheckBox"));
    // Chess is the only program in Games, so ticking it makes the Games header count as fully
    // ticked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return installLabel() == "Install 2 programs"; }));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return inRow("categoryHeader_games", "categoryCheckBox").property("checked").toBool();
    }));

    // Install pushes "/installation" above the home route "/".
    clickAndWait(item("installButton"));
    EXPECT_EQ(m_harness.container().read(routerProvider)->stack(),
              (QStringList{"/", "/installation"}));
}

// Chess is ticked first so the test can show that edit mode and its row clicks leave the
// installation selection alone.
TEST_F(ProgramsFeedScreen, editModeOffersEditingAndDeletingThroughTheDialog) {
    clickAndWait(inRow("programRow_chess", "programCheckBox"));
    clickAndWait(item("editSwitch"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return item("pageTitle").property("text").toString() == "Edit the program list"; }));
    EXPECT_EQ(countVisible(feedContent(), "categoryCheckBox"), 0);
    EXPECT_EQ(countVisible(feedContent(), "programCheckBox"), 0);
    // Two categories and three programs give two edit and delete buttons per category kind and
    // three program delete buttons.
    EXPECT_EQ(countVisible(feedContent(), "categoryEditButton"), 2);
    EXPECT_EQ(countVisible(feedContent(), "categoryDeleteButton"), 2);
    EXPECT_EQ(countVisible(feedContent(), "programDeleteButton"), 3);
    EXPECT_EQ(m_harness.visibleItem("installButton"), nullptr);
    EXPECT_NE(m_harness.visibleItem("editorArea"), nullptr);

    // A row click selects the program for editing and leaves the installation set alone.
    clickAndWait(item("programRow_editor"));
    EXPECT_EQ(m_harness.container().read(selectedProgramIdForEditingProvider),
              std::optional<QString>("editor"));
    EXPECT_TRUE(item("programRow_editor").property("highlightedForEditing").toBool());
    EXPECT_FALSE(item("programRow_player").property("highlightedForEditing").toBool());
    EXPECT_EQ(selected(), QStringList{"chess"});

    // Cancel changes nothing.
    clickAndWait(inRow("programRow_player", "programDeleteButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_harness.visibleItem("deleteDialogCancelButton"); }));
    EXPECT_EQ(item("deleteDialogMessage").property("text").toString(),
              "Delete the program \"Player\"?");
    clickAndWait(item("deleteDialogCancelButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_harness.visibleItem("deleteEntityDialog"); }));
    // fetchSingle yields a value that tests true while the program is stored and false once it is
    // deleted.
    EXPECT_TRUE(
        blockingWait(m_harness.container().read(programDataSourceProvider)->fetchSingle("player")));
    EXPECT_NE(row("player"), nullptr);

    // Delete closes the dialog at once; the row goes when the store tells the feed.
    clickAndWait(inRow("programRow_player", "programDeleteButton"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_harness.visibleItem("deleteDialogConfirmButton"); }));
    clickAndWait(item("deleteDialogConfirmButton"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_harness.visibleItem("deleteEntityDialog"); }));
    // The store is checked right away. The row is waited for separately, since it goes only when
    // the store notifies the feed.
    EXPECT_FALSE(
        blockingWait(m_harness.container().read(programDataSourceProvider)->fetchSingle("player")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return row("player") == nullptr; }));
    EXPECT_NE(row("editor"), nullptr);

    // Leaving edit mode clears the editing selection and brings the check boxes back.
    clickAndWait(item("editSwitch"));
    EXPECT_FALSE(m_harness.container().read(selectedProgramIdForEditingProvider));
    EXPECT_EQ(countVisible(feedContent(), "programDeleteButton"), 0);
    // Two check boxes come back, for Editor and Chess, because Player was deleted above.
    EXPECT_EQ(countVisible(feedContent(), "programCheckBox"), 2);
    EXPECT_EQ(m_harness.visibleItem("editorArea"), nullptr);
}

// Ticking a category must update rows through dataChanged alone. A reset, insert, remove or move
// would rebuild delegates and lose their state.
TEST_F(ProgramsFeedScreen, aTickChangesTheFlagsOfTheRowsItTouchesInPlace) {
    auto* model = qvariant_cast<QAbstractItemModel*>(item("feedList").property("model"));
    ASSERT_NE(model, nullptr);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moves(model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    QQuickItem* before = row("player");

    clickAndWait(inRow("categoryHeader_tools", "categoryCheckBox"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return installLabel() == "Install 2 programs"; }));
    // The same delegate pointer proves the row was updated in place rather than recreated.
    EXPECT_EQ(row("player"), before) << "the row's delegate survives the tick";
    EXPECT_EQ(resets.size() + inserts.size() + removals.size() + moves.size(), 0);
    QSet<int> changedRows;
    for (const auto& change : changes) {
        // Each dataChanged carries its top-left and bottom-right indexes. Every row in that span
        // is collected.
        const auto first = change.at(0).value<QModelIndex>().row();
        const auto last = change.at(1).value<QModelIndex>().row();
        for (int r = first; r <= last; ++r) changedRows.insert(r);
    }
    // The header of Tools and its two programs; Games and Chess are untouched.
    EXPECT_EQ(changedRows, (QSet<int>{0, 1, 2}));
}

}  // namespace
}  // namespace vantrel
