// Start-up as a user meets it: a new process of the application, until the first frame that
// shows the feed, then exit; against a new process that reads the same command rows with raw
// sqlite3 and shows a bare window in the same controls style. At 1,000 programs (50
// categories) and at 10,000 programs (200 categories), 20 commands each. Besides the time,
// each side's peak resident memory up to that frame is counted (peakRssMB), and its ratio is
// printed as NAMEPeakMemory.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <vector>

#include "support/large_catalogue.h"

extern char** environ;

namespace {

using vantrel::bench::Catalogue;
using vantrel::bench::CatalogueSize;

constexpr CatalogueSize kSmall{50, 1000, 20};
constexpr CatalogueSize kLarge{200, 10000, 20};
constexpr int kRepetitions = 5;

/// The catalogue of the given size, made once per benchmark program and kept: the 10,000
/// programs take a while to write.
const Catalogue& catalogueOf(const CatalogueSize& size) {
    if (size.programs == kSmall.programs) {
        static const Catalogue small(vantrel::ProgramCommandStorageType::persistent, kSmall);
        return small;
    }
    static const Catalogue large(vantrel::ProgramCommandStorageType::persistent, kLarge);
    return large;
}

struct ProcessRun {
    bool ok = false;
    double seconds = 0;
    double peakRssMB = 0;
};

/// The process's peak resident memory so far in MB (its VmHWM), or 0 once it is gone.
double peakRssMBOf(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

/// Runs program in the current folder until it ends; its time and its own peak memory. The
/// peak is read from the running process (its high-water mark only grows) until it ends: the
/// figures the system gives after the end would count the memory of this process, which
/// the child shared until it started the program.
ProcessRun runOnce(const char* program) {
    ProcessRun run;
    char* argv[] = {const_cast<char*>(program), nullptr};
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return run;
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) break;
        if (ended < 0) return run;
        run.peakRssMB = std::max(run.peakRssMB, peakRssMBOf(pid));
        usleep(2000);
    }
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

void runProcess(benchmark::State& state, const char* program, const CatalogueSize& size) {
    const Catalogue& catalogue = catalogueOf(size);
    QDir::setCurrent(catalogue.folder());
    qputenv("VANTREL_EXIT_AFTER_FEED_FRAME", "1");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Once untimed, so that neither side pays for a cold disk.
    (void)runOnce(program);
    double peak = 0;
    for (auto _ : state) {
        const ProcessRun run = runOnce(program);
        if (!run.ok) {
            state.SkipWithError("the process did not end by itself");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakRssMB);
    }
    state.counters["peakRssMB"] = peak;
}

void StartupProcessFeed1000(benchmark::State& state) {
    runProcess(state, VANTREL_APP, kSmall);
}
void StartupProcessFeed1000_baseline(benchmark::State& state) {
    runProcess(state, VANTREL_BARE_WINDOW, kSmall);
}
void StartupProcessFeed10000(benchmark::State& state) {
    runProcess(state, VANTREL_APP, kLarge);
}
void StartupProcessFeed10000_baseline(benchmark::State& state) {
    runProcess(state, VANTREL_BARE_WINDOW, kLarge);
}

}  // namespace

// Each repetition is one new process; the ratio is taken between the medians.
#define VANTREL_STARTUP_BENCHMARK(name) \
    BENCHMARK(name)                     \
        ->Unit(benchmark::kMillisecond) \
        ->UseManualTime()               \
        ->Iterations(1)                 \
        ->Repetitions(kRepetitions)     \
        ->ReportAggregatesOnly(true)
VANTREL_STARTUP_BENCHMARK(StartupProcessFeed1000_baseline);
VANTREL_STARTUP_BENCHMARK(StartupProcessFeed1000);
VANTREL_STARTUP_BENCHMARK(StartupProcessFeed10000_baseline);
VANTREL_STARTUP_BENCHMARK(StartupProcessFeed10000);
