// The entry editor of the home page in edit mode, in both languages and at the smallest
// window size (where each part has a tab of its own): each of the five command forms (the delete
// form also with its "continue if it fails" switch on), a picked command, field errors, the
// category dialog creating and renaming with a failure line, a script entry with its path row, an
// entry whose script does not parse, the question asked before unsaved input would be dropped, and
// the category chooser of an empty catalogue; and the room the editor gives an entry of long names
// and paths at 1100x720, 1280x800 and the smallest size.
#include <QDir>
#include <QQuickItem>
#include <QTest>
#include <cstdio>
#include <tuple>

#include "core/async/blocking_wait.h"
#include "core/data/data_sources/script_file_data_source.h"
#include "core/providers/data_source_providers.h"
#include "screenshots/scene_steps.h"
#include "support/editor_catalogue_fixture.h"
#include "support/main_window_harness.h"

namespace {

using vantrel::blockingWait;
using vantrel::Category;
using vantrel::Locale;
using vantrel::Program;
using vantrel::ProgramCommandStorageType;
using vantrel::testing::MainWindowHarness;

using vantrel::screenshots::clickVisible;
using vantrel::screenshots::findVisible;

bool type(MainWindowHarness& harness, const QString& name, const QString& inside,
          const QString& value) {
    if (!clickVisible(harness, name, inside)) return false;
    QTest::keyClick(&harness.window(), Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : value) QTest::keyClick(&harness.window(), c.toLatin1());
    harness.settle();
    return true;
}

bool choose(MainWindowHarness& harness, const QString& combo, int row) {
    QQuickItem* box = findVisible(harness, combo);
    if (!box) return false;
    box->forceActiveFocus();
    const int current = box->property("currentIndex").toInt();
    for (int i = 0; i < std::abs(row - current); ++i) {
        QTest::keyClick(&harness.window(), row > current ? Qt::Key_Down : Qt::Key_Up);
    }
    harness.settle();
    return box->property("currentIndex").toInt() == row;
}

/// False when the catalogue does not reach the feed.
bool seed(MainWindowHarness& harness) {
    auto& c = harness.container();
    auto categories = c.read(vantrel::categoryDataSourceProvider);
    auto programs = c.read(vantrel::programDataSourceProvider);
    blockingWait(categories->createCategory(Category("tools", "Tools")));
    blockingWait(categories->createCategory(
        Category("long", "Utilities with a very long category name that does not fit")));
    blockingWait(
        programs->insert(Program("editor", "tools", "Code Editor", QString("A fast editor"), true,
                                 false, ProgramCommandStorageType::persistent)));
    blockingWait(
        c.read(vantrel::commandDataSourceProvider)
            ->insertAll(
                {vantrel::CommandExecute("c1", "editor", 0,
                                         vantrel::FileSystemEntity::file(
                                             "install\\editor\\a\\very\\long\\path\\to\\the\\"
                                             "installer\\of\\the\\code\\editor\\setup.exe"),
                                         0, {"/S", "/norestart"}),
                 vantrel::CommandCopy("c2", "editor", 1, vantrel::FileSystemEntity::file("a.cfg"),
                                      vantrel::FileSystemEntity::file("b.cfg")),
                 vantrel::BaseCommand(
                     vantrel::CommandMakeDir("c3", "editor", 2,
                                             vantrel::FileSystemEntity::directory("install\\out")))
                     .withContinuesOnFailure(true)}));
    blockingWait(programs->insert(Program("script", "tools", "Scripted", std::nullopt, false, true,
                                          ProgramCommandStorageType::script)));
    blockingWait(programs->insert(Program("broken", "tools", "Broken script", std::nullopt, false,
                                          false, ProgramCommandStorageType::script)));
    QDir().mkpath("scripts");
    QFile good("scripts/setup.vts");
    if (good.open(QIODevice::WriteOnly)) good.write("makedir -p install\\tools\n");
    good.close();
    QFile bad("scripts/broken.vts");
    if (bad.open(QIODevice::WriteOnly)) bad.write("makedir -p ok\ncopy --source\n");
    bad.close();
    auto scripts = c.read(vantrel::scriptFileDataSourceProvider);
    blockingWait(scripts->insert(
        vantrel::ScriptFile("", "script", vantrel::FileSystemEntity::file("scripts/setup.vts"))));
    blockingWait(scripts->insert(
        vantrel::ScriptFile("", "broken", vantrel::FileSystemEntity::file("scripts/broken.vts"))));
    const bool shown =
        QTest::qWaitFor([&] { return harness.visibleItem("programRow_broken") != nullptr; });
    harness.settle();
    return shown;
}

/// In a narrow window edit mode shows one part at a time: each step first opens the tab of
/// the part it uses, and the pictures show that part.
bool renderEditor(const QDir& out, const Locale& locale, const QString& suffix, QSize size) {
    MainWindowHarness harness(size, locale);
    auto save = [&](const QString& state) {
        return vantrel::screenshots::saveState(harness, out, QStringLiteral("editor"), state,
                                               suffix);
    };
    bool ok = seed(harness);
    ok = clickVisible(harness, "editSwitch") && ok;
    QTest::qWait(200);
    const bool compact = harness.visibleItem("editorTabBar") != nullptr;
    auto show = [&](const QString& tab) {
        return !compact || clickVisible(harness, QStringLiteral("editorTab_") + tab);
    };
    if (compact) {
        ok = save("compact_programs") && ok;
        ok = show("information") && ok;
        ok = save("compact_information") && ok;
        ok = show("commands") && ok;
        ok = save("compact_commands") && ok;
    }
    ok = show("information") && ok;
    ok = save("new_entry_errors") && ok;
    ok = choose(harness, "storageTypeCombo", 1) && ok;
    ok = show("addCommand") && ok;
    ok = clickVisible(harness, "addChildButton") && ok;
    ok = clickVisible(harness, "addChildButton") && ok;
    ok = save("form_exec") && ok;
    // A time limit and success codes typed in, the codes with a message.
    ok = type(harness, "fieldInput", "timeLimitField", "1:30") && ok;
    ok = type(harness, "fieldInput", "successCodesField", "3010,3010") && ok;
    ok = save("form_exec_limits") && ok;
    const QStringList kinds{"copy", "delete", "move", "makedir"};
    for (int i = 0; i < kinds.size(); ++i) {
        ok = choose(harness, "commandKindCombo", i + 1) && ok;
        ok = save("form_" + kinds[i]) && ok;
        if (kinds[i] == QLatin1String("delete")) {
            // Its switch on: the program goes on if the deletion fails.
            ok = clickVisible(harness, "ifFailedSwitch") && ok;
            ok = save("form_delete_if_failed") && ok;
            ok = clickVisible(harness, "ifFailedSwitch") && ok;
        }
    }
    ok = choose(harness, "commandKindCombo", 0) && ok;
    // The new entry and its execute form hold input: picking another program asks first.
    ok = show("programs") && ok;
    ok = clickVisible(harness, "programRow_editor") && ok;
    QTest::qWait(300);
    ok = save("unsaved_changes_dialog") && ok;
    ok = clickVisible(harness, "unsavedDiscardButton") && ok;
    QTest::qWait(200);
    if (compact) ok = save("compact_information_selected") && ok;
    ok = show("commands") && ok;
    ok = clickVisible(harness, "commandRow_0") && ok;
    ok = save("selected_command") && ok;
    ok = show("addCommand") && ok;
    if (compact) ok = save("compact_add_command_selected") && ok;
    ok = clickVisible(harness, "cancelCommandEditingButton") && ok;

    ok = show("information") && ok;
    ok = clickVisible(harness, "createCategoryButton") && ok;
    QTest::qWait(300);
    ok = type(harness, "categoryNameField", {}, "Tools") && ok;
    ok = clickVisible(harness, "categoryConfirmButton") && ok;
    QTest::qWait(200);
    ok = save("category_dialog_create") && ok;
    ok = clickVisible(harness, "categoryCancelButton") && ok;
    QTest::qWait(300);
    ok = show("programs") && ok;
    ok = clickVisible(harness, "categoryEditButton", "categoryHeader_tools") && ok;
    QTest::qWait(300);
    ok = save("category_dialog_rename") && ok;
    ok = clickVisible(harness, "categoryCancelButton") && ok;
    QTest::qWait(300);

    ok = show("programs") && ok;
    ok = clickVisible(harness, "programRow_script") && ok;
    QTest::qWait(200);
    ok = show("commands") && ok;
    ok = save("script_entry") && ok;
    ok = show("programs") && ok;
    ok = clickVisible(harness, "programRow_broken") && ok;
    QTest::qWait(200);
    ok = show("commands") && ok;
    return save("script_does_not_parse") && ok;
}

/// A catalogue without categories: the chooser shows its placeholder and how to make one.
bool renderEmptyCatalogue(const QDir& out, const Locale& locale, const QString& suffix,
                          QSize size) {
    MainWindowHarness harness(size, locale);
    bool ok = clickVisible(harness, "editSwitch");
    QTest::qWait(200);
    if (harness.visibleItem("editorTabBar"))
        ok = clickVisible(harness, "editorTab_information") && ok;
    ok = QTest::qWaitFor([&] { return harness.visibleItem("categoryNoneYetHint") != nullptr; }) &&
         ok;
    return vantrel::screenshots::saveState(harness, out, QStringLiteral("editor"),
                                           QStringLiteral("empty_catalogue"), suffix) &&
           ok;
}

/// The room the editor gives: an entry with a command of every kind, long names and paths, its
/// field errors shown, then a command picked for editing. In a narrow window, one picture per
/// part.
bool renderEditorRoom(const QDir& out, const Locale& locale, const QString& suffix, QSize size) {
    MainWindowHarness harness(size, locale);
    auto save = [&](const QString& state) {
        return vantrel::screenshots::saveState(harness, out, QStringLiteral("editor_room"), state,
                                               suffix);
    };
    bool ok = vantrel::testing::seedEditorCatalogue(harness);
    ok = clickVisible(harness, "editSwitch") && ok;
    QTest::qWait(200);
    const bool compact = harness.visibleItem("editorTabBar") != nullptr;
    auto show = [&](const QString& tab) {
        return !compact || clickVisible(harness, QStringLiteral("editorTab_") + tab);
    };
    ok = clickVisible(harness, "programRow_everything") && ok;
    ok = show("commands") && ok;
    ok = QTest::qWaitFor([&] { return harness.visibleItem("commandRow_4") != nullptr; }) && ok;
    ok = show("information") && ok;
    ok = type(harness, "programNameField", {}, {}) && ok;
    QTest::keyClick(&harness.window(), Qt::Key_Backspace);
    ok = clickVisible(harness, "saveProgramButton") && ok;
    ok = show("addCommand") && ok;
    ok = clickVisible(harness, "addCommandButton") && ok;
    if (compact) {
        for (const QString tab : {"programs", "information", "commands", "addCommand"}) {
            ok = show(tab) && ok;
            ok = save("errors_" + tab) && ok;
        }
    } else {
        ok = save("errors") && ok;
    }
    ok = show("commands") && ok;
    ok = clickVisible(harness, "commandRow_1") && ok;
    ok = show("addCommand") && ok;
    return save("command_picked") && ok;
}

bool renderEditors(const QDir& out) {
    const Locale english(QStringLiteral("en"), QStringLiteral("US"));
    const Locale spanish(QStringLiteral("es"));
    bool ok = true;
    for (const auto& [locale, suffix, size] :
         {std::tuple{english, QString(), QSize(1280, 800)},
          std::tuple{spanish, QStringLiteral("_es"), QSize(1280, 800)},
          std::tuple{english, QStringLiteral("_min"), QSize(500, 600)},
          std::tuple{spanish, QStringLiteral("_es_min"), QSize(500, 600)}}) {
        ok = renderEditor(out, locale, suffix, size) && ok;
        ok = renderEmptyCatalogue(out, locale, suffix, size) && ok;
    }
    for (const auto& [locale, suffix, size] :
         {std::tuple{english, QStringLiteral("_1100"), QSize(1100, 720)},
          std::tuple{spanish, QStringLiteral("_1100_es"), QSize(1100, 720)},
          std::tuple{english, QString(), QSize(1280, 800)},
          std::tuple{spanish, QStringLiteral("_es"), QSize(1280, 800)},
          std::tuple{english, QStringLiteral("_min"), QSize(500, 600)},
          std::tuple{spanish, QStringLiteral("_es_min"), QSize(500, 600)}}) {
        ok = renderEditorRoom(out, locale, suffix, size) && ok;
    }
    return ok;
}

}  // namespace

VANTREL_SCREENSHOT_SCENE(editor, renderEditors);
