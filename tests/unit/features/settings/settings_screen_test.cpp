/*
 * Tests the settings page inside a MainWindowHarness, and tests the wallpaper layer on its own in
 * a small QML engine. Page tests click controls and then read config.yaml back from the current
 * directory through SettingsLocalDataSource. They can also push settings through the settings
 * controller and check which rows appear. The Wallpaper fixture loads a one-line QML document
 * inside a scoped working directory, with the provider container installed in its engine. It then
 * checks the layer's visibility, size and image source as settings change.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <cmath>

#include "app/main_window.h"
#include "core/async/blocking_wait.h"
#include "core/data/data_sources/settings_local_data_source.h"
#include "core/providers/engine_container.h"
#include "features/settings/presentation/controllers/settings_controller.h"
#include "features/settings/presentation/providers/controller_providers.h"
#include "support/main_window_harness.h"
#include "support/printers.h"
#include "support/scoped_working_directory.h"
#include "unit/features/settings/settings_printers.h"

namespace vantrel {
namespace {

using testing::MainWindowHarness;

// Creates the parent folders first, because QImage::save does not. It fills one solid colour, and
// its bool result lets callers assert that the file exists.
bool writePicture(const QString& path, QColor colour, QSize size = QSize(320, 180)) {
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "PNG");
}

// Reads the file afresh on every call, so a test sees what is on disk rather than what the
// controller holds.
Settings storedSettings() {
    return blockingWait(SettingsLocalDataSource(QStringLiteral("config.yaml")).fetch());
}

class SettingsScreen : public ::testing::Test {
protected:
    void SetUp() override {
        m_harness.click(item("settingsAction"));
        ASSERT_TRUE(m_harness.visibleItem("settingsScreen"));
    }
    // Throws instead of returning null, so a missing name stops the test with that name. Unlike
    // shown, it also finds hidden items.
    [[nodiscard]] QQuickItem& item(const char* name) {
        QQuickItem* found = m_harness.item(QString::fromUtf8(name));
        if (!found) throw std::runtime_error(std::string("no item ") + name);
        return *found;
    }
    [[nodiscard]] bool shown(const char* name) {
        return m_harness.visibleItem(QString::fromUtf8(name)) != nullptr;
    }
    [[nodiscard]] QString windowLocale() {
        return m_harness.window().property("locale").value<QLocale>().name();
    }
    // Goes through the controller, as the page does, then settles so QML bindings catch up before
    // the test looks at rows.
    void update(const Settings& settings) {
        auto controller = m_harness.container().read(settingsControllerProvider);
        blockingWait(controller->updateSettings(settings));
        m_harness.settle();
    }

    MainWindowHarness m_harness{QSize(1100, 720), Locale("en", "US")};
};

TEST_F(SettingsScreen, theSwitchSavesTheSettingAndShowsTheRowsThatGoWithIt) {
    EXPECT_FALSE(item("backgroundSwitch").property("checked").toBool());
    EXPECT_FALSE(shown("chooseBackgroundRow"));
    EXPECT_FALSE(shown("backgroundPictureRow"));

    m_harness.click(item("backgroundSwitch"));
    // The save is asynchronous, so the test waits for the file before reading it.
    ASSERT_TRUE(QTest::qWaitFor([] { return QFile::exists("config.yaml"); }));
    EXPECT_EQ(storedSettings(), Settings(true, QString()));
    EXPECT_TRUE(shown("chooseBackgroundRow"));
    EXPECT_TRUE(shown("chooseBackgroundButton"));
    EXPECT_FALSE(shown("backgroundPictureRow")) << "no picture yet";

    // A stored path without its file still shows no preview.
    update(Settings(true, QDir::toNativeSeparators("pictures/sea.png")));
    EXPECT_FALSE(shown("backgroundPictureRow"));
    // The same settings are pushed again after the file is written. The row now appears because
    // whether the file exists is checked when settings change, not when the path is first stored.
    ASSERT_TRUE(writePicture("pictures/sea.png", Qt::darkCyan));
    update(Settings(true, QDir::toNativeSeparators("pictures/sea.png")));
    EXPECT_TRUE(shown("backgroundPictureRow"));
    QQuickItem& preview = item("backgroundPreviewImage");
    // Status 1 is Image.Ready in QtQuick.
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview.property("status").toInt() == 1; }))
        << "the preview loads";
    EXPECT_EQ(item("backgroundPreview").height(), 90);

    m_harness.click(item("backgroundSwitch"));
    // Switching off is also saved asynchronously, hence the wait; only the flag changes.
    EXPECT_TRUE(QTest::qWaitFor([] { return !storedSettings().showBackgroundImage(); }));
    EXPECT_EQ(storedSettings().backgroundImagePath(), QDir::toNativeSeparators("pictures/sea.png"))
        << "switching off keeps the picture";
    EXPECT_FALSE(shown("chooseBackgroundRow"));
    EXPECT_FALSE(shown("backgroundPictureRow"));
}

TEST_F(SettingsScreen, aSaveThatFailsLeavesThePageAsItWas) {
    // A folder in the settings file's place cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath("config.yaml"));
    QQuickItem& toggle = item("backgroundSwitch");
    m_harness.click(toggle);
    // A failed save leaves the switch bound to the stored settings, so it falls back to unchecked
    // and the provider still holds the defaults.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toggle.property("checked").toBool(); }))
        << "the switch returns to the stored state";
    EXPECT_FALSE(shown("chooseBackgroundRow"));
    EXPECT_EQ(m_harness.container().read(settingsProvider), Settings());
}

TEST_F(SettingsScreen, pickingSpanishAsksToRestartAndCancelReturnsToEnglish) {
    QQuickItem& chooser = item("languageComboBox");
    EXPECT_EQ(chooser.property("currentIndex").toInt(), 0);
    EXPECT_EQ(chooser.property("displayText").toString(), "English");

    m_harness.click(chooser);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("languageOption1"); }));
    m_harness.click(item("languageOption1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("restartConfirmButton"); }));
    // The picked language goes into localeStateProvider at once, while
    // lastVisibleLocaleStateProvider keeps en_US until a restart happens.
    EXPECT_EQ(m_harness.container().read(localeStateProvider), Locale("es"));
    EXPECT_EQ(m_harness.container().read(lastVisibleLocaleStateProvider), Locale("en", "US"));
    EXPECT_EQ(windowLocale(), "es_ES") << "the application shows the picked language at once";
    EXPECT_EQ(chooser.property("displayText").toString(), QString::fromUtf8("Español"));

    // Cancelling puts localeStateProvider back to the last visible locale, and the window and
    // combo follow it.
    m_harness.click(item("restartCancelButton"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown("restartConfirmButton"); }));
    EXPECT_EQ(m_harness.container().read(localeStateProvider), Locale("en", "US"));
    EXPECT_EQ(windowLocale(), "en_US");
    EXPECT_EQ(chooser.property("currentIndex").toInt(), 0);
    EXPECT_EQ(chooser.property("displayText").toString(), "English");

    // Picking the language already shown asks nothing.
    m_harness.click(chooser);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("languageOption0"); }));
    m_harness.click(item("languageOption0"));
    // Choosing the entry already selected leaves the locale state unchanged, so no dialog opens.
    EXPECT_FALSE(shown("restartConfirmButton"));
    EXPECT_EQ(chooser.property("currentIndex").toInt(), 0);
}

/// The background layer alone, filling an item as the bottom layer of a stacked page.
class Wallpaper : public ::testing::Test {
protected:
    void SetUp() override {
        // The import path lets "import Vantrel" resolve from resources, and installing the
        // container lets the QML reach the same providers that update() writes through.
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        EngineContainer::install(m_engine, m_container);
        QQmlComponent component(&m_engine);
        component.setData(
            "import QtQuick\nimport Vantrel\n"
            "Item { width: 400; height: 300; WallpaperWidget {} }",
            QUrl(QStringLiteral("qrc:/wallpaper_test.qml")));
        // qobject_cast gives null if the root is missing or is not a QQuickItem; the next assert
        // then prints the component's errors.
        m_root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(m_root) << component.errorString().toStdString();
        m_layer = m_root->findChild<QQuickItem*>(QStringLiteral("wallpaper"));
        ASSERT_TRUE(m_layer);
        m_picture = m_root->findChild<QQuickItem*>(QStringLiteral("wallpaperImage"));
    }
    void update(const Settings& settings) {
        auto controller = m_container.read(settingsControllerProvider);
        blockingWait(controller->updateSettings(settings));
    }
    [[nodiscard]] bool showsPicture() {
        // The layer being visible is not enough: the image must also have loaded, status 1.
        return QTest::qWaitFor(
            [this] { return m_layer->isVisible() && m_picture->property("status").toInt() == 1; });
    }

    // Declared first, so the working directory changes before the container and engine exist and
    // is restored only after they are destroyed.
    test::ScopedWorkingDirectory m_folder;
    ProviderContainer m_container;
    QQmlEngine m_engine;
    // Declared after m_engine, so the created items are destroyed before their engine.
    std::unique_ptr<QQuickItem> m_root;
    QQuickItem* m_layer = nullptr;
    QQuickItem* m_picture = nullptr;
};

TEST_F(Wallpaper, showsNothingWhileOffOrWithoutAPicture) {
    ASSERT_TRUE(writePicture("pictures/sea.png", Qt::darkCyan));
    EXPECT_FALSE(m_layer->isVisible()) << "no settings file: off";
    update(Settings(false, QStringLiteral("pictures/sea.png")));
    EXPECT_FALSE(m_layer->isVisible()) << "off";
    update(Settings(true, QStringLiteral("pictures/missing.png")));
    EXPECT_FALSE(m_layer->isVisible()) << "on, but no file at the stored path";
    update(Settings(true, QString()));
    EXPECT_FALSE(m_layer->isVisible()) << "on, without a picture";
    m_folder.writeFile(QStringLiteral("pictures/broken.png"), "not a picture");
    update(Settings(true, QStringLiteral("pictures/broken.png")));
    // Here the test expects the wait to time out: for 300 ms the layer must never become visible
    // for a file that is not a picture.
    EXPECT_FALSE(QTest::qWaitFor([this] { return m_layer->isVisible(); }, 300))
        << "a file that is no picture";
}

TEST_F(Wallpaper, coversItsWholeAreaWithThePictureUnderTheGlass) {
    ASSERT_TRUE(writePicture("pictures/sea.png", Qt::darkCyan, QSize(100, 100)));
    update(Settings(true, QStringLiteral("pictures/sea.png")));
    ASSERT_TRUE(showsPicture());
    EXPECT_EQ(m_layer->size(), QSizeF(400, 300));
    EXPECT_EQ(m_picture->size(), QSizeF(400, 300));
    EXPECT_EQ(m_picture->property("fillMode").toInt(), 2) << "PreserveAspectCrop";
    auto* glass = m_root->findChild<QQuickItem*>(QStringLiteral("wallpaperGlass"));
    ASSERT_TRUE(glass);
    EXPECT_EQ(glass->size(), QSizeF(400, 300));

    // The picture is resized along with the root, so its size is bound to its parent rather than
    // set once.
    m_root->setSize(QSizeF(640, 480));
    EXPECT_EQ(m_picture->size(), QSizeF(640, 480)) << "it follows its parent";
}

TEST_F(Wallpaper, aNewPictureOfTheSameNameIsShownAfresh) {
    ASSERT_TRUE(writePicture("pictures/sea.png", Qt::darkCyan, QSize(100, 100)));
    update(Settings(true, QStringLiteral("pictures/sea.png")));
    ASSERT_TRUE(showsPicture());
    const QUrl first = m_picture->property("source").toUrl();
    // Without the pause the rewrite could keep the same modification time, and the two writes
    // could not be told apart.
    QTest::qWait(20);  // a later modification time
    ASSERT_TRUE(writePicture("pictures/sea.png", Qt::darkRed, QSize(120, 100)));
    update(Settings(true, QStringLiteral("pictures/sea.png")));
    // The path is unchanged, yet the source must differ; otherwise the Image would have no new URL
    // to load.
    EXPECT_NE(m_picture->property("source").toUrl(), first);
    // The new picture's shape shows through however large it is decoded.
    EXPECT_TRUE(QTest::qWaitFor([this] {
        // 120 by 100 gives a ratio of 1.2, while the old square picture gave 1.0. The 0.02
        // tolerance allows for scaled decoding.
        return m_picture->implicitHeight() > 0 &&
               std::abs(m_picture->implicitWidth() / m_picture->implicitHeight() - 1.2) < 0.02;
    }));
}

}  // namespace
}  // namespace vantrel
