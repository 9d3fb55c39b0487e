// The home page in both languages, at the usual and at the smallest window size: an empty
// catalogue, a catalogue with some programs ticked, a broken script, edit mode with a
// selected row, the deletion dialog, and the page over a background picture.
#include <QDir>
#include <QPainter>
#include <QQuickItem>
#include <QTest>
#include <cstdio>

#include "core/async/blocking_wait.h"
#include "core/data/data_sources/script_file_data_source.h"
#include "core/providers/data_source_providers.h"
#include "features/management/presentation/viewmodels/feed_controller.h"
#include "features/settings/presentation/providers/controller_providers.h"
#include "screenshots/scene_steps.h"
#include "support/main_window_harness.h"

namespace {

using vantrel::blockingWait;
using vantrel::Category;
using vantrel::Locale;
using vantrel::Program;
using vantrel::ProgramCommandStorageType;
using vantrel::Settings;
using vantrel::screenshots::clickVisible;
using vantrel::testing::MainWindowHarness;

// Builds a 960x540 picture in memory and saves it as PNG. The parent folder is created first
// because saving does not create it. A vertical gradient fills the whole image, then an ellipse
// centred at (300, 620) is drawn below the bottom edge: with a vertical radius of 220 it reaches
// up to y = 400, so only the band from 400 to 540 shows its top arc. The return value is only the
// save's result.
bool writePicture(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QImage image(960, 540, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 540);
    sky.setColorAt(0, QColor("#1d3b72"));
    sky.setColorAt(1, QColor("#f7c873"));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor("#3e5641"));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(300, 620), 480, 220);
    painter.end();
    return image.save(path, "PNG");
}

/// False when the catalogue does not reach the feed.
bool seedCatalogue(MainWindowHarness& harness) {
    // Creates three categories and six programs, links a script file to one of them, then waits
    // until the last row appears in the feed. Each write is waited on before the next, so every
    // category exists before the programs that name it are inserted.
    auto& c = harness.container();
    auto categories = c.read(vantrel::categoryDataSourceProvider);
    auto programs = c.read(vantrel::programDataSourceProvider);
    blockingWait(categories->createCategory(Category("office", "Office")));
    blockingWait(categories->createCategory(Category("media", "Media")));
    blockingWait(categories->createCategory(Category("dev", "Development")));
    // Every program is inserted with both flags false. The storage type defaults to persistent;
    // only "build" passes another value.
    auto add = [&](const char* id, const char* category, const char* name,
                   std::optional<QString> description,
                   ProgramCommandStorageType storage = ProgramCommandStorageType::persistent) {
        blockingWait(programs->insert(
            Program(id, category, name, std::move(description), false, false, storage)));
    };
    add("writer", "office", "Text Writer", QString("Documents and letters"));
    add("sheets", "office", "Spreadsheets", std::nullopt);
    add("pdf", "office", "PDF Reader", QString("Reads and annotates PDF files"));
    add("player", "media", "Media Player", QString("Plays music and video"));
    add("editor", "dev", "Code Editor", QString("A fast editor with plugins"));
    // "build" is the only program stored as a script, and the file linked to it below is what the
    // scene's header calls a broken script.
    add("build", "dev", "Build Tools", std::nullopt, ProgramCommandStorageType::script);
    QDir().mkpath("scripts");
    QFile script("scripts/build.vts");
    // If the file cannot be opened, nothing is written and the scene carries on. The escaped
    // backslash puts a single backslash into the file.
    if (script.open(QIODevice::WriteOnly)) script.write("makedir -p install\\tools\ncopy --src\n");
    script.close();
    // The script file record gets an empty first argument and is tied to program "build" and the
    // relative path written just above.
    blockingWait(c.read(vantrel::scriptFileDataSourceProvider)
                     ->insert(vantrel::ScriptFile(
                         "", "build", vantrel::FileSystemEntity::file("scripts/build.vts"))));
    // This polls with QTest's default timeout until the "build" row is visible. Since that row was
    // inserted last, seeing it stands for the whole catalogue arriving. settle() runs whether or
    // not the wait succeeded.
    const bool shown =
        QTest::qWaitFor([&] { return harness.visibleItem("programRow_build") != nullptr; });
    harness.settle();
    return shown;
}

// Drives one harness through a chain of states, saving a picture of each. Every state depends on
// the ones before it: the edit selection needs the seeded rows, and the dialogs need edit mode.
// Each step is written as "step && ok", so every later step still runs after a failure, and the
// result is false if any step failed.
bool renderFeedPage(const QDir& out, const Locale& locale, const QString& suffix, QSize size) {
    MainWindowHarness harness(size, locale);
    auto save = [&](const QString& state) {
        return vantrel::screenshots::saveState(harness, out, QStringLiteral("feed"), state, suffix);
    };
    // This picture is taken before anything is seeded, so it shows the feed with no categories.
    bool ok = save("empty");
    ok = seedCatalogue(harness) && ok;
    // The office category's checkbox is clicked, then a single program from another category, so
    // the "ticked" picture shows both kinds of selection.
    ok = clickVisible(harness, "categoryCheckBox", "categoryHeader_office") && ok;
    ok = clickVisible(harness, "programRow_player") && ok;
    ok = save("ticked") && ok;
    // Edit mode is turned on here and turned off again before the background is set, so the final
    // picture is not in edit mode.
    ok = clickVisible(harness, "editSwitch") && ok;
    ok = clickVisible(harness, "programRow_pdf") && ok;
    // In a narrow window the row click opens the entry's information; the list is a tab away.
    if (harness.visibleItem("editorTab_programs"))
        ok = clickVisible(harness, "editorTab_programs") && ok;
    ok = save("edit_selected") && ok;
    // The 300 ms wait gives the dialog time to appear before the grab.
    ok = clickVisible(harness, "programDeleteButton", "programRow_pdf") && ok;
    QTest::qWait(300);
    ok = save("delete_dialog") && ok;
    // Both dialogs are cancelled, so nothing is deleted and the next dialog opens on the same
    // catalogue.
    ok = clickVisible(harness, "deleteDialogCancelButton") && ok;
    ok = clickVisible(harness, "categoryDeleteButton", "categoryHeader_media") && ok;
    QTest::qWait(300);
    ok = save("delete_category_dialog") && ok;
    ok = clickVisible(harness, "deleteDialogCancelButton") && ok;
    ok = clickVisible(harness, "editSwitch") && ok;
    // This is a relative path in native separators, the same one renderEmptyOverPicture uses, so
    // both functions write the same file.
    const QString picture = QDir::toNativeSeparators(QStringLiteral("pictures/landscape.png"));
    ok = writePicture(picture) && ok;
    // The settings controller receives a Settings built from true and the picture path. The wait
    // after it lets the page redraw over the picture before it is saved.
    blockingWait(harness.container()
                     .read(vantrel::settingsControllerProvider)
                     ->updateSettings(Settings(true, picture)));
    QTest::qWait(300);
    ok = save("background") && ok;
    return ok;
}

// Uses a fresh harness with no catalogue, English only, at 1100x720. The picture is saved under a
// fixed file name through saveScreenshot instead of saveState. Its result is combined with the
// picture write so that a failed write also counts.
bool renderEmptyOverPicture(const QDir& out) {
    MainWindowHarness harness(QSize(1100, 720), Locale("en", "US"));
    const QString picture = QDir::toNativeSeparators(QStringLiteral("pictures/landscape.png"));
    bool ok = writePicture(picture);
    blockingWait(harness.container()
                     .read(vantrel::settingsControllerProvider)
                     ->updateSettings(Settings(true, picture)));
    QTest::qWait(300);
    return vantrel::screenshots::saveScreenshot(harness.grab(), out,
                                                QStringLiteral("feed_empty_background.png")) &&
           ok;
}

// Renders the feed sequence four times: two locales at 1100x720 and at 500x600. The suffix keeps
// the files apart; the empty suffix marks English at full size. The single picture of the empty
// feed over a background comes last, and every variant runs even if an earlier one failed.
bool renderFeed(const QDir& out) {
    const Locale english(QStringLiteral("en"), QStringLiteral("US"));
    const Locale spanish(QStringLiteral("es"));
    bool ok = renderFeedPage(out, english, QString(), QSize(1100, 720));
    ok = renderFeedPage(out, spanish, QStringLiteral("_es"), QSize(1100, 720)) && ok;
    ok = renderFeedPage(out, english, QStringLiteral("_min"), QSize(500, 600)) && ok;
    ok = renderFeedPage(out, spanish, QStringLiteral("_es_min"), QSize(500, 600)) && ok;
    ok = renderEmptyOverPicture(out) && ok;
    return ok;
}

}  // namespace

VANTREL_SCREENSHOT_SCENE(feed, renderFeed);
