#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QQuickItem>
#include <QTest>

#include "core/async/blocking_wait.h"
#include "core/providers/data_source_providers.h"
#include "features/management/presentation/providers/use_cases_providers.h"
#include "features/management/presentation/viewmodels/command_editor_controller.h"
#include "support/main_window_harness.h"
#include "support/printers.h"

namespace vantrel {
namespace {

using testing::MainWindowHarness;

QStringList describe(const QList<BaseCommand>& commands) {
    QStringList out;
    for (const BaseCommand& c : commands) {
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

/// The home page in edit mode, driven through the window as a user would.
class ProgramEditorScreen : public ::testing::Test {
protected:
    void SetUp() override {
        m_harness.click(item("editSwitch"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("programInformationScreen"); }));
    }

    QQuickItem& item(const QString& name) {
        QQuickItem* found = m_harness.visibleItem(name);
        if (!found) throw std::runtime_error("no visible item " + name.toStdString());
        return *found;
    }
    QQuickItem& inside(const QString& parent, const QString& name) {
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
        if (value.isEmpty()) QTest::keyClick(&m_harness.window(), Qt::Key_Backspace);
        keys(value);
    }
    void keys(const QString& value) {
        for (const QChar c : value) QTest::keyClick(&m_harness.window(), c.toLatin1());
        m_harness.settle();
    }
    /// Chooses a combo box's row with the keyboard, as a user tabbing to it would.
    void choose(const QString& combo, int row) {
        QQuickItem& box = item(combo);
        box.forceActiveFocus();
        const int current = box.property("currentIndex").toInt();
        const auto key = row > current ? Qt::Key_Down : Qt::Key_Up;
        for (int i = 0; i < std::abs(row - current); ++i) {
            QTest::keyClick(&m_harness.window(), key);
        }
        m_harness.settle();
        ASSERT_EQ(box.property("currentIndex").toInt(), row) << combo.toStdString();
    }
    QList<BaseCommand> stored(const QString& programId) {
        return blockingWait(m_harness.container()
                                .read(commandLocalDataSourceProvider)
                                ->fetchCommandsByProgramId(programId));
    }
    /// The stored programs, read through a connection of the test's own.
    QList<Program> programs() {
        QList<Program> out;
        sqlite3* db = nullptr;
        if (sqlite3_open("data/vantrel_db.sqlite", &db) != SQLITE_OK) return out;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT id FROM programs", -1, &statement, nullptr);
        QStringList ids;
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            ids << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        if (ids.isEmpty()) return out;
        return blockingWait(m_harness.container().read(programDataSourceProvider)->fromIdList(ids));
    }

    MainWindowHarness m_harness{QSize(1280, 800), Locale("en", "US")};
};

TEST_F(ProgramEditorScreen, createsACategoryAndAnEntryWithCommandsThenEditsIt) {
    // A new entry shows its required fields from the first display.
    EXPECT_EQ(text(item("programNameError")), "This field is required.");
    EXPECT_EQ(text(item("saveProgramButton")), "Add program");

    // The category dialog creates "Tools", which the chooser then shows.
    m_harness.click(item("createCategoryButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("categoryNameField"); }));
    type(item("categoryNameField"), "Tools");
    m_harness.click(item("categoryConfirmButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("categoryNameField"); }));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return item("categoryCombo").property("displayText").toString() == "Tools"; }));
    EXPECT_FALSE(shown("categoryError"));

    // A second "Tools" fails; typing clears the failure line.
    m_harness.click(item("createCategoryButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("categoryNameField"); }));
    EXPECT_EQ(text(item("categoryNameField")), "");
    type(item("categoryNameField"), "Tools");
    m_harness.click(item("categoryConfirmButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("categoryFailure"); }));
    EXPECT_EQ(text(item("categoryFailure")), "\"Tools\" already exists.");
    m_harness.click(item("categoryNameField"));
    keys("!");
    EXPECT_FALSE(shown("categoryFailure"));
    m_harness.click(item("categoryCancelButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("categoryNameField"); }));

    // A persistent entry with an exec command of two arguments, a copy and a makedir.
    type(item("programNameField"), "Editor");
    EXPECT_FALSE(shown("addCommandScreen")) << "a new entry starts as a script entry";
    choose("storageTypeCombo", 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("addCommandScreen"); }));
    EXPECT_FALSE(shown("scriptPathRow"));
    EXPECT_EQ(text(inside("executablePathField", "fieldError")), "This field is required.");

    type(inside("executablePathField", "fieldInput"), "setup.exe");
    m_harness.click(item("addChildButton"));
    m_harness.click(item("addChildButton"));
    type(inside("childRow_0", "fieldInput"), "/S");
    type(inside("childRow_1", "fieldInput"), "/norestart");
    EXPECT_EQ(inside("childRow_1", "fieldInput").property("placeholderText").toString(),
              "Argument 2");
    m_harness.click(item("addCommandButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandRow_0"); }));
    EXPECT_EQ(text(inside("executablePathField", "fieldInput")), "") << "emptied once added";

    choose("commandKindCombo", 1);
    type(inside("sourcePathField", "fieldInput"), "a.txt");
    type(inside("destinationPathField", "fieldInput"), "b.txt");
    m_harness.click(item("addCommandButton"));
    choose("commandKindCombo", 4);
    EXPECT_FALSE(vantrel::testing::findItemBelow(&item("targetPathField"), "pickFileButton"));
    type(inside("targetPathField", "fieldInput"), "out");
    m_harness.click(item("addCommandButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandRow_2"); }));

    m_harness.click(item("saveProgramButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return programs().size() == 1; }));
    const QString id = programs().first().id();
    EXPECT_EQ(programs().first().name(), "Editor");
    EXPECT_EQ(describe(stored(id)), (QStringList{"0 exec setup.exe /S,/norestart",
                                                 "1 copy a.txt b.txt", "2 makedir out"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(item("programNameField")) == ""; }));

    // Open it again: edit the second command (it stays second), delete the first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("programRow_" + id); }));
    m_harness.click(item("programRow_" + id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandRow_2"); }));
    EXPECT_EQ(text(item("saveProgramButton")), "Save changes");
    m_harness.click(item("commandRow_1"));
    EXPECT_EQ(text(inside("destinationPathField", "fieldInput")), "b.txt");
    EXPECT_FALSE(item("commandKindCombo").isEnabled());
    EXPECT_EQ(text(item("addCommandButton")), "Update command");
    type(inside("destinationPathField", "fieldInput"), "c.txt");
    m_harness.click(item("addCommandButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(item("addCommandButton")) == "Add command"; }));
    m_harness.click(inside("commandRow_0", "removeCommandButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("commandRow_2"); }));
    m_harness.click(item("saveProgramButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored(id).size() == 2; }));
    EXPECT_EQ(describe(stored(id)), (QStringList{"0 copy a.txt c.txt", "1 makedir out"}));

    // Switched to script: the add-command pane goes, the script path row comes.
    m_harness.click(item("programRow_" + id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("commandRow_1"); }));
    choose("storageTypeCombo", 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("addCommandScreen"); }));
    EXPECT_TRUE(shown("scriptPathRow"));
    EXPECT_EQ(text(item("scriptPathError")), "This field is required.");
}

}  // namespace
}  // namespace vantrel
