// The program editor of edit mode driven from the keyboard alone: Tab reaches every control
// of the program's information, its commands and the command form in reading order, Space
// toggles, Enter acts, and Escape cancels the dialogs the editor opens.

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>
#include <algorithm>

#include "core/async/blocking_wait.h"
#include "core/providers/data_source_providers.h"
#include "features/management/presentation/providers/editing_context_providers.h"
#include "support/keyboard_walk.h"
#include "support/main_window_harness.h"

namespace vantrel {
namespace {

using testing::focusName;
using testing::focusRingShown;
using testing::MainWindowHarness;
using testing::press;
using testing::tabTo;
using testing::tabWalk;

class EditorKeyboard : public ::testing::Test {
protected:
    // Seeds one category, two programs and two make-dir commands on "editor", then reaches the
    // editor from the keyboard alone. Each later test therefore starts in edit mode with "Editor"
    // open, its two commands listed and the command form below them.
    void SetUp() override {
        auto& c = m_harness.container();
        blockingWait(
            c.read(categoryDataSourceProvider)->createCategory(Category("tools", "Tools")));
        auto programs = c.read(programDataSourceProvider);
        blockingWait(
            programs->insert(Program("editor", "tools", "Editor", QString("Writes text"), false,
                                     false, ProgramCommandStorageType::persistent)));
        blockingWait(programs->insert(Program("player", "tools", "Player", std::nullopt, false,
                                              false, ProgramCommandStorageType::persistent)));
        blockingWait(
            c.read(commandDataSourceProvider)
                ->insertAll(
                    {CommandMakeDir("m1", "editor", 0, FileSystemEntity::directory("out")),
                     CommandMakeDir("m2", "editor", 1, FileSystemEntity::directory("logs"))}));
        // "player" is the last program inserted, so its row being shown means the seeded data has
        // reached the program list before any key is pressed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("programRow_player") != nullptr; }));
        m_harness.settle();
        // The key presses below depend on the window being active; without this check, a failure
        // would show up later as lost keystrokes.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));

        // Edit mode, then the program "Editor", from the keyboard.
        ASSERT_TRUE(tabTo(window(), "editSwitch"));
        // Space toggles the edit switch, and the program information screen appearing is the sign
        // that edit mode is on.
        press(window(), Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("programInformationScreen") != nullptr; }));
        m_harness.settle();
        ASSERT_TRUE(tabTo(window(), "programRow_editor"));
        press(window(), Qt::Key_Return);
        // Both waits are needed: the name field confirms which program was loaded, and
        // commandRow_0 confirms its commands were loaded too.
        ASSERT_TRUE(QTest::qWaitFor([&] { return text("programNameField") == "Editor"; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandRow_0") != nullptr; }));
        m_harness.settle();
    }
    QQuickWindow& window() { return m_harness.window(); }
    // Callers treat a null result as "not shown", both in waits and in expectations.
    QQuickItem* shown(const char* name) { return m_harness.visibleItem(QString::fromUtf8(name)); }
    // Returns an empty string when the item is not shown, so comparisons against it fail cleanly
    // instead of dereferencing null.
    QString text(const char* name) {
        QQuickItem* item = shown(name);
        return item ? item->property("text").toString() : QString();
    }
    // Reads the saved program from the data source rather than from the screen, and gives nullopt
    // when no program has that id.
    std::optional<Program> stored(const QString& id) {
        const auto all =
            blockingWait(m_harness.container().read(programDataSourceProvider)->fromIdList({id}));
        if (all.isEmpty()) return std::nullopt;
        return all.first();
    }
    std::optional<QString> editingId() {
        return m_harness.container().read(selectedProgramIdForEditingProvider);
    }

    // The focus names in the tests carry English labels such as "Program name", so the US English
    // locale here is what makes those expected strings match.
    MainWindowHarness m_harness{QSize(1280, 800), Locale("en", "US")};
};

TEST_F(EditorKeyboard, tabReachesEveryControlInReadingOrderBothWays) {
    // The program's information, its commands, then the command form; after the form the
    // focus goes round to the side pane.
    const QStringList order{"newEntryButton:New program",
                            "programNameField:Program name",
                            "programDescriptionField:Description (optional)",
                            "categoryCombo:Category",
                            "createCategoryButton:New category",
                            "forcedInstallSwitch:Forced installation",
                            "selectedByDefaultSwitch:Selected by default",
                            "storageTypeCombo:Where the commands come from",
                            "saveProgramButton:Save changes",
                            "commandRow_0",
                            "commandRow_1",
                            "commandKindCombo:Command kind",
                            "fieldInput:Executable path",
                            "pickFileButton:Choose a file",
                            "fieldInput:Expected exit code (optional)",
                            "fieldInput:Time limit, minutes:seconds (optional)",
                            "fieldInput:Further success exit codes (optional)",
                            "ifFailedSwitch:Continue the program if this command fails",
                            "addChildButton:Add to Arguments",
                            "addCommandButton:Add command",
                            "settingsAction:Settings"};
    ASSERT_TRUE(tabTo(window(), "newEntryButton"));
    // Focus reached by Tab must show the focus ring.
    EXPECT_TRUE(focusRingShown(window()));
    // Focus already sits on the first entry, so 20 Tab steps over the 21 names yield everything
    // after it, ending on settingsAction.
    EXPECT_EQ(tabWalk(window(), int(order.size()) - 1), order.mid(1));
    // Going back from settingsAction, the walk passes the same 20 names in reverse and ends on
    // newEntryButton; the true argument makes the walk go backwards.
    QStringList back = order.mid(0, order.size() - 1);
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(tabWalk(window(), int(back.size()), true), back);
}

TEST_F(EditorKeyboard, spaceTogglesTheSwitchesAndEnterSavesTheProgram) {
    ASSERT_TRUE(tabTo(window(), "forcedInstallSwitch"));
    press(window(), Qt::Key_Space);
    EXPECT_TRUE(shown("forcedInstallSwitch")->property("checked").toBool());
    // In reading order the next control after forcedInstallSwitch is selectedByDefaultSwitch.
    QTest::keyClick(&window(), Qt::Key_Tab);
    press(window(), Qt::Key_Space);
    press(window(), Qt::Key_Space);
    // Two presses return the switch to its seeded value, false, so the saved program should keep
    // it false.
    EXPECT_FALSE(shown("selectedByDefaultSwitch")->property("checked").toBool())
        << "a second Space toggles back";
    ASSERT_TRUE(tabTo(window(), "saveProgramButton"));
    press(window(), Qt::Key_Return);
    // Saving is asynchronous, so the test polls storage until the toggled flag arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto program = stored("editor");
        return program && program->forceInstall();
    }));
    EXPECT_FALSE(stored("editor")->selectedByDefault());
    EXPECT_EQ(stored("editor")->name(), "Editor");
}

TEST_F(EditorKeyboard, spaceTogglesTheCommandFormsIfFailedSwitchAndTheCommandKeepsIt) {
    // The first field input in reading order is the executable path.
    ASSERT_TRUE(tabTo(window(), "fieldInput"));
    for (const char c : std::string("setup.exe")) QTest::keyClick(&window(), c);
    ASSERT_TRUE(tabTo(window(), "ifFailedSwitch"));
    press(window(), Qt::Key_Space);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return shown("ifFailedSwitch")->property("checked").toBool(); }));
    ASSERT_TRUE(tabTo(window(), "addCommandButton"));
    press(window(), Qt::Key_Return);
    // The seeded commands occupy rows 0 and 1, so the added command becomes commandRow_2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandRow_2") != nullptr; }));
    // After the command is added the form resets, so the switch is off again, while the new row
    // still shows the continue-on-failure mark.
    EXPECT_FALSE(shown("ifFailedSwitch")->property("checked").toBool());
    EXPECT_NE(testing::findItemBelow(shown("commandRow_2"), "continuesOnFailureMark"), nullptr);
}

TEST_F(EditorKeyboard, escapeCancelsTheCategoryDialogAndTheUnsavedChangesQuestion) {
    // The category dialog: Enter opens it on its name field; Escape closes it, nothing made.
    ASSERT_TRUE(tabTo(window(), "createCategoryButton"));
    // Enter on the button opens the category dialog, and the wait checks that focus lands in its
    // name field.
    press(window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return focusName(window()).startsWith("categoryNameField");
    })) << focusName(window()).toStdString();
    for (const char c : std::string("Office")) QTest::keyClick(&window(), c);
    press(window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("categoryNameField") == nullptr; }));
    // After Escape, focus goes back to the button that opened the dialog, and the ring stays
    // visible.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return focusName(window()) == "createCategoryButton:New category";
    })) << focusName(window()).toStdString();
    EXPECT_TRUE(focusRingShown(window()));
    // The typed name "Office" must not have been stored as a category.
    EXPECT_FALSE(blockingWait(m_harness.container()
                                  .read(categoryDataSourceProvider)
                                  ->checkExistenceByName(QStringLiteral("Office"))))
        << "Escape made no category";

    // A typed name, then another program with Enter: the question; Escape keeps the input.
    ASSERT_TRUE(tabTo(window(), "programNameField"));
    // End moves the caret past "Editor", so the typed " 2" makes the field read "Editor 2".
    QTest::keyClick(&window(), Qt::Key_End);
    for (const char c : std::string(" 2")) QTest::keyClick(&window(), c);
    ASSERT_TRUE(tabTo(window(), "programRow_player"));
    // Choosing another program while the name is edited but unsaved brings up the unsaved-changes
    // question instead of switching.
    press(window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("unsavedSaveButton") != nullptr; }));
    press(window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("unsavedSaveButton") == nullptr; }));
    // Escape on the question keeps "editor" open with the typed name still in place, and storage
    // still holds the old name.
    EXPECT_EQ(editingId(), std::optional<QString>("editor"));
    EXPECT_EQ(text("programNameField"), "Editor 2");
    EXPECT_EQ(stored("editor")->name(), "Editor");
}

}  // namespace
}  // namespace vantrel
