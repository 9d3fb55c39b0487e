/*
 * Drives the edit mode of the home page through the real window as a user would, by clicking,
 * typing and choosing with the keyboard. It checks both what the screen shows and what reaches
 * storage. EditorWindowTest opens edit mode in SetUp and offers item lookups that throw when an
 * item is missing, input helpers, and two readers of stored data: stored() goes through the
 * command data source, programs() through a separate SQLite connection to the catalogue file.
 * Subclasses fix the window size, down to the compact 500x600 where the panes turn into tabs.
 * HeldCategoryList holds back the category stream, so that the loading and failure states can be
 * seen.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAccessible>
#include <QQuickItem>
#include <QTest>

#include <QDir>
#include <stdexcept>

#include "core/async/blocking_wait.h"
#include "core/providers/data_source_providers.h"
#include "core/providers/global_providers.h"
#include "features/management/presentation/command_forms/forms/command_form_make_dir.h"
#include "features/management/presentation/providers/editing_context_providers.h"
#include "features/management/presentation/providers/use_cases_providers.h"
#include "features/management/presentation/viewmodels/add_program_entry_controller.h"
#include "features/management/presentation/viewmodels/command_editor_controller.h"
#include "support/editor_catalogue_fixture.h"
#include "support/fake_file_picker.h"
#include "support/main_window_harness.h"
#include "support/printers.h"

namespace vantrel {
namespace {

using testing::MainWindowHarness;

// Turns each command into one line that can be compared: its index, its name text, then the paths
// of exec, copy and makedir commands. An exec at index 0 running setup.exe with /S and /norestart
// gives "0 exec setup.exe /S,/norestart".
QStringList describeEditorItem(const QList<BaseCommand>& commands) {
    QStringList out;
    for (const BaseCommand& c : commands) {
        // Every command gets its index and name. A kind matched by none of the three casts below
        // gets nothing more.
        QString text = QString::number(c.index()) + ' ' + commandNameText(c.commandName());
        if (const auto* e = c.as<CommandExecute>())
            text += ' ' + e->executableFile().path() + ' ' + e->arguments().join(',');
        if (const auto* cp = c.as<CommandCopy>())
            text += ' ' + cp->sourceFile().path() + ' ' + cp->destinationFile().path();
        if (const auto* m = c.as<CommandMakeDir>()) text += ' ' + m->targetDirectory().path();
        out << text;
    }
    return out;
}

/// A category and two entries, one with its commands in the catalogue, one with a script.
void seedEntries(MainWindowHarness& harness) {
    auto& c = harness.container();
    blockingWait(c.read(categoryDataSourceProvider)->createCategory(Category("tools", "Tools")));
    auto programs = c.read(programDataSourceProvider);
    // The persistent entry, which keeps its commands in the catalogue.
    blockingWait(programs->insert(Program("stored", "tools", "Stored", std::nullopt, false, false,
                                          ProgramCommandStorageType::persistent)));
    // Its one stored command: a makedir at index 0 that targets "out".
    blockingWait(
        c.read(commandDataSourceProvider)
            ->insertAll({CommandMakeDir("m1", "stored", 0, FileSystemEntity::directory("out"))}));
    blockingWait(programs->insert(Program("scripted", "tools", "Scripted", std::nullopt, false,
                                          false, ProgramCommandStorageType::script)));
    // Waits for the scripted row, the last insert, so the feed has picked up both entries before
    // the test goes on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.item("programRow_scripted"); }));
    harness.settle();
}

/// The item lies inside `bounds` with every edge on a whole pixel of the window: a control
/// placed on a fraction of a pixel is drawn with a line of its border or fill cut off.
::testing::AssertionResult drawnWholeInside(QQuickItem* item, const QRectF& bounds) {
    // A null item fails with "not shown", so a missing control is reported and does not crash.
    if (!item) return ::testing::AssertionFailure() << "not shown";
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // An edge is whole when it lies within 0.01 of a whole pixel: 10.004 passes, 10.5 fails.
    const auto whole = [](double v) { return std::abs(v - std::round(v)) < 0.01; };
    // An empty rectangle fails too, so a zero-size control cannot pass. All four edges are
    // checked, since right and bottom add the size to x and y.
    if (r.isEmpty() || !bounds.contains(r) || !whole(r.left()) || !whole(r.top()) ||
        !whole(r.right()) || !whole(r.bottom())) {
        return ::testing::AssertionFailure()
               << item->objectName().toStdString() << " at " << r.x() << "," << r.y() << " "
               << r.width() << "x" << r.height() << " in " << bounds.x() << "," << bounds.y() << " "
               << bounds.width() << "x" << bounds.height();
    }
    return ::testing::AssertionSuccess();
}

/// The home page in edit mode in a window of the given size, driven as a user would.
class EditorWindowTest : public ::testing::Test {
protected:
    // Every window here is in US English. Only the size comes from the subclass.
    explicit EditorWindowTest(QSize size) : m_harness(size, Locale("en", "US")) {}

    void SetUp() override {
        m_harness.click(item("editSwitch"));
        // Waits for whichever layout the size gives: the information pane when wide, the tab bar
        // when compact.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return shown("programInformationScreen") || shown("editorTabBar"); }));
    }

    QQuickItem& item(const QString& name) {
        QQuickItem* found = m_harness.visibleItem(name);
        // gtest turns an exception escaping a test body into a failure of that test. A missing
        // item therefore ends the test with its name in the message.
        if (!found) throw std::runtime_error("no visible item " + name.toStdString());
        return *found;
    }
    QQuickItem& inside(const QString& parent, const QString& name) {
        // The same lookup, limited to the items below a visible parent.
        QQuickItem* found = vantrel::testing::findItemBelow(&item(parent), name);
        if (!found)
            throw std::runtime_error("no " + name.toStdString() + " in " + parent.toStdString());
        return *found;
    }
    bool shown(const QString& name) { return m_harness.visibleItem(name) != nullptr; }
    QString text(QQuickItem& i) { return i.property("text").toString(); }

    /// Clicks into a box, selects what it holds and types text over it.
    void type(QQuickItem& box, const QString& value) {
        m_harness.click(box);
        QTest::keyClick(&m_harness.window(), Qt::Key_A, Qt::ControlModifier);
        // With an empty value, Backspace deletes the selection. Otherwise the first typed key
        // replaces it.
        if (value.isEmpty()) QTest::keyClick(&m_harness.window(), Qt::Key_Backspace);
        keys(value);
    }
    void keys(const QString& value) {
        // Sends the characters one by one as Latin-1 key codes, then settles so that bindings and
        // validation have run before the caller reads the screen.
        for (const QChar c : value) QTest::keyClick(&m_harness.window(), c.toLatin1());
        m_harness.settle();
    }
    /// Chooses a combo box's row with the keyboard, as a user tabbing to it would.
    void choose(const QString& combo, int row) {
        QQuickItem& box = item(combo);
        // Focus goes to the box without a click, so no popup opens and the arrow keys step the
        // current row.
        box.forceActiveFocus();
        const int current = box.property("currentIndex").toInt();
        // Presses Up or Down as many times as the rows lie apart. From row 0 to row 4 that is four
        // Downs; the same row needs none.
        const auto key = row > current ? Qt::Key_Down : Qt::Key_Up;
        for (int i = 0; i < std::abs(row - current); ++i) {
            QTest::keyClick(&m_harness.window(), key);
        }
        m_harness.settle();
        // An ASSERT in a helper returns from the helper only. After a wrong row, the calling test
        // keeps running.
        ASSERT_EQ(box.property("currentIndex").toInt(), row) << combo.toStdString();
    }
    QList<BaseCommand> stored(const QString& programId) {
        // The commands of one program as the local data source returns them, waited for with
        // blockingWait.
        return blockingWait(m_harness.container()
                                .read(commandLocalDataSourceProvider)
                                ->fetchCommandsByProgramId(programId));
    }
    /// The stored programs, read through a connection of the test's own.
    QList<Program> programs() {
        QList<Program> out;
        sqlite3* db = nullptr;
        // The catalogue file lies at a path relative to the working directory. If it cannot be
        // opened, the result is an empty list.
        if (sqlite3_open("data/vantrel_db.sqlite", &db) != SQLITE_OK) return out;
        sqlite3_stmt* statement = nullptr;
        // If the statement cannot be prepared, it stays null, the loop below never runs and no ids
        // are collected.
        sqlite3_prepare_v2(db, "SELECT id FROM programs", -1, &statement, nullptr);
        QStringList ids;
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            ids << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        // sqlite3_finalize accepts a null statement, so this runs on every path after the open.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        // With no ids, the data source is not asked at all.
        if (ids.isEmpty()) return out;
        // The ids found by SQL are turned into full Program objects through the app's own data
        // source.
        return blockingWait(m_harness.container().read(programDataSourceProvider)->fromIdList(ids));
    }

    /// A category and two entries, one with its commands in the catalogue, one with a script.
    void seed() { seedEntries(m_harness); }

    MainWindowHarness m_harness;
};

class ProgramEditorScreen : public EditorWindowTest {
protected:
    // The largest window of these tests.
    ProgramEditorScreen() : EditorWindowTest(QSize(1280, 800)) {}
};

TEST_F(ProgramEditorScreen, createsACategoryAndAnEntryWithCommandsThenEditsIt) {
    // A new entry says nothing about its required fields until one is typed in or the save
    // is pressed; the message lines keep their room meanwhile.
    EXPECT_EQ(text(item("programNameError")), "");
    EXPECT_EQ(text(item("categoryError")), "");
    // A new entry's save button reads "Add program".
    EXPECT_EQ(text(item("saveProgramButton")), "Add program");
    // Kept to show that the error lines do not push the fields down when they fill in.
    const double descriptionTop = item("programDescriptionField").y();
    m_harness.click(item("saveProgramButton"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return text(item("programNameError")) == "This field is required."; }));
    EXPECT_EQ(text(item("categoryError")), "Choose a category.");
    // The error lines had their room before they showed anything.
    EXPECT_EQ(item("programDescriptionField").y(), descriptionTop) << "the fields stay in place";
    // Typing a letter clears the name error. Emptying the box brings it back, since the field has
    // been typed in.
    type(item("programNameField"), "x");
    EXPECT_EQ(text(item("programNameError")), "");
    type(item("programNameField"), "");
    EXPECT_EQ(text(item("programNameError")), "This field is required.");

    // The category dialog creates "Tools", which the chooser then shows.
    m_harness.click(item("createCategoryButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("categoryNameField"); }));
    type(item("categoryNameField"), "Tools");
    m_harness.click(item("categoryConfirmButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("categoryNameField"); }));
    // A category created in the dialog becomes the chooser's choice for this entry.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return item("categoryCombo").property("displayText").toString() == "Tools"; }));
    // Choosing a category clears the category error.
    EXPECT_EQ(text(item("categoryError")), "");

    // A second "Tools" fails; typing clears the failure line.
    m_harness.click(item("createCategoryButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("categoryNameField"); }));
    // The dialog opens empty again, although "Tools" was typed into it last time.
    EXPECT_EQ(text(item("categoryNameField")), "");
    type(item("categoryNameField"), "Tools");
    m_harness.click(item("categoryConfirmButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("categoryFailure"); }));
    // A name that is already taken keeps the dialog open with a failure line.
    EXPECT_EQ(text(item("categoryFailure")), "\"Tools\" already exists.");
    m_harness.click(item("categoryNameField"));
    // Any key typed into the name field clears the failure line.
    keys("!");
    EXPECT_FALSE(shown("categoryFailure"));
    m_harness.click(item("categoryCancelButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("categoryNameField"); }));

    // A persistent entry with an exec command of two arguments, a copy and a makedir.
    type(item("programNameField"), "Editor");
    EXPECT_FALSE(shown("addCommandScreen")) << "a new entry starts as a script entry";
    // Row 1 of the storage combo switches the entry to stored commands, which brings up the
    // add-command pane.
    choose("storageTypeCombo", 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("addCommandScreen"); }));
    EXPECT_FALSE(shown("scriptPathRow"));
    // The executable field shows no error until an add is tried.
    EXPECT_EQ(text(inside("executablePathField", "fieldError")), "");
    m_harness.click(item("addCommandButton"));
    EXPECT_EQ(text(inside("executablePathField", "fieldError")), "This field is required.")
        << "shown once the add button is pressed";

    type(inside("executablePathField", "fieldInput"), "setup.exe");
    // Each click adds one empty argument row.
    m_harness.click(item("addChildButton"));
    m_harness.click(item("addChildButton"));
    type(inside("childRow_0", "fieldInput"), "/S");
    type(inside("childRow_1", "fieldInput"), "/norestart");
    // The argument placeholders count from 1, so the row at index 1 reads "Argument 2".
    EXPECT_EQ(inside("childRow_1", "fieldInput").property("placeholderText").toString(),
              "Argument 2");
    m_harness.click(item("addCommandButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandRow_0"); }));
    // The form is emptied once the command is in the list.
    EXPECT_EQ(text(inside("executablePathField", "fieldInput")), "") << "emptied once added";

    // Kind row 1 is the copy command, as the stored line "1 copy a.txt b.txt" below shows.
    choose("commandKindCombo", 1);
    type(inside("sourcePathField", "fieldInput"), "a.txt");
    type(inside("destinationPathField", "fieldInput"), "b.txt");
    m_harness.click(item("addCommandButton"));
    // Kind row 4 is makedir. Its target field has no file pick button.
    choose("commandKindCombo", 4);
    EXPECT_FALSE(vantrel::testing::findItemBelow(&item("targetPathField"), "pickFileButton"));
    type(inside("targetPathField", "fieldInput"), "out");
    m_harness.click(item("addCommandButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandRow_2"); }));

    m_harness.click(item("saveProgramButton"));
    // The entry's id is made by the app, so it is read back from storage rather than known in
    // advance.
    ASSERT_TRUE(QTest::qWaitFor([&] { return programs().size() == 1; }));
    const QString id = programs().first().id();
    EXPECT_EQ(programs().first().name(), "Editor");
    // Commands are stored in the order they were added, with indexes 0 to 2.
    EXPECT_EQ(describeEditorItem(stored(id)), (QStringList{"0 exec setup.exe /S,/norestart",
                                                           "1 copy a.txt b.txt", "2 makedir out"}));
    // Saving a new entry empties the form for the next one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(item("programNameField")) == ""; }));

    // Open it again: edit the second command (it stays second), delete the first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("programRow_" + id); }));
    // Reopening the saved entry shows "Save changes" instead of "Add program".
    m_harness.click(item("programRow_" + id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandRow_2"); }));
    EXPECT_EQ(text(item("saveProgramButton")), "Save changes");
    // Clicking a command row loads that command into the form for editing.
    m_harness.click(item("commandRow_1"));
    EXPECT_EQ(text(inside("destinationPathField", "fieldInput")), "b.txt");
    // While a command is being edited, its kind cannot be changed and the add button reads "Update
    // command".
    EXPECT_FALSE(item("commandKindCombo").isEnabled());
    EXPECT_EQ(text(item("addCommandButton")), "Update command");
    type(inside("destinationPathField", "fieldInput"), "c.txt");
    m_harness.click(item("addCommandButton"));
    // Once updated, the form goes back to adding.
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(item("addCommandButton")) == "Add command"; }));
    // Removing the first command leaves two rows, numbered 0 and 1.
    m_harness.click(inside("commandRow_0", "removeCommandButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("commandRow_2"); }));
    m_harness.click(item("saveProgramButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored(id).size() == 2; }));
    // The indexes are renumbered from 0, so the copy, once at 1, is now at 0, and its edited
    // destination is kept.
    EXPECT_EQ(describeEditorItem(stored(id)), (QStringList{"0 copy a.txt c.txt", "1 makedir out"}));

    // Switched to script: the add-command pane goes, the script path row comes.
    m_harness.click(item("programRow_" + id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandRow_1"); }));
    // Row 0 turns the entry into a script entry. The command panes give way to the script path
    // row.
    choose("storageTypeCombo", 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("addCommandScreen"); }));
    EXPECT_TRUE(shown("scriptPathRow"));
    EXPECT_EQ(text(item("scriptPathError")), "");
    // A script entry cannot be saved without a script path. The error shows only once the save is
    // pressed.
    m_harness.click(item("saveProgramButton"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return text(item("scriptPathError")) == "This field is required."; }));
}

TEST_F(ProgramEditorScreen, anExecCommandKeepsTheTimeLimitAndSuccessCodesEnteredInItsForm) {
    seed();
    m_harness.click(item("programRow_stored"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandRow_0"); }));
    // The seeded "stored" entry keeps its commands in the catalogue, so the add-command pane is
    // there.
    ASSERT_TRUE(shown("addCommandScreen"));
    EXPECT_EQ(text(inside("timeLimitField", "fieldLabel")),
              "Time limit, minutes:seconds (optional)");

    // The executable is filled in, so only the two fields below can hold up the add.
    type(inside("executablePathField", "fieldInput"), "setup.exe");
    // Calm until typed in; a value that does not fit keeps the command from being added.
    EXPECT_EQ(text(inside("timeLimitField", "fieldError")), "");
    // "0:00" is below the lowest limit the message names, 0:01.
    type(inside("timeLimitField", "fieldInput"), "0:00");
    EXPECT_EQ(text(inside("timeLimitField", "fieldError")),
              "Write the time limit as minutes:seconds (for example 1:30), from 0:01 to 1440:00.");
    // A code given twice is refused.
    type(inside("successCodesField", "fieldInput"), "3010,3010");
    EXPECT_EQ(text(inside("successCodesField", "fieldError")),
              "Write exit codes separated by commas, each once, for example 3010, 1641.");
    m_harness.click(item("addCommandButton"));
    m_harness.settle();
    // With two bad fields, no second row appears.
    EXPECT_FALSE(shown("commandRow_1"));

    // 1:30 stands for 90 seconds, as checked after the save.
    type(inside("timeLimitField", "fieldInput"), "1:30");
    // A space after the comma is accepted.
    type(inside("successCodesField", "fieldInput"), "3010, 1641");
    EXPECT_EQ(text(inside("timeLimitField", "fieldError")), "");
    EXPECT_EQ(text(inside("successCodesField", "fieldError")), "");
    m_harness.click(item("addCommandButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandRow_1"); }));
    EXPECT_EQ(text(inside("timeLimitField", "fieldInput")), "") << "emptied once added";
    m_harness.click(item("saveProgramButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored("stored").size() == 2; }));
    // value(1) is the new command. The seeded makedir keeps index 0.
    const BaseCommand saved = stored("stored").value(1);
    const auto* exec = saved.as<CommandExecute>();
    ASSERT_NE(exec, nullptr);
    // The form's minutes:seconds text is stored as a duration: 1 * 60 + 30 = 90 seconds.
    EXPECT_EQ(exec->timeLimit(), std::chrono::seconds(90));
    EXPECT_EQ(exec->successExitCodes(), (QList<ExitCode>{3010u, 1641u}));

    // Opened again, the command shows what was entered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("programRow_stored"); }));
    // Reopened, the command shows the stored values written back in the form's own notation.
    m_harness.click(item("programRow_stored"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandRow_1"); }));
    m_harness.click(item("commandRow_1"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return text(inside("timeLimitField", "fieldInput")) == "1:30"; }));
    EXPECT_EQ(text(inside("successCodesField", "fieldInput")), "3010, 1641");
}

TEST_F(ProgramEditorScreen, theIfFailedSwitchMarksTheSavedCommandAndItsCard) {
    seed();
    // The mark as the catalogue file holds it, read through a connection of the test's own.
    const auto storedMarks = [] {
        QStringList marks;
        sqlite3* db = nullptr;
        if (sqlite3_open("data/vantrel_db.sqlite", &db) != SQLITE_OK) return marks;
        sqlite3_stmt* statement = nullptr;
        // Joins each delete row's target with SQLite's quote() of its continues_on_failure column.
        // A stored 1 reads "old=1", a NULL reads "old=NULL".
        sqlite3_prepare_v2(db,
                           "SELECT target_entity || '=' || quote(continues_on_failure) FROM "
                           "commands_delete ORDER BY \"index\"",
                           -1, &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            marks << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return marks;
    };
    m_harness.click(item("programRow_stored"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandRow_0"); }));
    // The seeded makedir was stored without the mark, so no card shows it.
    EXPECT_FALSE(shown("continuesOnFailureMark")) << "the stored makedir is not marked";

    // A delete that may find nothing to delete, with the switch on.
    choose("commandKindCombo", 2);
    QQuickItem* toggle = &item("ifFailedSwitch");
    EXPECT_FALSE(toggle->property("checked").toBool()) << "off at first";
    // Screen readers get the same name that the visible label shows.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(toggle);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), "Continue the program if this command fails");
    EXPECT_EQ(text(item("ifFailedLabel")), "Continue the program if this command fails");
    type(inside("targetPathField", "fieldInput"), "old");
    m_harness.click(*toggle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toggle->property("checked").toBool(); }));
    m_harness.click(item("addCommandButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandRow_1"); }));
    // Adding the command turns the switch back off for the next command.
    EXPECT_FALSE(item("ifFailedSwitch").property("checked").toBool()) << "emptied once added";
    // The mark appears only on the card of the new command, not on the seeded one.
    QQuickItem* mark = vantrel::testing::findItemBelow(&item("commandRow_1"),
                                                       QStringLiteral("continuesOnFailureMark"));
    ASSERT_NE(mark, nullptr) << "the card says so";
    EXPECT_EQ(text(*mark), "The program continues if this command fails");
    EXPECT_EQ(vantrel::testing::findItemBelow(&item("commandRow_0"),
                                              QStringLiteral("continuesOnFailureMark")),
              nullptr);

    m_harness.click(item("saveProgramButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored("stored").size() == 2; }));
    // Only one delete command exists, so there is a single line.
    EXPECT_EQ(storedMarks(), QStringList{"old=1"});
    EXPECT_TRUE(stored("stored").value(1).continuesOnFailure());

    // Opened again, the command shows its switch on; switched off and saved, the mark goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("programRow_stored"); }));
    m_harness.click(item("programRow_stored"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandRow_1"); }));
    m_harness.click(item("commandRow_1"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return shown("ifFailedSwitch") && item("ifFailedSwitch").property("checked").toBool();
    }));
    // Switching the mark off and updating the command removes it from the card.
    m_harness.click(item("ifFailedSwitch"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !item("ifFailedSwitch").property("checked").toBool(); }));
    EXPECT_EQ(text(item("addCommandButton")), "Update command");
    m_harness.click(item("addCommandButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("continuesOnFailureMark"); }));
    m_harness.click(item("saveProgramButton"));
    // Once the mark is off, the column is stored as NULL, not 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedMarks() == QStringList{"old=NULL"}; }))
        << storedMarks().join(' ').toStdString();
}

TEST_F(ProgramEditorScreen, theNewEntryActionLeavesTheEditedProgramForAnEmptyEntry) {
    seed();
    m_harness.click(item("programRow_stored"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(item("programNameField")) == "Stored"; }));
    EXPECT_EQ(text(item("saveProgramButton")), "Save changes");
    // The new-entry button leaves the opened program for an empty form.
    m_harness.click(item("newEntryButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(item("programNameField")) == ""; }));
    EXPECT_EQ(text(item("saveProgramButton")), "Add program");
    // The button is hidden while the form already holds a new entry.
    EXPECT_FALSE(shown("newEntryButton"));
    EXPECT_EQ(text(item("programNameError")), "") << "a new entry starts calm";
}

TEST_F(ProgramEditorScreen, theCategoryHeaderRenamesItsCategoryThroughTheDialog) {
    seed();
    // The header's edit button opens the dialog filled with the current name.
    m_harness.click(inside("categoryHeader_tools", "categoryEditButton"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shown("categoryNameField") && text(item("categoryNameField")) == "Tools"; }));
    // In renaming mode the confirm button reads "Update" instead of "Create".
    EXPECT_EQ(text(item("categoryConfirmButton")), "Update");

    // The category's own name counts as taken: the dialog stays open with the failure line.
    m_harness.click(item("categoryConfirmButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("categoryFailure"); }));
    EXPECT_EQ(text(item("categoryFailure")), "\"Tools\" already exists.");
    EXPECT_TRUE(shown("categoryNameField"));
    // The dialog grows with the failure line: the field, the line and the buttons each have a
    // band of their own, top to bottom.
    m_harness.settle();
    // Gives a control's box in window coordinates.
    const auto placed = [&](const char* name) {
        QQuickItem& it = item(name);
        return it.mapRectToScene(QRectF(0, 0, it.width(), it.height()));
    };
    // The failure line lies below the field, and both buttons lie below the failure line, with no
    // overlap.
    EXPECT_GE(placed("categoryFailure").top(), placed("categoryNameField").bottom());
    for (const char* button : {"categoryCancelButton", "categoryConfirmButton"}) {
        EXPECT_GE(placed(button).top(), placed("categoryFailure").bottom()) << button;
    }

    type(item("categoryNameField"), "Utilities");
    EXPECT_FALSE(shown("categoryFailure")) << "typing clears the failure";
    m_harness.click(item("categoryConfirmButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("categoryNameField"); }));
    // The id "tools" is kept; only the name changes.
    const auto stored =
        blockingWait(m_harness.container().read(categoryDataSourceProvider)->fetchById("tools"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->categoryName(), "Utilities");
    // The header shows the new name once the category list updates.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return text(inside("categoryHeader_tools", "categoryName")) == "Utilities"; }));

    // Closing the dialog ended the renaming: the chooser's button creates again.
    m_harness.click(item("createCategoryButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("categoryNameField"); }));
    EXPECT_EQ(text(item("categoryNameField")), "");
    EXPECT_EQ(text(item("categoryConfirmButton")), "Create");
}

TEST_F(ProgramEditorScreen, aPickedPathFillsTheCommandFieldRelativeToTheWorkingFolder) {
    auto picker = std::make_shared<testing::FakeFilePicker>();
    // The fake picker replaces the real one. It returns what each case sets and counts the dialogs
    // it was asked for.
    m_harness.container().overrideWithValue(filePickerWrapperProvider,
                                            std::shared_ptr<FilePickerWrapper>(picker));
    // The command form only exists for stored-command entries, hence row 1.
    choose("storageTypeCombo", 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("addCommandScreen"); }));

    const QString root = QDir::currentPath();
    // One pick: the command kind, the field and its button, what the picker returns (nullopt
    // meaning cancelled) and the text expected in the field.
    struct Case {
        const char* what;
        int kind;
        QString field;
        QString button;
        std::optional<QStringList> files;
        std::optional<QString> directory;
        QString expected;
    };
    // The cases run in order on the same form: the cancelled pick empties what the one before
    // it filled in.
    const QList<Case> cases{
        {"an executable", 0, "executablePathField", "pickFileButton",
         QStringList{root + "/install/tool/setup.exe"}, std::nullopt,
         QDir::toNativeSeparators("install/tool/setup.exe")},
        {"a folder as the copy source", 1, "sourcePathField", "pickFolderButton", std::nullopt,
         root + "/install/data", QDir::toNativeSeparators("install/data")},
        {"a cancelled pick", 1, "sourcePathField", "pickFolderButton", std::nullopt, std::nullopt,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        choose("commandKindCombo", c.kind);
        // Only one of the two is set for each case. A file pick reads `files`, a folder pick reads
        // `directory`.
        picker->pickedFiles = c.files;
        picker->pickedDirectory = c.directory;
        // The dialog count before the click, so the wait below sees exactly one new dialog of
        // either kind.
        const int dialogs = picker->fileDialogs + picker->directoryDialogs;
        m_harness.click(inside(c.field, c.button));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return picker->fileDialogs + picker->directoryDialogs == dialogs + 1; }));
        // The picked path is shown relative to the working folder, with the platform's separators:
        // root + "/install/tool/setup.exe" becomes "install/tool/setup.exe".
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return text(inside(c.field, "fieldInput")) == c.expected;
        })) << text(inside(c.field, "fieldInput")).toStdString();
    }
    // The file types asked for when picking the executable.
    EXPECT_EQ(picker->askedExtensions, (QStringList{"exe", "bat", "cmd", "msi"}));
    // The cancelled pick emptied the source field, and a field once filled then emptied shows the
    // required error.
    EXPECT_EQ(text(inside("sourcePathField", "fieldError")), "This field is required.");
}

/// Hands out the real category store, except that its list stream delivers only what the test
/// releases.
class HeldCategoryList : public CategoryDataSource {
public:
    // Keeps the real store. Every call except the list stream goes straight to it.
    explicit HeldCategoryList(std::shared_ptr<CategoryDataSource> store)
        : m_store(std::move(store)) {}

    // A delivery can make a listener listen again, which adds to the list of sinks: each goes
    // to the sinks there were when it began.
    void fail(const char* reason) {
        const auto sinks = m_sinks;
        for (const auto& sink : sinks)
            sink->addError(std::make_exception_ptr(std::runtime_error(reason)));
    }
    void deliver(const QList<Category>& list) {
        const auto sinks = m_sinks;
        for (const auto& sink : sinks) sink->add(list);
    }

    Stream<QList<Category>> getCategoryListStream() override {
        // Each listener's sink is kept, and nothing is sent on subscribe, so listeners wait until
        // the test calls deliver or fail. Nothing here ever removes a sink.
        return Stream<QList<Category>>([this](Stream<QList<Category>>::Sink sink) {
            m_sinks.push_back(sink);
            return std::function<void()>();
        });
    }
    QCoro::Task<QString> createCategory(Category category) override {
        return m_store->createCategory(std::move(category));
    }
    QCoro::Task<> updateEntity(Category category) override {
        return m_store->updateEntity(std::move(category));
    }
    QCoro::Task<bool> checkExistenceByName(QString name) override {
        return m_store->checkExistenceByName(std::move(name));
    }
    QCoro::Task<bool> checkExistenceById(QString id) override {
        return m_store->checkExistenceById(std::move(id));
    }
    QCoro::Task<std::optional<Category>> fetchById(QString id) override {
        return m_store->fetchById(std::move(id));
    }
    QCoro::Task<> deleteById(QString id) override { return m_store->deleteById(std::move(id)); }
    QCoro::Task<QList<Category>> fromIdList(QStringList ids) override {
        return m_store->fromIdList(std::move(ids));
    }

private:
    // The real store that all the other calls go to.
    std::shared_ptr<CategoryDataSource> m_store;
    // Every sink handed out by getCategoryListStream, in the order of subscription.
    std::vector<Stream<QList<Category>>::Sink> m_sinks;
};

TEST(CategoryChooserScreen, saysWhileTheCategoriesLoadAndWhenTheyCannotBeRead) {
    MainWindowHarness harness(QSize(1280, 800), Locale("en", "US"));
    // The real store is read before the override, so the wrapper can pass calls on to it.
    auto held =
        std::make_shared<HeldCategoryList>(harness.container().read(categoryDataSourceProvider));
    // From here on, every read of the category provider gets the holding wrapper.
    harness.container().overrideWithValue(categoryDataSourceProvider,
                                          std::shared_ptr<CategoryDataSource>(held));
    harness.click(*harness.visibleItem("editSwitch"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.visibleItem("programInformationScreen"); }));
    auto shown = [&](const char* name) { return harness.visibleItem(name) != nullptr; };
    auto text = [&](const char* name) {
        QQuickItem* item = harness.visibleItem(name);
        return item ? item->property("text").toString() : QString();
    };

    // Loading: a box of the chooser's size; a save refuses the entry, with the required-field
    // message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("categoriesLoading"); }));
    EXPECT_FALSE(shown("categoryCombo"));
    EXPECT_EQ(text("categoryError"), "");
    // Saving while the categories load counts as no category chosen.
    harness.click(*harness.visibleItem("saveProgramButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("categoryError") == "Choose a category."; }));

    // The error text reaches the screen with the reason appended.
    held->fail("disk I/O error");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("categoriesLoadFailure"); }));
    EXPECT_EQ(text("categoriesLoadFailure"), "The categories could not be read: disk I/O error");
    EXPECT_FALSE(shown("categoriesLoading"));
    EXPECT_FALSE(shown("categoryCombo"));
    // While the load has failed, the category error line stays empty.
    EXPECT_EQ(text("categoryError"), "") << "the load failure is the one message";

    // Once a list arrives, the chooser appears, and since a save was already tried with nothing
    // chosen, the category error comes back.
    held->deliver({Category("tools", "Tools")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("categoryCombo"); }));
    EXPECT_FALSE(shown("categoriesLoadFailure"));
    EXPECT_EQ(text("categoryError"), "Choose a category.");
}

/// The home page in edit mode at the window's first size.
class EditorScreen : public EditorWindowTest {
protected:
    // Runs at 1100x720, where the panes still stand side by side.
    EditorScreen() : EditorWindowTest(QSize(1100, 720)) {}

    // Searches the programs read through the test's own connection. Returns nullopt when the id is
    // not stored.
    std::optional<Program> storedProgram(const QString& id) {
        for (const Program& p : programs()) {
            if (p.id() == id) return p;
        }
        return std::nullopt;
    }
    // The text the category chooser shows, which for a closed combo box is the chosen category's
    // name.
    QString shownCategory() { return item("categoryCombo").property("displayText").toString(); }
    /// Clicks the program's row and waits until its name is in the editor.
    void open(const QString& id, const QString& name) {
        m_harness.click(item("programRow_" + id));
        ASSERT_TRUE(QTest::qWaitFor([&] { return text(item("programNameField")) == name; }))
            << name.toStdString();
    }
    // The id of the program open in the editor, read from the provider, not from the screen.
    std::optional<QString> editingId() {
        return m_harness.container().read(selectedProgramIdForEditingProvider);
    }
};

TEST_F(EditorScreen, eachProgramKeepsItsOwnCategory) {
    auto& c = m_harness.container();
    blockingWait(c.read(categoryDataSourceProvider)->createCategory(Category("tools", "Tools")));
    blockingWait(c.read(categoryDataSourceProvider)->createCategory(Category("games", "Games")));
    // Two stored-command programs, both in Tools.
    for (const auto& [id, name] : {std::pair{"alpha", "Alpha"}, std::pair{"beta", "Beta"}}) {
        blockingWait(c.read(programDataSourceProvider)
                         ->insert(Program(id, "tools", name, std::nullopt, false, false,
                                          ProgramCommandStorageType::persistent)));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("programRow_beta"); }));

    open("alpha", "Alpha");
    EXPECT_EQ(shownCategory(), "Tools");
    // Row 1 of the chooser is Games, as the next check confirms.
    choose("categoryCombo", 1);
    EXPECT_EQ(shownCategory(), "Games");
    m_harness.click(item("saveProgramButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedProgram("alpha")->fkCategoryId() == "games"; }));

    // The next program shows, and is saved with, its own category.
    open("beta", "Beta");
    EXPECT_EQ(shownCategory(), "Tools");
    type(item("programNameField"), "Beta 2");
    m_harness.click(item("saveProgramButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedProgram("beta")->name() == "Beta 2"; }));
    // Saving Beta keeps its own category.
    EXPECT_EQ(storedProgram("beta")->fkCategoryId(), "tools");

    // A category made in the dialog is chosen for the entry it was made for, and for no other.
    open("beta", "Beta 2");
    m_harness.click(item("createCategoryButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("categoryNameField"); }));
    type(item("categoryNameField"), "Office");
    m_harness.click(item("categoryConfirmButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("categoryNameField"); }));
    // The new category's id is made by the app, so the stored check below asks only that it is no
    // longer "tools".
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownCategory() == "Office"; }));
    m_harness.click(item("saveProgramButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto beta = storedProgram("beta");
        return beta && beta->fkCategoryId() != "tools";
    }));
    open("alpha", "Alpha");
    // Alpha still has Games, and Beta shows Office.
    EXPECT_EQ(shownCategory(), "Games");
    EXPECT_EQ(storedProgram("alpha")->fkCategoryId(), "games");
    open("beta", "Beta 2");
    EXPECT_EQ(shownCategory(), "Office");
}

TEST_F(EditorScreen, unsavedInputIsAskedAboutWithSaveDiscardOrCancel) {
    seed();
    open("stored", "Stored");
    // An unsaved change to the open entry.
    type(item("programNameField"), "Stored 2");

    // Cancel: the question goes, the entry stays as typed.
    m_harness.click(item("programRow_scripted"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("unsavedSaveButton"); }));
    EXPECT_EQ(text(item("unsavedEntryMessage")),
              "The program \"Stored 2\" has changes that are not saved.");
    // The command form is empty, so only the entry's message shows.
    EXPECT_FALSE(shown("unsavedCommandFormMessage"));
    m_harness.click(item("unsavedCancelButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("unsavedSaveButton"); }));
    EXPECT_EQ(text(item("programNameField")), "Stored 2");
    // Cancel keeps the same program open.
    EXPECT_EQ(editingId(), "stored");

    // Discard: the other program opens; the first is stored as it was.
    m_harness.click(item("programRow_scripted"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("unsavedDiscardButton"); }));
    // Discard opens the other program and drops the typed name.
    m_harness.click(item("unsavedDiscardButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(item("programNameField")) == "Scripted"; }));
    EXPECT_FALSE(shown("unsavedSaveButton"));
    EXPECT_EQ(storedProgram("stored")->name(), "Stored");

    // Save of an entry that is not valid (no script path): it stays open with its error.
    type(item("programNameField"), "Scripted 2");
    m_harness.click(item("programRow_stored"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("unsavedSaveButton"); }));
    // A save that fails validation closes the question and keeps the entry open with its error,
    // instead of switching.
    m_harness.click(item("unsavedSaveButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("unsavedSaveButton"); }));
    EXPECT_EQ(editingId(), "scripted");
    EXPECT_EQ(text(item("programNameField")), "Scripted 2");
    EXPECT_EQ(text(item("scriptPathError")), "This field is required.");
    // Nothing is written when the save fails.
    EXPECT_EQ(storedProgram("scripted")->name(), "Scripted");

    // Save of a valid entry, then the switch.
    type(item("scriptPathField"), "x.vts");
    m_harness.click(item("programRow_stored"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("unsavedSaveButton"); }));
    // With the script path filled in, Save stores the entry and then opens the clicked program.
    m_harness.click(item("unsavedSaveButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(item("programNameField")) == "Stored"; }));
    EXPECT_EQ(editingId(), "stored");
    EXPECT_EQ(storedProgram("scripted")->name(), "Scripted 2");

    // A half-typed command is named; Save adds it to the list, then saves the entry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandKindCombo"); }));
    // Kind row 4 is makedir. Its half-typed target makes the command form unsaved, while the entry
    // itself is unchanged.
    choose("commandKindCombo", 4);
    type(inside("targetPathField", "fieldInput"), "half");
    m_harness.click(item("programRow_scripted"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("unsavedSaveButton"); }));
    // Only the command form's message shows, since the entry has no unsaved change.
    EXPECT_FALSE(shown("unsavedEntryMessage"));
    EXPECT_EQ(text(item("unsavedCommandFormMessage")),
              "The \"Make folder\" command form holds input that is not in the command list "
              "yet. Save adds it to the list.");
    // Save adds the half-typed command, stores the entry, then opens Scripted: the makedir "half"
    // follows the seeded one at index 1.
    m_harness.click(item("unsavedSaveButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(item("programNameField")) == "Scripted 2"; }));
    EXPECT_EQ(describeEditorItem(stored("stored")),
              (QStringList{"0 makedir out", "1 makedir half"}));

    // Deleting another program asks too; cancelled, nothing is deleted.
    type(item("programNameField"), "Scripted 3");
    // Confirming the delete of another program still asks about the unsaved name first.
    m_harness.click(inside("programRow_stored", "programDeleteButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("deleteDialogConfirmButton"); }));
    m_harness.click(item("deleteDialogConfirmButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("unsavedCancelButton"); }));
    m_harness.click(item("unsavedCancelButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("unsavedSaveButton"); }));
    // Cancel at the question leaves the program in storage and the typed name in the field.
    EXPECT_TRUE(storedProgram("stored"));
    EXPECT_EQ(text(item("programNameField")), "Scripted 3");

    // Leaving edit mode asks; the switch stays on until the answer.
    m_harness.click(item("editSwitch"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("unsavedDiscardButton"); }));
    // The switch stays on while the question is open.
    EXPECT_TRUE(item("editSwitch").property("checked").toBool());
    m_harness.click(item("unsavedDiscardButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("programInformationScreen"); }));
    // Discard leaves edit mode and drops "Scripted 3": the stored name is still "Scripted 2".
    EXPECT_FALSE(item("editSwitch").property("checked").toBool());
    EXPECT_EQ(storedProgram("scripted")->name(), "Scripted 2");
}

TEST_F(EditorScreen, closingTheWindowWithUnsavedInputAsksFirst) {
    seed();
    open("stored", "Stored");
    type(item("programNameField"), "Stored 2");

    // Cancel: the window stays open with the entry as typed.
    m_harness.window().close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("unsavedCancelButton"); }));
    EXPECT_TRUE(m_harness.window().isVisible());
    m_harness.click(item("unsavedCancelButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("unsavedSaveButton"); }));
    EXPECT_TRUE(m_harness.window().isVisible());
    EXPECT_EQ(text(item("programNameField")), "Stored 2");

    // Save: the entry is stored, then the window closes.
    m_harness.window().close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("unsavedSaveButton"); }));
    // Save stores the entry first, then lets the window close.
    m_harness.click(item("unsavedSaveButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_harness.window().isVisible(); }));
    EXPECT_EQ(storedProgram("stored")->name(), "Stored 2");
}

TEST_F(EditorScreen, anEmptyCatalogueShowsTheChoosersPlaceholderAndHowToMakeACategory) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("categoryCombo"); }));
    // With no category, the chooser is disabled, shows the placeholder "Category" and a hint below
    // it.
    EXPECT_FALSE(item("categoryCombo").isEnabled());
    EXPECT_EQ(shownCategory(), "Category");
    EXPECT_EQ(text(item("categoryNoneYetHint")),
              "There is no category yet. Create one with the + button.");
    m_harness.click(item("createCategoryButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("categoryNameField"); }));
    type(item("categoryNameField"), "Tools");
    m_harness.click(item("categoryConfirmButton"));
    // The first category made becomes the choice, which enables the chooser and removes the hint.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownCategory() == "Tools"; }));
    EXPECT_TRUE(item("categoryCombo").isEnabled());
    EXPECT_FALSE(shown("categoryNoneYetHint"));
}

/// The kind shown in each command row, top to bottom.
QStringList shownKinds(MainWindowHarness& harness, int rows) {
    QStringList out;
    for (int i = 0; i < rows; ++i) {
        QQuickItem* row = harness.visibleItem("commandRow_" + QString::number(i));
        QQuickItem* kind = row ? vantrel::testing::findItemBelow(row, "commandKindLabel") : nullptr;
        out << (kind ? kind->property("text").toString() : QStringLiteral("?"));
    }
    return out;
}

QStringList storedKinds(const QList<BaseCommand>& commands) {
    QStringList out;
    for (const BaseCommand& c : commands) {
        // The same kind as stored: the index followed by the command name text, such as "0 exec".
        out << QString::number(c.index()) + ' ' + commandNameText(c.commandName());
    }
    return out;
}

TEST_F(EditorScreen, altUpAndAltDownMoveTheFocusedCommandRowAndTheSaveKeepsTheOrder) {
    ASSERT_TRUE(vantrel::testing::seedEditorCatalogue(m_harness));
    // The fixture's "everything" entry has five commands, one of each kind.
    open("everything", vantrel::testing::kLongProgramName);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandRow_4"); }));
    const QStringList initial{"RUN", "COPY", "MOVE", "DELETE", "MAKE FOLDER"};
    ASSERT_EQ(shownKinds(m_harness, 5), initial);

    // The move row, focused by a click, goes up one place and then down two, with the focus.
    m_harness.click(item("commandRow_2"));
    ASSERT_TRUE(item("commandRow_2").hasActiveFocus());
    // Alt+Up swaps the focused row with the one above it: MOVE goes from place 2 to place 1.
    QTest::keyClick(&m_harness.window(), Qt::Key_Up, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return shownKinds(m_harness, 5) ==
               QStringList{"RUN", "MOVE", "COPY", "DELETE", "MAKE FOLDER"};
    })) << shownKinds(m_harness, 5).join(',').toStdString();
    EXPECT_TRUE(item("commandRow_1").hasActiveFocus()) << "the focus goes with the row";
    // Two Alt+Down moves take MOVE from place 1 past COPY and then past DELETE, to place 3.
    QTest::keyClick(&m_harness.window(), Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(&m_harness.window(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return shownKinds(m_harness, 5) ==
               QStringList{"RUN", "COPY", "DELETE", "MOVE", "MAKE FOLDER"};
    })) << shownKinds(m_harness, 5).join(',').toStdString();
    EXPECT_TRUE(item("commandRow_3").hasActiveFocus());

    // Without Alt the arrows move nothing; Alt+Up on the first row moves nothing either.
    QTest::keyClick(&m_harness.window(), Qt::Key_Up);
    m_harness.click(item("commandRow_0"));
    // Alt+Up on the first row has nothing to swap with and is a no-op.
    QTest::keyClick(&m_harness.window(), Qt::Key_Up, Qt::AltModifier);
    m_harness.settle();
    EXPECT_EQ(shownKinds(m_harness, 5),
              (QStringList{"RUN", "COPY", "DELETE", "MOVE", "MAKE FOLDER"}));
    // Moves change only the screen until the entry is saved.
    EXPECT_EQ(storedKinds(stored("everything")),
              (QStringList{"0 exec", "1 copy", "2 move", "3 delete", "4 makedir"}))
        << "nothing is stored before the save";

    // The save stores the new order with indexes renumbered from 0.
    m_harness.click(item("saveProgramButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return storedKinds(stored("everything")) ==
               QStringList{"0 exec", "1 copy", "2 delete", "3 move", "4 makedir"};
    })) << storedKinds(stored("everything")).join(',').toStdString();
}

TEST_F(EditorScreen, aCommandLineThatDoesNotParseWhenSavingFromTheQuestionIsShownInThePane) {
    seed();
    open("stored", "Stored");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandKindCombo"); }));
    choose("commandKindCombo", 4);
    // A pasted path with a NUL in it fills the box but is no path the parser takes.
    m_harness.container()
        .read(commandFormMakeDirProvider)
        ->targetField()
        ->updateField(QStringLiteral("install/keep") + QChar(0) + QStringLiteral(".tmp"));
    // The bad text sits in the box, but no parse runs until the command is added.
    m_harness.settle();
    // No parse error shows before an add is tried.
    EXPECT_FALSE(shown("commandParseError"));

    m_harness.click(item("programRow_scripted"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("unsavedSaveButton"); }));
    // Saving from the question tries to add the half-typed command first. Since it does not parse,
    // nothing is saved and the error shows.
    m_harness.click(item("unsavedSaveButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("unsavedSaveButton"); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandParseError"); }));
    EXPECT_TRUE(text(item("commandParseError")).contains("NUL"))
        << text(item("commandParseError")).toStdString();
    EXPECT_EQ(editingId(), "stored") << "the entry stays open with the input as it was";
    EXPECT_TRUE(text(inside("targetPathField", "fieldInput")).startsWith("install/keep"));
    // The stored commands are untouched.
    EXPECT_EQ(describeEditorItem(stored("stored")), QStringList{"0 makedir out"});

    // Mended and added by its own button, the line's failure goes.
    type(inside("targetPathField", "fieldInput"), "kept");
    m_harness.click(item("addCommandButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandRow_1"); }));
    EXPECT_FALSE(shown("commandParseError"));

    // Refused by the pane's own button, then dropped with Discard: the failure goes with it.
    m_harness.container()
        .read(commandFormMakeDirProvider)
        ->targetField()
        ->updateField(QStringLiteral("again") + QChar(0));
    // The pane's own button also shows the parse error for a bad path.
    m_harness.click(item("addCommandButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandParseError"); }));
    m_harness.click(item("programRow_scripted"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("unsavedDiscardButton"); }));
    // Discard drops the form and its error. Coming back to the entry shows no error.
    m_harness.click(item("unsavedDiscardButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editingId() == "scripted"; }));
    m_harness.click(item("programRow_stored"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandKindCombo"); }));
    EXPECT_FALSE(shown("commandParseError"));
}

/// The home page at the smallest window size, where edit mode shows one part at a time.
class CompactEditorScreen : public EditorWindowTest {
protected:
    // The smallest window, where edit mode shows one part at a time under a tab bar.
    CompactEditorScreen() : EditorWindowTest(QSize(500, 600)) {}

    /// The whole item lies inside the window, with a size of its own.
    ::testing::AssertionResult insideWindow(const QString& name) {
        QQuickItem* found = m_harness.visibleItem(name);
        if (!found) return ::testing::AssertionFailure() << "no visible " << name.toStdString();
        // Like drawnWholeInside against the window, but whole pixels are not required.
        const QRectF r = found->mapRectToScene(QRectF(0, 0, found->width(), found->height()));
        const QRectF window(0, 0, m_harness.window().width(), m_harness.window().height());
        if (r.isEmpty() || !window.contains(r)) {
            return ::testing::AssertionFailure()
                   << name.toStdString() << " at " << r.x() << "," << r.y() << " " << r.width()
                   << "x" << r.height() << " is not inside the window";
        }
        return ::testing::AssertionSuccess();
    }
    // A tab is current when its tab button is checked.
    bool current(const QString& tab) {
        return item("editorTab_" + tab).property("checked").toBool();
    }
    void openTab(const QString& tab) {
        // The check follows the click at once, with no waiting for the tab to change.
        m_harness.click(item("editorTab_" + tab));
        ASSERT_TRUE(current(tab)) << tab.toStdString();
    }
    /// The panes shown now, of the four parts.
    QStringList shownParts() {
        QStringList out;
        for (const char* pane : {"programsFeedScreen", "programInformationScreen", "commandsScreen",
                                 "addCommandScreen"}) {
            if (shown(pane)) out << pane;
        }
        return out;
    }
};

TEST_F(CompactEditorScreen, eachPartHasATabAndFillsTheBodyInsideTheWindow) {
    seed();
    ASSERT_TRUE(shown("editorTabBar"));
    EXPECT_TRUE(current("programs"));
    // Edit mode opens on the programs tab, with only the feed shown.
    EXPECT_EQ(shownParts(), QStringList{"programsFeedScreen"});
    EXPECT_FALSE(shown("editorTab_addCommand")) << "a new entry starts as a script entry";

    // The tab bar's width stands for the body's width, which each part must fill.
    const double bodyWidth = item("editorTabBar").width();
    struct Case {
        QString tab;
        QString pane;
        QStringList parts;  ///< what must be reachable, whole, inside the window
    };
    // The cases end on the programs tab, so that the row click below finds the feed.
    const QList<Case> cases{
        {"information",
         "programInformationScreen",
         {"programNameField", "programDescriptionField", "categoryCombo", "forcedInstallSwitch",
          "selectedByDefaultSwitch", "storageTypeCombo", "saveProgramButton"}},
        {"commands", "commandsScreen", {"scriptPathField", "browseScriptButton"}},
        {"programs", "programsFeedScreen", {"programRow_stored", "programRow_scripted"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab.toStdString());
        openTab(c.tab);
        EXPECT_EQ(shownParts(), QStringList{c.pane});
        // The shown part fills the body to within a pixel.
        EXPECT_NEAR(item(c.pane).width(), bodyWidth, 1.0) << "the part fills the body";
        EXPECT_TRUE(insideWindow(c.pane));
        const QRectF window(0, 0, m_harness.window().width(), m_harness.window().height());
        for (const QString& part : c.parts) {
            EXPECT_TRUE(drawnWholeInside(m_harness.visibleItem(part), window))
                << part.toStdString();
        }
    }

    // A row click selects the entry for editing and shows its information.
    m_harness.click(item("programRow_stored"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return current("information"); }));
    EXPECT_EQ(shownParts(), QStringList{"programInformationScreen"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(item("programNameField")) == "Stored"; }));
    // The stored entry keeps its commands in the catalogue, so the add-command tab appears.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("editorTab_addCommand"); }));

    openTab("commands");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandRow_0"); }));
    EXPECT_TRUE(insideWindow("commandRow_0"));
    // A picked command opens in the add-command tab, ready to edit.
    m_harness.click(item("commandRow_0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return current("addCommand"); }));
    EXPECT_EQ(text(inside("targetPathField", "fieldInput")), "out");
    EXPECT_TRUE(insideWindow("cancelCommandEditingButton"));
    // Cancels the edit, then leaves the tab and comes back to reach a plain add form.
    m_harness.click(item("cancelCommandEditingButton"));
    openTab("programs");
    openTab("addCommand");
    EXPECT_EQ(shownParts(), QStringList{"addCommandScreen"});
    EXPECT_NEAR(item("addCommandScreen").width(), bodyWidth, 1.0);
    for (const QString part : {"commandKindCombo", "targetPathField", "addCommandButton"}) {
        EXPECT_TRUE(insideWindow(part)) << part.toStdString();
    }
    // Kind row 0, the exec command, brings its own fields, which must also fit the window.
    choose("commandKindCombo", 0);
    for (const QString part : {"executablePathField", "exitCodeField", "addChildButton"}) {
        EXPECT_TRUE(insideWindow(part)) << part.toStdString();
    }
}

TEST_F(CompactEditorScreen, theAddCommandTabGoesWithTheEntrysStoredCommands) {
    seed();
    m_harness.click(item("programRow_stored"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("editorTab_addCommand"); }));

    // Switching to script storage removes the add-command tab and leaves the information tab
    // current.
    choose("storageTypeCombo", 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("editorTab_addCommand"); }));
    EXPECT_TRUE(current("information"));
    choose("storageTypeCombo", 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("editorTab_addCommand"); }));

    // The entry becomes a script entry while its add-command tab is up: the commands tab
    // takes over, with the script path row.
    openTab("addCommand");
    // The storage type is set directly in the provider while the add-command tab is shown. The
    // commands tab must then take over.
    m_harness.container().set(selectedProgramCommandStorageTypeProvider,
                              ProgramCommandStorageType::script);
    ASSERT_TRUE(QTest::qWaitFor([&] { return current("commands"); }));
    EXPECT_FALSE(shown("editorTab_addCommand"));
    EXPECT_EQ(shownParts(), QStringList{"commandsScreen"});
    EXPECT_TRUE(insideWindow("scriptPathRow"));

    // Leaving edit mode with the storage changed asks first; discarding shows the plain feed,
    // and coming back starts on the program list.
    m_harness.click(item("editSwitch"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("unsavedDiscardButton"); }));
    EXPECT_TRUE(item("unsavedSaveButton").property("text").toString() == "Save");
    m_harness.click(item("unsavedDiscardButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("editorTabBar"); }));
    EXPECT_EQ(shownParts(), QStringList{"programsFeedScreen"});
    // Edit mode opened again starts on the programs tab, not on the last tab shown.
    m_harness.click(item("editSwitch"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("editorTabBar"); }));
    EXPECT_TRUE(current("programs"));
}

TEST(WideEditorScreen, keepsTheFeedAndThePanesSideBySide) {
    for (const QSize size : {QSize(1100, 720), QSize(1280, 800)}) {
        SCOPED_TRACE(std::to_string(size.width()));
        MainWindowHarness harness(size, Locale("en", "US"));
        blockingWait(harness.container()
                         .read(categoryDataSourceProvider)
                         ->createCategory(Category("tools", "Tools")));
        blockingWait(harness.container()
                         .read(programDataSourceProvider)
                         ->insert(Program("stored", "tools", "Stored", std::nullopt, false, false,
                                          ProgramCommandStorageType::persistent)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return harness.visibleItem("programRow_stored"); }));
        harness.click(*harness.visibleItem("editSwitch"));
        harness.click(*harness.visibleItem("programRow_stored"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return harness.visibleItem("addCommandScreen"); }));
        EXPECT_FALSE(harness.visibleItem("editorTabBar"));

        // The right edge of the previous pane. The list is in left-to-right order, so each pane
        // must start at or after it.
        double right = 0;
        for (const char* pane : {"programsFeedScreen", "programInformationScreen", "commandsScreen",
                                 "addCommandScreen"}) {
            QQuickItem* item = harness.visibleItem(pane);
            ASSERT_TRUE(item) << pane;
            const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            EXPECT_GE(r.left(), right) << pane << " lies right of the one before";
            EXPECT_LE(r.right(), size.width()) << pane;
            // Each pane keeps a width of at least 150 pixels.
            EXPECT_GE(r.width(), 150) << pane;
            right = r.right();
        }
    }
}

TEST(WideEditorScreen, drawsEachPaneControlWholeInsideItsPane) {
    struct Pane {
        const char* name;
        QStringList controls;
    };
    const QStringList information{"programNameField",    "programDescriptionField",
                                  "categoryCombo",       "createCategoryButton",
                                  "forcedInstallSwitch", "selectedByDefaultSwitch",
                                  "storageTypeCombo",    "saveProgramButton"};
    struct Case {
        const char* entry;
        QList<Pane> panes;
    };
    const QList<Case> cases{
        {"stored",
         {{"programInformationScreen", information},
          {"commandsScreen", {"commandRow_0"}},
          {"addCommandScreen", {"commandKindCombo", "addCommandButton"}}}},
        {"scripted",
         {{"programInformationScreen", information},
          {"commandsScreen", {"scriptPathField", "browseScriptButton"}}}},
    };
    // 1234x777 is included because 777 halves to 388.5, so a layout that splits it lands on a half
    // pixel, which drawnWholeInside rejects.
    for (const QSize size : {QSize(1100, 720), QSize(1280, 800), QSize(1234, 777)}) {
        MainWindowHarness harness(size, Locale("en", "US"));
        seedEntries(harness);
        harness.click(*harness.visibleItem("editSwitch"));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(size.width()) + " " + c.entry);
            harness.click(*harness.visibleItem(QStringLiteral("programRow_") + c.entry));
            // Waits until every listed control of every pane is visible, then measures them all.
            ASSERT_TRUE(QTest::qWaitFor([&] {
                for (const Pane& pane : c.panes) {
                    for (const QString& control : pane.controls) {
                        if (!harness.visibleItem(control)) return false;
                    }
                }
                return true;
            }));
            for (const Pane& pane : c.panes) {
                QQuickItem* paneItem = harness.visibleItem(pane.name);
                ASSERT_TRUE(paneItem) << pane.name;
                // The pane's box in window coordinates, which each of its controls must lie inside
                // on whole pixels.
                const QRectF bounds =
                    paneItem->mapRectToScene(QRectF(0, 0, paneItem->width(), paneItem->height()));
                for (const QString& control : pane.controls) {
                    EXPECT_TRUE(drawnWholeInside(harness.visibleItem(control), bounds))
                        << pane.name << " " << control.toStdString();
                }
            }
        }
    }
}

TEST(HomePageTitle, fitsUncutInTheSmallestWindowInEveryLanguageAndMode) {
    for (const Locale& locale : {Locale("en", "US"), Locale("es")}) {
        MainWindowHarness harness(QSize(500, 600), locale);
        // One window per locale. The switch is clicked once, before the edit mode pass.
        for (const bool edit : {false, true}) {
            SCOPED_TRACE(locale.toText().toStdString() + (edit ? " edit" : " normal"));
            if (edit) harness.click(*harness.visibleItem("editSwitch"));
            QQuickItem* title = harness.visibleItem("pageTitle");
            ASSERT_TRUE(title);
            EXPECT_FALSE(title->property("truncated").toBool())
                << title->property("text").toString().toStdString();
        }
    }
}

}  // namespace
}  // namespace vantrel
