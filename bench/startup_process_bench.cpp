// Start-up as a user meets it: a new process of the application, until the first frame that
// shows the whole feed of a 1,000-program catalogue, then exit; against a new process that
// reads the same command rows with raw sqlite3 and shows a bare window in the same controls
// style.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include "support/large_catalogue.h"

namespace {

void runProcess(benchmark::State& state, const QString& program) {
    vantrel::bench::Catalogue catalogue(vantrel::ProgramCommandStorageType::persistent);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VANTREL_EXIT_AFTER_FEED_FRAME"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QDir::currentPath());
        process.start(program, {});
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError("the process did not end by itself");
            return;
        }
    }
}

void StartupProcessFeed1000(benchmark::State& state) {
    runProcess(state, QStringLiteral(VANTREL_APP));
}

void StartupProcessFeed1000_baseline(benchmark::State& state) {
    runProcess(state, QStringLiteral(VANTREL_BARE_WINDOW));
}

}  // namespace

BENCHMARK(StartupProcessFeed1000_baseline)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK(StartupProcessFeed1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
