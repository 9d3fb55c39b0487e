// vantrel-cli install --all over 1,000 and 10,000 programs of 20 make-directory commands each
// (the run report written, as by default), against a process that makes the same 20,000 or
// 200,000 folders in a plain loop; both are whole processes started the same way.
// CliInstall20k includes the run's fixed 100 ms start; CliInstall20kNoStart counts the very
// same runs without it (it replays their times, so nothing runs twice: each run leaves its
// folders, whose removal is slow). The same for CliInstall200k.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/async/blocking_wait.h"
#include "core/data/data_sources/category_local_data_source.h"
#include "core/data/data_sources/command_local_persistent_data_source.h"
#include "core/data/data_sources/program_local_data_source.h"
#include "core/data/database/main_database.h"
#include "core/data/database/native_database.h"

using namespace vantrel;

namespace {

constexpr int kCategories = 10;
constexpr int kCommands = 20;
constexpr double kRunStartSeconds = 0.1;
constexpr int kIterations = 3;
constexpr int kIterations200k = 2;

/// A working folder with the catalogue, written once per benchmark program.
class Catalogue {
public:
    explicit Catalogue(int programCount) : m_programs(programCount) {
        if (!m_root.isValid()) throw std::runtime_error("no temporary folder");
        auto native = std::make_shared<NativeDatabase>(
            QDir::toNativeSeparators(m_root.filePath(QStringLiteral("data/vantrel_db.sqlite"))));
        auto database = std::make_shared<MainDatabase>(native);
        CategoryLocalDataSource categories(database);
        ProgramLocalDataSource programs(database);
        CommandLocalPersistentDataSource commands(database);
        for (int c = 0; c < kCategories; ++c) {
            blockingWait(categories.createCategory(
                Category(QStringLiteral("c%1").arg(c), QStringLiteral("Category %1").arg(c))));
        }
        database->beginTransaction();
        for (int p = 0; p < programCount; ++p) {
            const QString id = QStringLiteral("p%1").arg(p);
            blockingWait(programs.insert(Program(
                id, QStringLiteral("c%1").arg(p % kCategories), QStringLiteral("Program %1").arg(p),
                std::nullopt, false, false, ProgramCommandStorageType::persistent)));
            QList<BaseCommand> list;
            for (int i = 0; i < kCommands; ++i) {
                list.append(CommandMakeDir(
                    QString(), id, i,
                    FileSystemEntity::directory(QStringLiteral("install/p%1/d%2").arg(p).arg(i))));
            }
            blockingWait(commands.replaceCommandsOfProgram(id, list));
        }
        database->commitTransaction();
    }
    [[nodiscard]] QString folder() const { return m_root.path(); }
    [[nodiscard]] int programs() const { return m_programs; }
    /// Moves the folders a run made out of the way at once; they are removed with the
    /// temporary folder when the benchmark program ends (removing 200,000 folders is slow).
    void clean() const {
        QDir root(m_root.path());
        root.rename(QStringLiteral("install"), QStringLiteral("made-%1").arg(m_cleaned++));
    }

private:
    QTemporaryDir m_root;
    int m_programs;
    mutable int m_cleaned = 0;
};

/// The catalogue of the benchmark under way.
const Catalogue* g_catalogue = nullptr;

const Catalogue& catalogue() {
    return *g_catalogue;
}

const Catalogue& catalogueOf(int programs) {
    if (programs == 1000) {
        static const Catalogue small(1000);
        return small;
    }
    static const Catalogue large(10000);
    return large;
}

/// Runs the program to its end in the catalogue's folder, its output discarded; the seconds
/// it took.
double runProcess(benchmark::State& state, const QString& program, const QStringList& args) {
    QProcess process;
    process.setWorkingDirectory(catalogue().folder());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        state.SkipWithError("the process failed");
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

double installAll(benchmark::State& state) {
    return runProcess(state, QStringLiteral(VANTREL_CLI_PATH),
                      {QStringLiteral("install"), QStringLiteral("--all")});
}

double plainLoop(benchmark::State& state) {
    return runProcess(state, QStringLiteral(VANTREL_MKDIR_LOOP_PATH),
                      {QString::number(catalogue().programs()), QString::number(kCommands)});
}

/// The seconds of each measured run, kept for the replay without the fixed start.
std::vector<double> g_installTimes;
std::vector<double> g_loopTimes;

void measure(benchmark::State& state, int programs, double (*run)(benchmark::State&),
             std::vector<double>& times) {
    g_catalogue = &catalogueOf(programs);
    times.clear();
    for (auto _ : state) {
        const double seconds = run(state);
        times.push_back(seconds);
        state.SetIterationTime(seconds);
        state.PauseTiming();
        catalogue().clean();
        state.ResumeTiming();
    }
}

void replay(benchmark::State& state, const std::vector<double>& times, double subtract) {
    size_t i = 0;
    for (auto _ : state) {
        if (i >= times.size()) {
            state.SkipWithError("nothing to replay");
            break;
        }
        state.SetIterationTime(times[i++] - subtract);
    }
}

void CliInstall20k(benchmark::State& state) {
    measure(state, 1000, installAll, g_installTimes);
}
void CliInstall20k_baseline(benchmark::State& state) {
    measure(state, 1000, plainLoop, g_loopTimes);
}
void CliInstall20kNoStart(benchmark::State& state) {
    replay(state, g_installTimes, kRunStartSeconds);
}
void CliInstall20kNoStart_baseline(benchmark::State& state) {
    replay(state, g_loopTimes, 0);
}
void CliInstall200k(benchmark::State& state) {
    measure(state, 10000, installAll, g_installTimes);
}
void CliInstall200k_baseline(benchmark::State& state) {
    measure(state, 10000, plainLoop, g_loopTimes);
}
void CliInstall200kNoStart(benchmark::State& state) {
    replay(state, g_installTimes, kRunStartSeconds);
}
void CliInstall200kNoStart_baseline(benchmark::State& state) {
    replay(state, g_loopTimes, 0);
}

}  // namespace

// Manual time, and a fixed number of runs: the removal of the folders between runs is slow
// and not counted. Each replay follows the pair it replays.
#define VANTREL_CLI_BENCHMARK(name, runs) \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(runs)
VANTREL_CLI_BENCHMARK(CliInstall20k, kIterations);
VANTREL_CLI_BENCHMARK(CliInstall20k_baseline, kIterations);
VANTREL_CLI_BENCHMARK(CliInstall20kNoStart, kIterations);
VANTREL_CLI_BENCHMARK(CliInstall20kNoStart_baseline, kIterations);
VANTREL_CLI_BENCHMARK(CliInstall200k, kIterations200k);
VANTREL_CLI_BENCHMARK(CliInstall200k_baseline, kIterations200k);
VANTREL_CLI_BENCHMARK(CliInstall200kNoStart, kIterations200k);
VANTREL_CLI_BENCHMARK(CliInstall200kNoStart_baseline, kIterations200k);
