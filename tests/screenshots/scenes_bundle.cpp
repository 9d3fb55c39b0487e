// The catalogue bundle card of the settings page and its dialogs: export (options, then
// done), import (start, preview with things already there, another bundle chosen from the
// summary, a refused bundle), in both languages, at the usual and at the smallest window size.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/data/database/main_database.h"
#include "core/data/database/native_database.h"
#include "core/providers/data_source_providers.h"
#include "core/providers/global_providers.h"
#include "features/bundle/domain/bundle_export.h"
#include "features/bundle/domain/bundle_import.h"
#include "screenshots/scene_steps.h"
#include "support/fake_file_picker.h"
#include "support/main_window_harness.h"

namespace {

using vantrel::Locale;
using vantrel::screenshots::clickVisible;
using vantrel::screenshots::saveState;
using vantrel::testing::MainWindowHarness;

// Creates the parent folders first; if the open fails, the file is simply not written.
void writeText(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

/// A bundle written in folder of a catalogue with the named programs ("CATEGORY/NAME"), each
/// copying a settings file of its own that holds content. Returns the bundle's path.
QString makeBundle(const QString& folder, const QStringList& programs, const QByteArray& content) {
    using namespace vantrel;
    // A fresh SQLite catalogue goes in folder/data, and the copied settings files go under
    // folder/install, both under the root that is later passed to BundleExporter.
    QDir().mkpath(folder + QStringLiteral("/data"));
    auto native =
        std::make_shared<NativeDatabase>(folder + QStringLiteral("/data/vantrel_db.sqlite"));
    MainDatabase db(native);
    QHash<QString, QString> categoryIds;
    int n = 0;
    for (const QString& entry : programs) {
        // The name is split at the first slash: Office/Writer gives category Office and name
        // Writer, and any further slashes stay in the name.
        const QString category = entry.section(QLatin1Char('/'), 0, 0);
        const QString name = entry.section(QLatin1Char('/'), 1);
        if (!categoryIds.contains(category)) {
            // Category ids follow the count of categories seen so far: the first gets
            // c0000000-..., the second c0000001-...; program ids count n the same way across all
            // categories.
            categoryIds.insert(
                category,
                QStringLiteral("c000000%1-0000-4000-8000-000000000000").arg(categoryIds.size()));
            db.insert(db.categories(), Category(categoryIds.value(category), category));
        }
        const QString id = QStringLiteral("p000000%1-0000-4000-8000-000000000000").arg(n++);
        db.insert(db.programs(), Program(id, categoryIds.value(category), name, std::nullopt, false,
                                         false, ProgramCommandStorageType::persistent));
        // Writer copies install/writer/settings.ini to Writer.ini; the source file is written so
        // the bundle has content to carry.
        const QString file = QStringLiteral("install/%1/settings.ini").arg(name.toLower());
        writeText(folder + QLatin1Char('/') + file, content);
        db.insert(db.commandsCopy(),
                  CommandCopy(QString(), id, 0, FileSystemEntity::file(file),
                              FileSystemEntity::file(name + QStringLiteral(".ini"))));
    }
    const BundleExporter exporter(folder);
    const QString path = folder + QStringLiteral("/office and media.zip");
    // all set to true selects the whole catalogue for the snapshot.
    BundleSelection all;
    all.all = true;
    (void)exporter.write(exporter.snapshot(db, all), true, path);
    return path;
}

/// Scrolls the settings page until the whole catalogue bundles card is in the window.
bool showCatalogueCard(MainWindowHarness& harness) {
    QQuickItem* card = harness.visibleItem(QStringLiteral("catalogueSetting"));
    if (!card) return false;
    // Walks up to the first Flickable ancestor; the card's rectangle mapped into it shows how far
    // the card overflows.
    QQuickItem* view = card->parentItem();
    while (view && !view->inherits("QQuickFlickable")) view = view->parentItem();
    if (!view) return false;
    const QRectF inView = card->mapRectToItem(view, card->boundingRect());
    // The view scrolls by the overflow plus 8 pixels: a card bottom at 900 in a 720-high view at
    // contentY 0 moves contentY to 188.
    if (inView.bottom() > view->height()) {
        const double contentY = view->property("contentY").toDouble();
        view->setProperty("contentY", contentY + inView.bottom() - view->height() + 8);
    }
    harness.settle();
    return true;
}

// Builds four inputs before the window opens: bundle with three programs in two categories, mine
// with only Writer and other content, other with one Graphics program, and a text file named .zip.
// The folders are declared before the harness, so they outlive it.
bool renderBundleDialogs(const QDir& out, const Locale& locale, const QString& suffix, QSize size) {
    QTemporaryDir elsewhere;
    QTemporaryDir older;
    const QString bundle =
        makeBundle(elsewhere.path(),
                   {QStringLiteral("Office/Writer"), QStringLiteral("Office/Sheets"),
                    QStringLiteral("Media/Player")},
                   "from the bundle\n");
    const QString mine = makeBundle(older.path(), {QStringLiteral("Office/Writer")}, "mine\n");
    QTemporaryDir otherFolder;
    const QString other =
        makeBundle(otherFolder.path(), {QStringLiteral("Graphics/Painter")}, "painter\n");
    QTemporaryDir brokenFolder;
    const QString broken = brokenFolder.filePath(QStringLiteral("broken.zip"));
    writeText(broken, "this is not a bundle");

    MainWindowHarness harness(size, locale);
    auto picker = std::make_shared<vantrel::testing::FakeFilePicker>();
    // The fake picker replaces the file dialog, so savedFile or pickedFiles must be set before
    // each click that would open one.
    harness.container().overrideWithValue(vantrel::filePickerWrapperProvider,
                                          std::shared_ptr<vantrel::FilePickerWrapper>(picker));
    // The window's catalogue holds "Writer" already, and its file with other content.
    QDir().mkpath(QStringLiteral("data"));
    {
        // Plans, writes the catalogue and places the files for mine in the current folder, so the
        // later preview of bundle finds Writer already there with different file content.
        const vantrel::BundleImporter importer(QDir::currentPath());
        auto db = harness.container().read(vantrel::mainDatabaseProvider);
        auto plan = importer.plan(db.get(), importer.read(mine, true), false);
        importer.writeCatalogue(*db, plan);
        importer.placeFiles(plan);
    }
    const QString prefix = QStringLiteral("settings_bundle");
    // ok accumulates: each step still runs after an earlier failure, and && ok keeps any false, so
    // every picture that can be made is still saved.
    bool ok = clickVisible(harness, QStringLiteral("settingsAction"));
    ok = showCatalogueCard(harness) && ok;
    ok = saveState(harness, out, prefix, QStringLiteral("card"), suffix) && ok;

    ok = clickVisible(harness, QStringLiteral("exportCatalogueButton")) && ok;
    ok = saveState(harness, out, prefix, QStringLiteral("export"), suffix) && ok;
    ok = clickVisible(harness, QStringLiteral("bundleExportWithFilesCheck")) && ok;
    // Set after the options picture and before the export click, so the export writes into the
    // bundle's temporary folder.
    picker->savedFile = elsewhere.filePath(QStringLiteral("exported.zip"));
    ok = clickVisible(harness, QStringLiteral("bundleExportButton")) && ok;
    // Waits up to 10 seconds for the export summary to appear before taking its picture.
    ok = QTest::qWaitFor([&] { return harness.visibleItem(QStringLiteral("bundleExportSummary")); },
                         10000) &&
         ok;
    ok = saveState(harness, out, prefix, QStringLiteral("export_done"), suffix) && ok;
    ok = clickVisible(harness, QStringLiteral("bundleExportCloseButton")) && ok;
    // Gives the closing dialog 300 ms before the import button is looked up.
    QTest::qWait(300);

    ok = clickVisible(harness, QStringLiteral("importCatalogueButton")) && ok;
    ok = saveState(harness, out, prefix, QStringLiteral("import"), suffix) && ok;
    picker->pickedFiles = QStringList{bundle};
    ok = clickVisible(harness, QStringLiteral("bundleImportChooseButton")) && ok;
    ok = QTest::qWaitFor([&] { return harness.visibleItem(QStringLiteral("bundleImportPreview")); },
                         10000) &&
         ok;
    ok = saveState(harness, out, prefix, QStringLiteral("import_preview"), suffix) && ok;
    ok = clickVisible(harness, QStringLiteral("bundleImportConfirmButton")) && ok;
    ok = QTest::qWaitFor([&] { return harness.visibleItem(QStringLiteral("bundleImportSummary")); },
                         10000) &&
         ok;
    ok = saveState(harness, out, prefix, QStringLiteral("import_summary"), suffix) && ok;
    // Another bundle chosen from the summary: its preview replaces the summary.
    picker->pickedFiles = QStringList{other};
    ok = clickVisible(harness, QStringLiteral("bundleImportChooseButton")) && ok;
    ok = QTest::qWaitFor([&] { return harness.visibleItem(QStringLiteral("bundleImportPreview")); },
                         10000) &&
         ok;
    ok = saveState(harness, out, prefix, QStringLiteral("import_another"), suffix) && ok;
    ok = clickVisible(harness, QStringLiteral("bundleImportCloseButton")) && ok;
    QTest::qWait(300);

    ok = clickVisible(harness, QStringLiteral("importCatalogueButton")) && ok;
    // The last import uses the plain-text file, so the dialog reaches its error state instead of a
    // preview.
    picker->pickedFiles = QStringList{broken};
    ok = clickVisible(harness, QStringLiteral("bundleImportChooseButton")) && ok;
    ok = QTest::qWaitFor([&] { return harness.visibleItem(QStringLiteral("bundleImportError")); },
                         10000) &&
         ok;
    ok = saveState(harness, out, prefix, QStringLiteral("import_refused"), suffix) && ok;
    return ok;
}

// Four passes: English and Spanish at 1100x720 with the suffixes empty and _es, then both at
// 500x600 with _min and _es_min; a failed pass does not stop the others.
bool renderBundles(const QDir& out) {
    const Locale english(QStringLiteral("en"), QStringLiteral("US"));
    const Locale spanish(QStringLiteral("es"));
    bool ok = renderBundleDialogs(out, english, QString(), QSize(1100, 720));
    ok = renderBundleDialogs(out, spanish, QStringLiteral("_es"), QSize(1100, 720)) && ok;
    ok = renderBundleDialogs(out, english, QStringLiteral("_min"), QSize(500, 600)) && ok;
    ok = renderBundleDialogs(out, spanish, QStringLiteral("_es_min"), QSize(500, 600)) && ok;
    return ok;
}

}  // namespace

// Registers the scene under the name bundles while static objects are initialised, before the
// screenshot program runs its scenes.
VANTREL_SCREENSHOT_SCENE(bundles, renderBundles);
