// Time from start to the first frame of the main window, against a bare Qt Quick window built
// the same way (an engine, a window from QML, shown offscreen, until its first frame).
#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <memory>

#include "app/main_window.h"
#include "core/localization/localization_service.h"
#include "core/providers/engine_container.h"
#include "core/providers/provider_container.h"

namespace {

/// Waits until window has drawn its first frame (or five seconds have passed).
bool waitForFirstFrame(QQuickWindow& window) {
    // A local event loop ends either at the first frameSwapped or when the 5000 ms single-shot
    // timer fires, whichever comes first; drawn records which one it was.
    QEventLoop loop;
    bool drawn = false;
    // Both connections use the loop as their context, so they are dropped when the loop is
    // destroyed at the end of this function, after which the by-reference captures would no longer
    // exist.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
        drawn = true;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    // False means the timer ended the loop and no frame was swapped within five seconds.
    return drawn;
}

void StartupFirstFrame(benchmark::State& state) {
    // The style is applied once, outside the timed loop, so neither this benchmark nor the
    // baseline counts it.
    vantrel::applyApplicationStyle();
    for (auto _ : state) {
        auto container = std::make_unique<vantrel::ProviderContainer>();
        (void)container->read(vantrel::localizationServiceProvider);
        auto engine = std::make_unique<QQmlEngine>();
        vantrel::EngineContainer::install(*engine, *container);
        auto window = vantrel::loadMainWindow(*engine);
        if (!window) {
            // SkipWithError followed by return ends the whole benchmark, so the remaining
            // iterations do not run.
            state.SkipWithError("the main window did not load");
            return;
        }
        vantrel::showMainWindow(*window);
        if (!waitForFirstFrame(*window)) {
            state.SkipWithError("no frame");
            return;
        }
        // Teardown is untimed. It runs window, then engine, then container, so the QML objects go
        // before the engine and the engine before the services it was given.
        state.PauseTiming();
        window.reset();
        engine.reset();
        container.reset();
        state.ResumeTiming();
    }
}

// Built the same way as StartupFirstFrame but without a provider container, with an inline QML
// window of the same size.
void StartupFirstFrame_baseline(benchmark::State& state) {
    vantrel::applyApplicationStyle();
    for (auto _ : state) {
        auto engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(engine.get());
        // The URL only names the component for diagnostics; setData does not read any file.
        component.setData("import QtQuick\nWindow { width: 1100; height: 720; color: \"#f3f3f3\" }",
                          QUrl(QStringLiteral("bare.qml")));
        // window is null if creation fails or if the root object is not a QQuickWindow.
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
        if (!window) {
            state.SkipWithError("the bare window did not load");
            return;
        }
        window->show();
        if (!waitForFirstFrame(*window)) {
            state.SkipWithError("no frame");
            return;
        }
        state.PauseTiming();
        window.reset();
        engine.reset();
        state.ResumeTiming();
    }
}

}  // namespace

// Each side runs a fixed 50 iterations in milliseconds; the _baseline suffix pairs the two so that
// bench_main prints StartupFirstFrame's time as a ratio of this one.
BENCHMARK(StartupFirstFrame_baseline)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(StartupFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(50);
