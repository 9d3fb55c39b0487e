// A run of 1,000 (and 10,000) programs of 20 make-directory commands each, shown live by the real
// installation page in an offscreen main window, against the same run driven by its
// controller alone (no page). Both build the run's tree from the same catalogue database.
// The page's counters tell what a snapshot costs the view: the rows it changed, and resets.
#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "core/async/blocking_wait.h"
#include "core/data/database/main_database.h"
#include "core/navigation/router.h"
#include "core/providers/data_source_providers.h"
#include "core/providers/engine_container.h"
#include "core/providers/provider_container.h"
#include "core/providers/selection_providers.h"
#include "features/installation/presentation/controllers/install_programs_controller.h"
#include "features/installation/presentation/providers/controller_providers.h"
#include "features/installation/presentation/providers/installation_timings.h"

using namespace vantrel;
using namespace std::chrono_literals;

namespace {

constexpr int kCommands = 20;

/// The working folder with the catalogue, made once per program.
class Catalogue {
public:
    explicit Catalogue(int programCount) {
        QDir::setCurrent(m_folder.path());
        ProviderContainer container;
        blockingWait(
            container.read(categoryDataSourceProvider)
                ->createCategory(Category(QStringLiteral("tools"), QStringLiteral("Tools"))));
        auto programs = container.read(programDataSourceProvider);
        auto commands = container.read(commandDataSourceProvider);
        auto database = container.read(mainDatabaseProvider);
        database->beginTransaction();
        for (int p = 0; p < programCount; ++p) {
            const QString id = QStringLiteral("p%1").arg(p, 5, 10, QChar(u'0'));
            blockingWait(
                programs->insert(Program(id, QStringLiteral("tools"), id, std::nullopt, false,
                                         false, ProgramCommandStorageType::persistent)));
            QList<BaseCommand> list;
            for (int c = 0; c < kCommands; ++c) {
                list << CommandMakeDir(
                    QString(), id, c,
                    FileSystemEntity::directory(QStringLiteral("made/%1/%2").arg(id).arg(c)));
            }
            blockingWait(commands->replaceCommandsOfProgram(id, list));
            m_ids << id;
        }
        database->commitTransaction();
    }
    [[nodiscard]] QString folder() const { return m_folder.path(); }
    [[nodiscard]] const QStringList& ids() const { return m_ids; }
    /// Moves the folders a run made out of the way at once; they are removed with the
    /// temporary folder when the benchmark program ends (removing 200,000 folders is slow).
    static void clean() {
        static int cleaned = 0;
        QDir().rename(QStringLiteral("made"), QStringLiteral("made-%1").arg(cleaned++));
    }

private:
    QTemporaryDir m_folder;
    QStringList m_ids;
};

std::unique_ptr<ProviderContainer> runContainer(const QStringList& ids) {
    auto container = std::make_unique<ProviderContainer>();
    container->set(installationTimingsProvider, InstallationTimings{0ms, 3600s});
    container->set(programIdsToInstallProvider, ids);
    return container;
}

bool waitForEnd(ProviderContainer& container);

/// The run through its controller alone, as the baseline times it.
bool runController(const QStringList& ids) {
    auto container = runContainer(ids);
    auto controller = container->read(installProgramsControllerProvider);
    Subscription keep = container->listen<std::shared_ptr<InstallProgramsController>>(
        installProgramsControllerProvider, [](const auto&) {});
    auto started = controller->startInstallation();
    return waitForEnd(*container);
}

/// The catalogue of `programs` programs, made the working folder. Each is warmed by one
/// untimed run first, so that neither side pays for a cold disk and cache.
const Catalogue& catalogue(int programs) {
    const auto warmed = [](const Catalogue& c) {
        QDir::setCurrent(c.folder());
        runController(c.ids());
        Catalogue::clean();
        return true;
    };
    if (programs == 1000) {
        static const Catalogue small(1000);
        [[maybe_unused]] static const bool ready = warmed(small);
        QDir::setCurrent(small.folder());
        return small;
    }
    static const Catalogue large(10000);
    [[maybe_unused]] static const bool ready = warmed(large);
    QDir::setCurrent(large.folder());
    return large;
}

/// Processes events until condition holds or timeoutMs have passed; returns the condition.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 600000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

bool waitForEnd(ProviderContainer& container) {
    return waitFor([&] { return container.read(secondsBeforeEndProvider).has_value(); });
}

QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (!root) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name)) return found;
    }
    return nullptr;
}

void showRunOnPage(benchmark::State& state, int programs) {
    const Catalogue& c = catalogue(programs);
    applyApplicationStyle();
    double rowsChanged = 0;
    double snapshots = 0;
    double resets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto container = runContainer(c.ids());
        auto engine = std::make_unique<QQmlEngine>();
        EngineContainer::install(*engine, *container);
        auto window = loadMainWindow(*engine);
        if (!window) {
            state.SkipWithError("the main window did not load");
            return;
        }
        window->resize(1100, 720);
        showMainWindow(*window);
        waitFor([&] { return window->isExposed(); }, 5000);
        waitFor([] { return false; }, 50);
        // The feed's own selection, which follows its ticks, takes the place of the one set
        // before the window: set again, as the install button leaves it.
        container->set(programIdsToInstallProvider, c.ids());
        state.ResumeTiming();

        container->read(routerProvider)->push(route_paths::installation);
        QQuickItem* page = nullptr;
        waitFor(
            [&] {
                page = findItem(window->contentItem(), QStringLiteral("installationScreen"));
                return page != nullptr;
            },
            10000);
        auto* viewModel = page ? page->property("viewModel").value<QObject*>() : nullptr;
        auto* tree =
            viewModel
                ? qobject_cast<QAbstractItemModel*>(viewModel->property("tree").value<QObject*>())
                : nullptr;
        if (!tree) {
            state.SkipWithError("no installation page");
            return;
        }
        QObject::connect(tree, &QAbstractItemModel::dataChanged,
                         [&](const QModelIndex& top, const QModelIndex& bottom) {
                             rowsChanged += bottom.row() - top.row() + 1;
                         });
        QObject::connect(tree, &QAbstractItemModel::modelReset, [&] { ++resets; });
        Subscription counting =
            container->read(programsToInstallProvider).listen([&](const FeedTree&) {
                ++snapshots;
            });
        if (!waitForEnd(*container)) state.SkipWithError("the run did not end");

        state.PauseTiming();
        counting.cancel();
        window.reset();
        engine.reset();
        container.reset();
        Catalogue::clean();
        state.ResumeTiming();
    }
    state.counters["rowsChangedPerSnapshot"] = snapshots > 0 ? rowsChanged / snapshots : 0;
    state.counters["resets"] = resets;
}

void runHeadless(benchmark::State& state, int programs) {
    const Catalogue& c = catalogue(programs);
    for (auto _ : state) {
        if (!runController(c.ids())) state.SkipWithError("the run did not end");
        state.PauseTiming();
        Catalogue::clean();
        state.ResumeTiming();
    }
}

void InstallationPage1000x20(benchmark::State& state) {
    showRunOnPage(state, 1000);
}
void InstallationPage1000x20_baseline(benchmark::State& state) {
    runHeadless(state, 1000);
}
void InstallationPage10000x20(benchmark::State& state) {
    showRunOnPage(state, 10000);
}
void InstallationPage10000x20_baseline(benchmark::State& state) {
    runHeadless(state, 10000);
}

}  // namespace

BENCHMARK(InstallationPage1000x20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(InstallationPage1000x20_baseline)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(InstallationPage10000x20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(InstallationPage10000x20_baseline)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
