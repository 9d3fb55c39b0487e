// The catalogue bundle dialogs of the settings page, driven in the real window: a bundle is
// picked through the file dialog seam, previewed, imported, and the catalogue changes; a
// damaged bundle is refused in the page's language; an export writes a bundle that imports.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include "core/data/database/main_database.h"
#include "core/data/database/native_database.h"
#include "core/providers/data_source_providers.h"
#include "core/providers/global_providers.h"
#include "features/bundle/domain/bundle_export.h"
#include "features/bundle/domain/bundle_import.h"
#include "support/cut_texts.h"
#include "support/fake_file_picker.h"
#include "support/keyboard_walk.h"
#include "support/main_window_harness.h"

namespace vantrel {
namespace {

using testing::MainWindowHarness;

/// A bundle of one category "Editors" with the program "Writer", which copies a carried file;
/// or, with other names, of that category and program (the file named after the program).
QString makeBundle(const QString& folder, const QString& categoryName = QStringLiteral("Editors"),
                   const QString& programName = QStringLiteral("Writer"),
                   const QString& bundleName = QStringLiteral("editors.zip")) {
    // The bundle is built in its own folder tree. data holds the database the exporter reads, and
    // install holds the file the copy command carries, so the carried path is relative to folder.
    QDir().mkpath(folder + QStringLiteral("/data"));
    QDir().mkpath(folder + QStringLiteral("/install"));
    // The carried file is named after the lowered program name. For example, Writer gives
    // install/writer settings.ini, the path the tests look for in the working folder after an
    // import.
    const QString carried = QStringLiteral("install/%1 settings.ini").arg(programName.toLower());
    {
        // The scope closes the QFile, so its content is on disk before the exporter reads it.
        QFile file(folder + QLatin1Char('/') + carried);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("theme=dark\n");
    }
    // A fresh SQLite file inside the bundle folder holds the catalogue to export. It is apart from
    // the data folder the fixtures make in the working folder.
    auto native =
        std::make_shared<NativeDatabase>(folder + QStringLiteral("/data/vantrel_db.sqlite"));
    MainDatabase db(native);
    // The ids are fixed, so two bundles made by this helper share category and program ids even
    // when their names differ.
    const QString category = QStringLiteral("c1000000-0000-4000-8000-000000000001");
    const QString program = QStringLiteral("p1000000-0000-4000-8000-000000000001");
    db.insert(db.categories(), Category(category, categoryName));
    db.insert(db.programs(), Program(program, category, programName, std::nullopt, false, false,
                                     ProgramCommandStorageType::persistent));
    // The copy command gets an empty id and sends the carried file to the lowered program name
    // with .ini, e.g. writer.ini.
    db.insert(db.commandsCopy(),
              CommandCopy(QString(), program, 0, FileSystemEntity::file(carried),
                          FileSystemEntity::file(programName.toLower() + QStringLiteral(".ini"))));
    // The exporter is rooted at the bundle folder, where the carried file lies. The selection
    // takes everything because all is set.
    const BundleExporter exporter(folder);
    const QString path = folder + QLatin1Char('/') + bundleName;
    BundleSelection all;
    all.all = true;
    (void)exporter.write(exporter.snapshot(db, all), true, path);
    return path;
}

class BundleDialogs : public ::testing::Test {
protected:
    // The data folder exists before the window reads its catalogue. The picker is overridden
    // before the settings page opens, so every file dialog the page opens is answered by m_picker.
    void SetUp() override {
        QDir().mkpath(QStringLiteral("data"));
        // The container shares ownership of the fake, so the fixture can still set its answers and
        // read what it was asked.
        m_harness.container().overrideWithValue(filePickerWrapperProvider,
                                                std::shared_ptr<FilePickerWrapper>(m_picker));
        clickItem("settingsAction");
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("settingsScreen"); }));
    }
    // item throws rather than return null, so a missing name stops the test with that name instead
    // of dereferencing nothing.
    [[nodiscard]] QQuickItem& item(const char* name) {
        QQuickItem* found = m_harness.item(QString::fromUtf8(name));
        if (!found) throw std::runtime_error(std::string("no item ") + name);
        return *found;
    }
    // shown only finds visible items, unlike item, so waits are written against it.
    [[nodiscard]] bool shown(const char* name) {
        return m_harness.visibleItem(QString::fromUtf8(name)) != nullptr;
    }
    /// Clicks the item once the window has laid out what changed last: a dialog that has
    /// just taken a new size moves its buttons.
    void clickItem(const char* name) {
        m_harness.settle();
        m_harness.click(item(name));
    }
    // Reads the item's QML text property. An item without one gives an empty string.
    [[nodiscard]] QString text(const char* name) { return item(name).property("text").toString(); }
    // Reads the catalogue the window itself uses, through the container, so a program the page
    // imported appears here at once.
    [[nodiscard]] QStringList programNames() {
        auto db = m_harness.container().read(mainDatabaseProvider);
        QStringList names;
        for (const Program& program : db->select(db->programs())) names.append(program.name());
        return names;
    }
    // Opens the import dialog from the settings page and waits until both its choose button and
    // its intro are visible.
    void openImport() {
        clickItem("importCatalogueButton");
        // Opening starts the dialog afresh: the start text shows once it has.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return shown("bundleImportChooseButton") && shown("bundleImportIntro"); }));
    }

    // The window is 1100 x 720 in US English, so the expected texts below are the English ones.
    MainWindowHarness m_harness{QSize(1100, 720), Locale("en", "US")};
    std::shared_ptr<testing::FakeFilePicker> m_picker = std::make_shared<testing::FakeFilePicker>();
    // Bundles are made in this temporary folder outside the working folder, so the carried file
    // can only reach the working folder through an import.
    QTemporaryDir m_elsewhere;
};

// Follows the whole import path: pick, preview, confirm, summary. Then it checks the catalogue
// row, the carried file's bytes, and that no .vantrel-import folder is left in the working folder.
TEST_F(BundleDialogs, aPickedBundleIsPreviewedThenImportedAndTheSummaryShowsWhatWasDone) {
    const QString bundle = makeBundle(m_elsewhere.path());
    // The fake's answer is set before the click that asks for a file.
    m_picker->pickedFiles = QStringList{bundle};
    openImport();
    EXPECT_TRUE(shown("bundleImportIntro"));
    clickItem("bundleImportChooseButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleImportPreview"); }, 10000));
    // The picker was asked for the zip extension only.
    EXPECT_EQ(m_picker->askedExtensions, QStringList{QStringLiteral("zip")});
    EXPECT_EQ(text("bundleImportProgramsLine"), "Programs: 1 added, 0 replaced, 0 skipped");
    EXPECT_EQ(text("bundleImportFilesLine"),
              "Files: 1 added, 0 replaced, 0 skipped, 0 already there");
    // The preview wrote nothing.
    EXPECT_TRUE(programNames().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("install/writer settings.ini")));

    clickItem("bundleImportConfirmButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleImportSummary"); }, 10000));
    EXPECT_EQ(text("bundleImportReportTitle"), "The bundle has been imported:");
    EXPECT_EQ(text("bundleImportProgramsLine"), "Programs: 1 added, 0 replaced, 0 skipped");
    EXPECT_EQ(programNames(), QStringList{QStringLiteral("Writer")});
    // The carried file lands under the working folder at its bundle-relative path, with the bytes
    // makeBundle wrote.
    QFile carried(QStringLiteral("install/writer settings.ini"));
    ASSERT_TRUE(carried.open(QIODevice::ReadOnly));
    EXPECT_EQ(carried.readAll(), QByteArray("theme=dark\n"));
    // No staging folder stays behind.
    EXPECT_FALSE(QDir(QStringLiteral("."))
                     .entryList(QDir::Hidden | QDir::Dirs)
                     .join(' ')
                     .contains(QStringLiteral(".vantrel-import")));
}

// Chooses bundles one after another in one dialog: after a summary, after a preview and after a
// refusal. Each choice replaces what was shown, and confirming imports only the bundle last
// previewed.
TEST_F(BundleDialogs, anotherBundleChosenAfterAnImportOrAPreviewIsPreviewedInItsPlace) {
    QTemporaryDir paintersFolder;
    QTemporaryDir brokenFolder;
    const QString writer = makeBundle(m_elsewhere.path());
    const QString painter = makeBundle(paintersFolder.path(), QStringLiteral("Graphics"),
                                       QStringLiteral("Painter"), QStringLiteral("graphics.zip"));
    // A file that is not a zip at all, in a folder of its own.
    const QString broken = brokenFolder.filePath(QStringLiteral("broken.zip"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is not a bundle");
    }
    // preview sets the fake's answer, clicks Choose, and checks the path label right away, before
    // the preview itself has appeared.
    auto preview = [&](const QString& bundle) {
        m_picker->pickedFiles = QStringList{bundle};
        clickItem("bundleImportChooseButton");
        // The new bundle is named at once, whatever the old one showed.
        EXPECT_EQ(text("bundleImportPath"), bundle);
    };

    m_picker->pickedFiles = QStringList{writer};
    openImport();
    clickItem("bundleImportChooseButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleImportPreview"); }, 10000));
    clickItem("bundleImportConfirmButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleImportSummary"); }, 10000));
    // After an import, the choose button offers another bundle.
    EXPECT_EQ(text("bundleImportChooseButton"), "Choose another bundle…");

    // From the summary of the first import: the second bundle's preview.
    preview(painter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleImportPreview"); }, 10000));
    // Painter's bundle is new to the catalogue, so everything is added and the replace box starts
    // unticked.
    EXPECT_EQ(text("bundleImportReportTitle"),
              "Nothing is written yet. Importing this bundle would do this:");
    EXPECT_EQ(text("bundleImportCategoriesLine"), "Categories: 1 added, 0 matched by name");
    EXPECT_EQ(text("bundleImportProgramsLine"), "Programs: 1 added, 0 replaced, 0 skipped");
    EXPECT_FALSE(item("bundleImportReplaceCheck").property("checked").toBool());

    // From that preview, the first bundle again: everything in it is there now.
    preview(writer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleImportPreview"); }, 10000));
    // Writer was imported above, so its category matches by name, its program is skipped, and a
    // conflict row is listed.
    EXPECT_EQ(text("bundleImportCategoriesLine"), "Categories: 0 added, 1 matched by name");
    EXPECT_EQ(text("bundleImportProgramsLine"), "Programs: 0 added, 0 replaced, 1 skipped");
    ASSERT_NE(m_harness.visibleItem(QStringLiteral("bundleConflict0")), nullptr);

    // A refused bundle, then a good one: the refusal goes with the new preview.
    preview(broken);
    // The refusal hides the confirm button, so nothing can be imported from the broken file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleImportError"); }, 10000));
    EXPECT_FALSE(shown("bundleImportConfirmButton"));
    preview(painter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleImportPreview"); }, 10000));
    // A good preview after the refusal clears both the error and the conflict rows left from
    // Writer's preview.
    EXPECT_FALSE(shown("bundleImportError"));
    EXPECT_EQ(m_harness.visibleItem(QStringLiteral("bundleConflict0")), nullptr)
        << "the first bundle's conflicts are gone";

    // Importing it imports the bundle shown, not the one before.
    clickItem("bundleImportConfirmButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleImportSummary"); }, 10000));
    // The catalogue holds Writer from the first import and Painter from this one. Writer was not
    // imported again.
    EXPECT_EQ(programNames(), (QStringList{QStringLiteral("Writer"), QStringLiteral("Painter")}));
    // Painter's own carried file is placed, which shows the confirmed import was Painter's bundle.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("install/painter settings.ini")));
}

// A valid bundle cut to its first half is damaged rather than missing or of another kind. The
// refusal must say so in the page's English, and nothing may reach the catalogue or the working
// folder.
TEST_F(BundleDialogs, aDamagedBundleIsRefusedInThePageLanguageAndNothingIsWritten) {
    const QString bundle = makeBundle(m_elsewhere.path());
    QFile whole(bundle);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QString cut = m_elsewhere.filePath(QStringLiteral("cut.zip"));
    QFile out(cut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // bytes.size() / 2 rounds down: a 1001-byte bundle keeps 500 bytes.
    out.write(bytes.left(bytes.size() / 2));
    // Closed here, so the cut file is complete on disk before the page reads it.
    out.close();

    m_picker->pickedFiles = QStringList{cut};
    openImport();
    clickItem("bundleImportChooseButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleImportError"); }, 10000));
    EXPECT_EQ(text("bundleImportErrorLabel"), "This bundle is refused. Nothing has been written.");
    EXPECT_TRUE(text("bundleImportErrorDetail").contains("damaged or cut off"));
    EXPECT_FALSE(shown("bundleImportConfirmButton"));
    EXPECT_TRUE(programNames().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("install/writer settings.ini")));

    // A cancelled dialog changes nothing.
    m_picker->pickedFiles.reset();
    clickItem("bundleImportChooseButton");
    QTest::qWait(100);
    EXPECT_TRUE(shown("bundleImportError"));
}

TEST_F(BundleDialogs, anExportWritesTheChosenFileWithTheCataloguesPrograms) {
    // The window's own catalogue gets the bundle's program first.
    const QString bundle = makeBundle(m_elsewhere.path());
    // The importer is rooted at the working folder, the same one the window's imports place files
    // into. plan and writeCatalogue put the program into the window's catalogue without going
    // through the dialog.
    const BundleImporter importer(QDir::currentPath());
    auto db = m_harness.container().read(mainDatabaseProvider);
    auto plan = importer.plan(db.get(), importer.read(bundle, true), false);
    importer.writeCatalogue(*db, plan);

    const QString written = m_elsewhere.filePath(QStringLiteral("from the window"));
    // The fake save dialog answers with this path, which has no suffix.
    m_picker->savedFile = written;
    clickItem("exportCatalogueButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleExportButton"); }));
    EXPECT_TRUE(item("bundleExportAllCheck").property("checked").toBool());
    clickItem("bundleExportButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleExportSummary"); }, 10000));
    // Exactly one save dialog was opened for one export.
    EXPECT_EQ(m_picker->saveDialogs, 1);
    EXPECT_EQ(text("bundleExportDoneLabel"), "Exported 1 categories, 1 programs and 0 files to:");
    // No suffix given: the bundle is named .zip.
    ASSERT_TRUE(QFileInfo::exists(written + QStringLiteral(".zip")));
    // Reading the written bundle back shows the one program that was in the catalogue.
    const BundleContents contents = importer.read(written + QStringLiteral(".zip"), false);
    EXPECT_EQ(contents.catalogue.tables.value(QStringLiteral("programs")).size(), 1);

    // Only the ticked programs, when "all programs" is off: none ticked, nothing to export.
    clickItem("bundleExportAllCheck");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleExportTickedLabel"); }));
    EXPECT_EQ(text("bundleExportTickedLabel"), "Programs ticked on the home page: 0");
    EXPECT_FALSE(item("bundleExportButton").property("enabled").toBool());
}

/// The dialogs in the smallest window, in each language, in every state they show.
class BundleDialogsNarrow : public ::testing::TestWithParam<const char*> {
protected:
    // Same setup as BundleDialogs, but in a 500 x 600 window and in the language named by the
    // parameter.
    void SetUp() override {
        QDir().mkpath(QStringLiteral("data"));
        m_harness.container().overrideWithValue(filePickerWrapperProvider,
                                                std::shared_ptr<FilePickerWrapper>(m_picker));
        clickShown("settingsAction");
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("settingsScreen"); }));
    }
    bool shown(const char* name) {
        return m_harness.visibleItem(QString::fromUtf8(name)) != nullptr;
    }
    // ASSERT_NE in a void helper returns only from this helper, so a missing item fails the test
    // but the caller goes on.
    void clickShown(const char* name) {
        m_harness.settle();
        QQuickItem* found = m_harness.visibleItem(QString::fromUtf8(name));
        ASSERT_NE(found, nullptr) << name;
        m_harness.click(*found);
    }
    /// The cut texts of the dialog that holds the item named inside, one a line.
    std::string cutInDialog(const char* inside) {
        // Settles first, so the layout has followed the last change before texts are judged cut.
        // The joined string is empty when cutTexts finds nothing.
        m_harness.settle();
        return testing::cutTexts(testing::popupOf(m_harness.visibleItem(QString::fromUtf8(inside))))
            .join(QLatin1Char('\n'))
            .toStdString();
    }

    MainWindowHarness m_harness{
        QSize(500, 600), QString::fromUtf8(GetParam()) == "es" ? Locale("es") : Locale("en", "US")};
    std::shared_ptr<testing::FakeFilePicker> m_picker = std::make_shared<testing::FakeFilePicker>();
};

// Walks every state of both dialogs with long folder and file names and expects no cut text in any
// of them.
TEST_P(BundleDialogsNarrow, noTextIsCutInAnyStateOfTheExportAndImportDialogs) {
    // Long folder names, as a user's machine holds them.
    QTemporaryDir elsewhere;
    // A path with long folder names, made by makeBundle's mkpath calls.
    const QString deep = elsewhere.filePath(
        QStringLiteral("Shared documents of the installation team/catalogue bundles 2026"));
    const QString bundle = makeBundle(deep);
    // The window's catalogue holds "Writer" already, its file with other content: the preview
    // and the summary list both as already there.
    {
        // Puts Writer and its file in the window's catalogue directly, then changes the file. The
        // later preview therefore lists both the program and its file as already there.
        const BundleImporter importer(QDir::currentPath());
        auto db = m_harness.container().read(mainDatabaseProvider);
        auto plan = importer.plan(db.get(), importer.read(bundle, true), false);
        importer.writeCatalogue(*db, plan);
        importer.placeFiles(plan);
        QFile changed(QStringLiteral("install/writer settings.ini"));
        ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
        changed.write("theme=light\n");
    }

    clickShown("exportCatalogueButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleExportButton"); }));
    EXPECT_EQ(cutInDialog("bundleExportButton"), "") << "export, at the start";
    // Unticking all and ticking with-files shows the ticked-programs state. All is ticked again
    // afterwards, so the export has something to write.
    clickShown("bundleExportAllCheck");
    clickShown("bundleExportWithFilesCheck");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleExportTickedLabel"); }));
    EXPECT_EQ(cutInDialog("bundleExportButton"), "") << "export, ticked programs";
    clickShown("bundleExportAllCheck");
    // The save answer, a long path, is set only now, before the click that opens the save dialog.
    m_picker->savedFile = deep + QStringLiteral("/exported catalogue of the team.zip");
    clickShown("bundleExportButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleExportSummary"); }, 10000));
    EXPECT_EQ(cutInDialog("bundleExportButton"), "") << "export, done";
    clickShown("bundleExportCloseButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("bundleExportButton"); }));

    clickShown("importCatalogueButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleImportIntro"); }));
    EXPECT_EQ(cutInDialog("bundleImportChooseButton"), "") << "import, at the start";
    m_picker->pickedFiles = QStringList{bundle};
    clickShown("bundleImportChooseButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleImportPreview"); }, 10000));
    // A second conflict row exists because both the program and its changed file are already
    // there.
    ASSERT_TRUE(shown("bundleConflict1")) << "the program and its file are already there";
    EXPECT_EQ(cutInDialog("bundleImportChooseButton"), "") << "import, preview";
    // Replace is ticked before confirming, so the summary is shown for an import that replaces.
    clickShown("bundleImportReplaceCheck");
    clickShown("bundleImportConfirmButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleImportSummary"); }, 10000));
    EXPECT_EQ(cutInDialog("bundleImportChooseButton"), "") << "import, summary";
    // A path to a file that does not exist leads to the refused state.
    m_picker->pickedFiles = QStringList{elsewhere.filePath(QStringLiteral("missing.zip"))};
    clickShown("bundleImportChooseButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleImportError"); }, 10000));
    EXPECT_EQ(cutInDialog("bundleImportChooseButton"), "") << "import, refused";
}

// Runs the whole walk once in English and once in Spanish.
INSTANTIATE_TEST_SUITE_P(BothLanguages, BundleDialogsNarrow, ::testing::Values("en", "es"));

}  // namespace
}  // namespace vantrel
