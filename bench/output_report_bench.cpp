// What every run now keeps and writes: a program printing 60 MB run through the execute
// executor (which keeps its last 64 KiB) against the same QProcess spawn that reads and
// discards; and the report of a run of 1,000 programs of 20 commands each against that run.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>

#include "core/async/blocking_wait.h"
#include "features/installation/domain/command_executor/command_coordinator.h"
#include "features/installation/domain/command_executor/executors/command_executor_copy.h"
#include "features/installation/domain/command_executor/executors/command_executor_delete.h"
#include "features/installation/domain/command_executor/executors/command_executor_execute.h"
#include "features/installation/domain/command_executor/executors/command_executor_make_dir.h"
#include "features/installation/domain/command_executor/executors/command_executor_move.h"
#include "features/installation/domain/report/run_report_writer.h"
#include "features/installation/domain/usecases/install_programs_usecase.h"

using namespace vantrel;

namespace {

// ---- 60 MB of output ----------------------------------------------------------------------

/// A script that writes 60 MB of text lines on standard output and some on standard error.
class TalkativeScript {
public:
    // Throws if the temporary folder or the script cannot be made, so the first call to
    // talkative() fails at once instead of timing a program that does not exist.
    TalkativeScript() {
        if (!m_root.isValid()) throw std::runtime_error("no temporary folder");
        QFile file(path());
        if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the script");
        // The script pipes yes through head, so the byte count given to head, not a loop in the
        // shell, bounds standard output; one more line then goes to standard error, so both
        // channels carry data.
        file.write(
            "#!/bin/sh\n"
            "yes 'installing component 0123456789 of the bench package' | "
            "head -c 62914560\n"
            "echo 'done' >&2\n");
        file.close();
        // Owner execute permission lets the executor and QProcess start the path directly as a
        // program; both benchmarks depend on it.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
    }
    // The script lives inside m_root, so it is removed when the TalkativeScript is destroyed.
    [[nodiscard]] QString path() const { return m_root.filePath(QStringLiteral("talk.sh")); }

private:
    QTemporaryDir m_root;
};

// The function-local static writes the script once, on first call, and both output benchmarks and
// all their iterations share it.
const TalkativeScript& talkative() {
    static const TalkativeScript script;
    return script;
}

void ExecOutput60MB(benchmark::State& state) {
    // The executor and the command are made once, outside the loop, so only the call and its
    // handling of the output are timed.
    CommandExecutorExecute executor;
    const CommandExecute command(QString(), "p", 0, FileSystemEntity::file(talkative().path()), 0,
                                 {});
    for (auto _ : state) {
        // blockingWait turns the executor's asynchronous result into a value here; a failed result
        // marks the benchmark as skipped with an error.
        const auto result = blockingWait(executor.call(command));
        if (!result.isSuccess()) state.SkipWithError("the program failed");
    }
}

void ExecOutput60MB_baseline(benchmark::State& state) {
    // One 64 KiB scratch buffer is reused for every read and never inspected, so the baseline pays
    // only for draining the pipe, the same amount the executor keeps.
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (auto _ : state) {
        QProcess process;
        // Merged channels send the script's standard-error line into the same stream, so the one
        // readyRead handler drains both channels.
        process.setProcessChannelMode(QProcess::MergedChannels);
        // Standard input is the null device, so the child never waits on input.
        process.setStandardInputFile(QProcess::nullDevice());
        QEventLoop loop;
        QObject::connect(&process, &QProcess::readyRead, [&] {
            // Reads until nothing is left and discards the data; a single read per signal could
            // leave output piling up in QProcess's own buffer.
            while (process.read(buffer.data(), buffer.size()) > 0) {
            }
        });
        // finished quits the local loop, so loop.exec() returns only after the child has exited.
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        process.start(talkative().path(), QStringList());
        loop.exec();
        if (process.exitCode() != 0) state.SkipWithError("the program failed");
    }
}

// ---- the report of 20,000 commands ------------------------------------------------------

constexpr int kPrograms = 1000;
constexpr int kCommandsPerProgram = 20;

// Builds a coordinator with the real executors; the move executor is given the same copy and
// delete instances as the coordinator.
CommandCoordinator realCoordinator() {
    auto copy = std::make_shared<CommandExecutorCopy>();
    auto remove = std::make_shared<CommandExecutorDelete>();
    return CommandCoordinator::defaultExecutors(
        copy, remove, std::make_shared<CommandExecutorExecute>(),
        std::make_shared<CommandExecutorMakeDir>(),
        std::make_shared<CommandExecutorMove>(copy, remove));
}

/// 1,000 programs in 10 categories, each of 20 make-directory commands below `root`.
FeedTree bigTree(const QString& root) {
    // 10 categories of kPrograms / 10 programs make 1,000 programs; at 20 commands each, that
    // gives the 20,000 commands.
    FeedTree tree;
    for (int c = 0; c < 10; ++c) {
        auto category = std::make_shared<InteractableCategory>(
            Category(QStringLiteral("c%1").arg(c), QStringLiteral("Category %1").arg(c)));
        for (int p = 0; p < kPrograms / 10; ++p) {
            // The category number is part of the id, so ids such as "p3-42" are unique across the
            // whole tree.
            const QString id = QStringLiteral("p%1-%2").arg(c).arg(p);
            auto program = std::make_shared<InteractableProgram>(
                Program(id, category->category.id(), QStringLiteral("Program <%1>").arg(id),
                        std::nullopt, false, false, ProgramCommandStorageType::persistent));
            QList<BaseCommand> commands;
            for (int i = 0; i < kCommandsPerProgram; ++i) {
                // Each command targets root/id/i, so every one of the 20,000 folders has its own
                // path below root.
                commands.append(CommandMakeDir(
                    QString(), id, i,
                    FileSystemEntity::directory(root + QStringLiteral("/%1/%2").arg(id).arg(i))));
            }
            program->commands = makeCommandNodes(commands);
            category->programs.append(program);
        }
        tree.append(category);
    }
    return tree;
}

bool runToEnd(const FeedTree& tree) {
    // A new coordinator and use case are made on every call, so no executor state carries over
    // from one run to the next.
    InstallProgramsUsecase run(realCoordinator(), std::chrono::milliseconds(0));
    QEventLoop loop;
    bool failed = false;
    // Snapshots are ignored and an error only records the failure; the third callback, which quits
    // the loop, is what lets loop.exec() return.
    Subscription subscription = run.call(tree).listen(
        [](const FeedTree&) {}, [&](const std::exception_ptr&) { failed = true; },
        [&] { loop.quit(); });
    loop.exec();
    return !failed;
}

/// The run whose report is written: 20,000 commands.
void Report20kCommands_baseline(benchmark::State& state) {
    // The root is made once; the folders the runs create below it are cleared at the start of each
    // iteration instead.
    QTemporaryDir root;
    for (auto _ : state) {
        state.PauseTiming();
        // Removing the last iteration's folders while timing is paused means each run creates all
        // its folders again instead of finding them already there.
        QDir(root.filePath("made")).removeRecursively();
        // A fresh tree is built for each iteration, so the nodes of the previous run are never
        // reused.
        const FeedTree tree = bigTree(root.filePath("made"));
        state.ResumeTiming();
        if (!runToEnd(tree)) state.SkipWithError("the run failed");
    }
}

/// The finished tree of that run, each command with a line of output.
const FeedTree& finishedBigTree() {
    // The immediately invoked lambda runs once, on first use; the static QTemporaryDir inside it
    // keeps the created folders for the life of the process.
    static const FeedTree tree = [] {
        static QTemporaryDir root;
        FeedTree made = bigTree(root.filePath("made"));
        if (!runToEnd(made)) throw std::runtime_error("the run failed");
        for (const InteractableCategoryPtr& category : made) {
            for (const InteractableProgramPtr& program : category->programs) {
                for (const InteractableCommandPtr& command : program->commands) {
                    // The nodes are shared pointers, so this writes into the tree itself; for
                    // example, command 5 of p0-0 gets "Folder created: <root>/made/p0-0/5 &
                    // <done>" and a newline.
                    command->output =
                        QStringLiteral("Folder created: %1 & <done>\n")
                            .arg(command->command.as<CommandMakeDir>()->targetDirectory().path());
                }
            }
        }
        return made;
    }();
    return tree;
}

/// The two documents alone, without writing them.
void ReportDocuments20kCommands(benchmark::State& state) {
    // The start and end times are set once, a 60-second span apart, so every iteration builds
    // documents from identical input.
    RunReport report = RunReport::here();
    report.startedAt = QDateTime::currentDateTimeUtc();
    report.endedAt = report.startedAt.addSecs(60);
    report.tree = finishedBigTree();
    for (auto _ : state) {
        // DoNotOptimize keeps each document from being discarded; both documents are built in
        // every iteration and neither is written to disk.
        benchmark::DoNotOptimize(runReportJson(report, RunReportTexts::plain()));
        benchmark::DoNotOptimize(runReportHtml(report, RunReportTexts::plain()));
    }
}

/// The report of that run, each command with a line of output, written as JSON and HTML.
void Report20kCommands(benchmark::State& state) {
    // The run and the output lines are prepared before the loop, so this setup is not timed.
    QTemporaryDir root;
    const FeedTree tree = bigTree(root.filePath("made"));
    if (!runToEnd(tree)) state.SkipWithError("the run failed");
    for (const InteractableCategoryPtr& category : tree) {
        for (const InteractableProgramPtr& program : category->programs) {
            for (const InteractableCommandPtr& command : program->commands) {
                // The same output text as in finishedBigTree, so both report benchmarks measure
                // the same content.
                command->output =
                    QStringLiteral("Folder created: %1 & <done>\n")
                        .arg(command->command.as<CommandMakeDir>()->targetDirectory().path());
            }
        }
    }
    RunReport report = RunReport::here();
    report.startedAt = QDateTime::currentDateTimeUtc();
    report.endedAt = report.startedAt.addSecs(60);
    report.tree = tree;
    // Named by the run's start, as after every run: a new pair of files each time, removed
    // between iterations so that no iteration replaces the last one's.
    const WriteRunReportUsecase writer(root.filePath("reports"), QString(),
                                       RunReportTexts::plain());
    for (auto _ : state) {
        // Only this call is timed; the check and the removal of both files happen with timing
        // paused.
        const RunReportFiles files = writer.call(report);
        state.PauseTiming();
        if (!files.written()) state.SkipWithError("the report was not written");
        QFile::remove(files.jsonPath);
        QFile::remove(files.htmlPath);
        state.ResumeTiming();
    }
}

}  // namespace

// MinTime repeats each benchmark until at least the given number of seconds (3, or 2 for the
// documents alone) has passed, so a single slow run does not decide the figure.
BENCHMARK(ExecOutput60MB)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(ExecOutput60MB_baseline)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(ReportDocuments20kCommands)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(Report20kCommands)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(Report20kCommands_baseline)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
