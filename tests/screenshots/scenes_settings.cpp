// The settings page in both languages, at the usual and at the smallest window size, in the
// three background states, and with the restart dialog; and the background layer alone.
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <cstdio>
#include <memory>

#include "core/async/blocking_wait.h"
#include "features/settings/presentation/providers/controller_providers.h"
#include "screenshots/scene_steps.h"
#include "support/main_window_harness.h"

namespace {

using vantrel::Locale;
using vantrel::Settings;
using vantrel::screenshots::clickVisible;
using vantrel::testing::MainWindowHarness;

/// A made-up landscape: sky, sun and hills.
bool writeLandscape(const QString& path) {
    // Creates the parent folder first, so that saving into a relative "pictures" folder under the
    // working directory does not fail when that folder is missing.
    QDir().mkpath(QFileInfo(path).path());
    // The image is 960 by 540 pixels. The hills are centred below the bottom edge, so only their
    // tops show. For example, the first hill has its centre at y 620 and a vertical radius of 200,
    // so it rises only to y 420.
    QImage image(960, 540, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 540);
    sky.setColorAt(0, QColor("#1d3b72"));
    sky.setColorAt(0.6, QColor("#f08a4b"));
    sky.setColorAt(1, QColor("#f7c873"));
    // The gradient covers the whole image before the sun and the hills are painted over it.
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#ffe29a"));
    painter.drawEllipse(QPointF(620, 330), 70, 70);
    painter.setBrush(QColor("#3e5641"));
    painter.drawEllipse(QPointF(220, 620), 420, 200);
    painter.setBrush(QColor("#2a3d2c"));
    painter.drawEllipse(QPointF(760, 650), 480, 210);
    painter.end();
    // False when the PNG cannot be written; callers fold this into their overall result.
    return image.save(path, "PNG");
}

// Blocks until the settings controller's update task has finished, then settles the harness, so
// the next grab shows the new settings.
void apply(MainWindowHarness& harness, const Settings& settings) {
    auto controller = harness.container().read(vantrel::settingsControllerProvider);
    vantrel::blockingWait(controller->updateSettings(settings));
    harness.settle();
}

// Makes one window per call, at the given size and locale. Only a failed click on the settings
// action returns at once. Every later step runs even after an earlier one failed, because each
// result is written as "step && ok" and not "ok && step".
bool renderSettingsPage(const QDir& out, const Locale& locale, const QString& suffix, QSize size) {
    MainWindowHarness harness(size, locale);
    if (!clickVisible(harness, "settingsAction")) return false;
    // Names each file settings_<state><suffix>.png. For example, state "language_list" with suffix
    // "_es_min" gives settings_language_list_es_min.png.
    auto save = [&](const QString& state) {
        return vantrel::screenshots::saveScreenshot(
            harness.grab(), out, QStringLiteral("settings_%1%2.png").arg(state, suffix));
    };
    // This first shot is taken in the state the harness starts with, before any settings are
    // applied.
    bool ok = save(QStringLiteral("background_off"));
    apply(harness, Settings(true, QString()));
    ok = save(QStringLiteral("background_on_no_picture")) && ok;
    const QString picture = QDir::toNativeSeparators(QStringLiteral("pictures/landscape.png"));
    // Every call writes the picture to the same relative path, so each of the four runs overwrites
    // it.
    ok = writeLandscape(picture) && ok;
    apply(harness, Settings(true, picture));
    QTest::qWait(200);  // the preview loads asynchronously
    ok = save(QStringLiteral("background_on_picture")) && ok;
    // Opens the language list. The 300 ms wait gives the popup time to appear before the grab.
    ok = clickVisible(harness, "languageComboBox") && ok;
    QTest::qWait(300);
    ok = save(QStringLiteral("language_list")) && ok;
    QQuickItem* chooser = harness.item(QStringLiteral("languageComboBox"));
    // When the chooser cannot be found, englishShown is false and option 0 is clicked.
    const bool englishShown = chooser && chooser->property("currentIndex").toInt() == 0;
    // Clicks option 1 when index 0 is current and option 0 otherwise. The choice therefore differs
    // from an index of 0 or 1, which is what brings up the restart dialog.
    ok = clickVisible(harness, englishShown ? "languageOption1" : "languageOption0") && ok;
    QTest::qWait(300);
    ok = save(QStringLiteral("restart_dialog")) && ok;
    return ok;
}

// Renders four variants of six shots each: English and Spanish, at 1100×720 and at 500×600. The
// empty suffix is kept for English at the usual size.
bool renderSettings(const QDir& out) {
    const Locale english(QStringLiteral("en"), QStringLiteral("US"));
    const Locale spanish(QStringLiteral("es"));
    bool ok = renderSettingsPage(out, english, QString(), QSize(1100, 720));
    ok = renderSettingsPage(out, spanish, QStringLiteral("_es"), QSize(1100, 720)) && ok;
    ok = renderSettingsPage(out, english, QStringLiteral("_min"), QSize(500, 600)) && ok;
    ok = renderSettingsPage(out, spanish, QStringLiteral("_es_min"), QSize(500, 600)) && ok;
    return ok;
}

/// The background layer under a stand-in page of text and a card, to judge the glass.
bool renderWallpaper(const QDir& out) {
    MainWindowHarness harness(QSize(900, 600), Locale(QStringLiteral("en"), QStringLiteral("US")));
    const QString picture = QDir::toNativeSeparators(QStringLiteral("pictures/landscape.png"));
    // Unlike the settings page, this scene gives up at once when the picture cannot be written.
    if (!writeLandscape(picture)) return false;
    apply(harness, Settings(true, picture));
    // Takes the engine from the window's content item, so the inline QML can import the
    // application's types such as WallpaperWidget.
    QQmlComponent component(
        harness.window().contentItem() ? qmlEngine(harness.window().contentItem()) : nullptr);
    // The qrc URL only gives the inline source a base URL and a name for error messages.
    component.setData(R"(
import QtQuick
import QtQuick.Controls
import Vantrel
Item {
    anchors.fill: parent
    WallpaperWidget {}
    Column {
        x: 24; y: 24; spacing: 12
        Label { text: "Choose the programs to install"; font.pixelSize: 28; font.weight: Font.DemiBold }
        Rectangle {
            width: 420; height: 120; radius: 4; color: "#ccffffff"; border.color: "#22323130"
            Column {
                x: 16; y: 16; spacing: 8
                CheckBox { text: "Office tools"; checked: true }
                CheckBox { text: "Media players" }
            }
        }
    }
})",
                      QUrl(QStringLiteral("qrc:/wallpaper_scene.qml")));
    QQuickItem* page = harness.item(QStringLiteral("pageStack"));
    // The created object is owned here and deleted when the function returns, which is after the
    // grab.
    std::unique_ptr<QObject> created(component.create());
    auto* item = qobject_cast<QQuickItem*>(created.get());
    // When either the page stack or the created item is missing, the component's errors are
    // printed and the scene fails.
    if (!item || !page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return false;
    }
    // Parenting under the page stack places the layer inside the window. A z of 100 draws it above
    // the page's other children.
    item->setParentItem(page);
    item->setZ(100);
    QTest::qWait(300);
    return vantrel::screenshots::saveScreenshot(harness.grab(), out,
                                                QStringLiteral("wallpaper_layer.png"));
}

}  // namespace

VANTREL_SCREENSHOT_SCENE(settings, renderSettings);
VANTREL_SCREENSHOT_SCENE(wallpaper, renderWallpaper);
