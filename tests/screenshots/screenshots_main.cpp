// Writes a PNG of every route, in English and in Spanish, into the folder given as the only
// argument. Fails when a route cannot be shown.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QQmlEngine>
#include <QQuickView>
#include <QTest>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/navigation/router.h"
#include "core/providers/engine_container.h"
#include "core/widgets/vector_image_provider.h"
#include "routes.h"
#include "screenshots/scene_registry.h"
#include "support/main_window_harness.h"

using vantrel::testing::MainWindowHarness;

namespace {

// A route with an empty name is saved as "home". For example, name "settings" with suffix "_es"
// gives settings_es.png.
QString fileNameFor(const vantrel::Route& route, const QString& suffix) {
    const QString base = route.name.isEmpty() ? QStringLiteral("home") : route.name;
    return base + suffix + QStringLiteral(".png");
}

// Prints each written path on stdout and each failure on stderr. QImage picks the format from the
// file's extension.
bool save(const QImage& image, const QString& file) {
    if (!image.save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

// A function-local static is built on first use, so scenes registered from other files' static
// initializers find the vector ready, whatever the initialization order.
std::vector<vantrel::screenshots::Scene>& scenes() {
    static std::vector<vantrel::screenshots::Scene> all;
    return all;
}

// Uses one window for all routes in a locale. Each route is pushed, grabbed and popped again, so
// every push starts from the same place.
bool renderRoutes(const QDir& out, const vantrel::Locale& locale, const QString& suffix) {
    // Saved as by an earlier run, so that the window starts in that language.
    MainWindowHarness harness(QSize(1100, 720), locale);
    auto router = harness.container().read(vantrel::routerProvider);
    bool ok = true;
    for (const vantrel::Route& route : vantrel::appRoutes()) {
        // Skips the push when the route is already shown, as the start route is at first. A failed
        // push marks the run as failed, but the current screen is still grabbed.
        if (route.path != router->location() && !router->push(route.path)) ok = false;
        harness.settle();
        const QImage image = harness.grab();
        ok = save(image, out.filePath(fileNameFor(route, suffix))) && ok;
        // Only in the English run, the top 50 pixels of this route are cut out and doubled. At a
        // width of 1100 this gives a 2200×100 image.
        if (route.path == vantrel::addNewProgramEntryRoute.path && suffix.isEmpty()) {
            const QImage bar = image.copy(0, 0, image.width(), 50);
            ok = save(bar.scaled(bar.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                      out.filePath(QStringLiteral("title_bar_zoomed.png"))) &&
                 ok;
        }
        if (router->canPop()) router->pop();
        harness.settle();
    }
    return ok;
}

// Builds its own preferences, container, engine and view instead of a harness. It then loads the
// gallery QML from a path fixed when the program is built.
bool renderGallery(const QDir& out) {
    vantrel::testing::IsolatedPreferences preferences(
        vantrel::Locale(QStringLiteral("en"), QStringLiteral("US")));
    vantrel::ProviderContainer container;
    QQmlEngine engine;
    vantrel::EngineContainer::install(engine, container);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    vantrel::VectorImageProvider::install(engine);
    // The view is declared after the engine, so it is destroyed before the engine it uses.
    QQuickView view(&engine, nullptr);
    view.setSource(QUrl::fromLocalFile(QStringLiteral(VANTREL_WIDGET_GALLERY)));
    if (view.status() != QQuickView::Ready) {
        for (const auto& error : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return false;
    }
    view.show();
    // Returns false when the window never becomes exposed. The extra 100 ms lets the first frame
    // finish before the grab.
    if (!QTest::qWaitForWindowExposed(&view)) return false;
    QTest::qWait(100);
    return save(view.grabWindow(), out.filePath(QStringLiteral("widget_gallery.png")));
}

}  // namespace

namespace vantrel::screenshots {

// Returns the number of scenes registered so far. For example, the third registration returns 3,
// which lets the call initialise a static variable.
int registerScene(const char* name, SceneRenderer render) {
    scenes().push_back({name, std::move(render)});
    return static_cast<int>(scenes().size());
}

const std::vector<Scene>& registeredScenes() {
    return scenes();
}

bool saveScreenshot(const QImage& image, const QDir& out, const QString& file) {
    return save(image, out.filePath(file));
}

}  // namespace vantrel::screenshots

namespace {

/// One piece of work of the program: the routes in a language, the gallery, or a scene.
struct Part {
    QString name;
    // Takes the output folder and returns false on failure; the name is what gets printed when it
    // fails.
    std::function<bool(const QDir&)> render;
};

// The order is the two route runs, then the gallery, then the scenes in registration order.
// Sharding picks parts by this position, so changing the order changes which run renders what.
std::vector<Part> allParts() {
    std::vector<Part> parts;
    parts.push_back({QStringLiteral("routes"), [](const QDir& out) {
                         return renderRoutes(
                             out, vantrel::Locale(QStringLiteral("en"), QStringLiteral("US")), {});
                     }});
    parts.push_back({QStringLiteral("routes_es"), [](const QDir& out) {
                         return renderRoutes(out, vantrel::Locale(QStringLiteral("es")),
                                             QStringLiteral("_es"));
                     }});
    parts.push_back({QStringLiteral("gallery"), renderGallery});
    for (const auto& scene : vantrel::screenshots::registeredScenes())
        parts.push_back({QString::fromLatin1(scene.name), scene.render});
    return parts;
}

/// Reads "K/N" (0 <= K < N): the parts whose position modulo N is K are this run's share.
bool parseShard(const QString& text, int& index, int& count) {
    const QStringList pieces = text.split(QLatin1Char('/'));
    if (pieces.size() != 2) return false;
    bool indexOk = false;
    bool countOk = false;
    index = pieces.at(0).toInt(&indexOk);
    count = pieces.at(1).toInt(&countOk);
    return indexOk && countOk && count > 0 && index >= 0 && index < count;
}

}  // namespace

// Usage: vantrel_screenshots [OUTDIR] [--shard K/N]. With a shard, only every N-th part from
// the K-th on is rendered, so that several runs can share the work.
int main(int argc, char** argv) {
    // The platform has to be set before QApplication is constructed. A value already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    // Drops the program name, so what remains are the user's arguments.
    args.removeFirst();
    int shardIndex = 0;
    int shardCount = 1;
    // --shard may appear anywhere. It and its value are removed, so the first remaining argument
    // is taken as the output folder.
    if (const auto at = args.indexOf(QStringLiteral("--shard")); at >= 0) {
        if (at + 1 >= args.size() || !parseShard(args.at(at + 1), shardIndex, shardCount)) {
            std::fprintf(stderr, "--shard takes K/N with 0 <= K < N\n");
            // 64 is the conventional exit code for a usage error.
            return 64;
        }
        args.remove(at, 2);
    }
    const QDir out(
        QDir().absoluteFilePath(args.isEmpty() ? QStringLiteral("screenshots") : args.first()));
    if (!QDir().mkpath(out.absolutePath())) return 1;
    bool ok = true;
    const std::vector<Part> parts = allParts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // For example, "--shard 1/3" with seven parts renders the parts at positions 1 and 4.
        if (static_cast<int>(i % static_cast<std::size_t>(shardCount)) != shardIndex) continue;
        // A failed part is reported by name, and the remaining parts still run.
        if (!parts[i].render(out)) {
            std::fprintf(stderr, "%s failed\n", qPrintable(parts[i].name));
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
