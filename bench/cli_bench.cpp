// vantrel-cli install --all over 1,000 programs of 20 make-directory commands each, against a
// process that makes the same 20,000 folders in a plain loop; both are whole processes started
// the same way. CliInstall20k includes the run's fixed 100 ms start; CliInstall20kNoStart
// counts the very same runs without it (it replays their times, so nothing runs twice: each
// run leaves 20,000 folders whose removal is slow).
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
constexpr int kPrograms = 1000;
constexpr int kCommands = 20;
constexpr double kRunStartSeconds = 0.1;
constexpr int kIterations = 3;

/// A working folder with the catalogue, written once per benchmark program.
class Catalogue {
public:
    Catalogue() {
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
        for (int p = 0; p < kPrograms; ++p) {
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
    }
    [[nodiscard]] QString folder() const { return m_root.path(); }
    void clean() const { QDir(m_root.filePath(QStringLiteral("install"))).removeRecursively(); }

private:
    QTemporaryDir m_root;
};

const Catalogue& catalogue() {
    static const Catalogue instance;
    return instance;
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
                      {QString::number(kPrograms), QString::number(kCommands)});
}

/// The seconds of each measured run, kept for the replay without the fixed start.
std::vector<double> g_installTimes;
std::vector<double> g_loopTimes;

void measure(benchmark::State& state, double (*run)(benchmark::State&),
             std::vector<double>& times) {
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
    measure(state, installAll, g_installTimes);
}
void CliInstall20k_baseline(benchmark::State& state) {
    measure(state, plainLoop, g_loopTimes);
}
void CliInstall20kNoStart(benchmark::State& state) {
    replay(state, g_installTimes, kRunStartSeconds);
}
void CliInstall20kNoStart_baseline(benchmark::State& state) {
    replay(state, g_loopTimes, 0);
}

}  // namespace

// Manual time, and a fixed number of runs: the removal of the folders between runs is slow
// and not counted.
BENCHMARK(CliInstall20k)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kIterations);
BENCHMARK(CliInstall20k_baseline)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kIterations);
BENCHMARK(CliInstall20kNoStart)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kIterations);
BENCHMARK(CliInstall20kNoStart_baseline)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kIterations);
