// The executors and the installation run against plain loops doing the same file-system and
// process work: a tree copy against `cp -r` (onto a new folder, and over an earlier copy, where
// every file is replaced whole), make-directory and execute commands through the whole run
// (including its fixed 100 ms start) against QDir::mkpath and QProcess loops.
#include <benchmark/benchmark.h>

#include <QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <exception>
#include <memory>
#include <stdexcept>

#include "features/installation/domain/command_executor/command_coordinator.h"
#include "features/installation/domain/command_executor/executors/command_executor_copy.h"
#include "features/installation/domain/command_executor/executors/command_executor_delete.h"
#include "features/installation/domain/command_executor/executors/command_executor_execute.h"
#include "features/installation/domain/command_executor/executors/command_executor_make_dir.h"
#include "features/installation/domain/command_executor/executors/command_executor_move.h"
#include "features/installation/domain/usecases/install_programs_usecase.h"

using namespace vantrel;

namespace {

/// A temporary folder with a source tree that is made once per benchmark program.
class SourceTree {
public:
    // Lays out `folders` folders named group<d>/sub, each with filesPerFolder files of fileSize
    // bytes of 'v'; a failed open or a short write throws.
    SourceTree(int folders, int filesPerFolder, qint64 fileSize) {
        if (!m_root.isValid()) throw std::runtime_error("no temporary folder");
        const QByteArray content(fileSize, 'v');
        for (int d = 0; d < folders; ++d) {
            const QString folder = source() + QStringLiteral("/group%1/sub").arg(d);
            QDir().mkpath(folder);
            for (int f = 0; f < filesPerFolder; ++f) {
                QFile file(folder + QStringLiteral("/file%1.dat").arg(f));
                if (!file.open(QIODevice::WriteOnly) || file.write(content) != fileSize) {
                    throw std::runtime_error("cannot write the source tree");
                }
            }
        }
    }
    [[nodiscard]] QString source() const { return m_root.filePath(QStringLiteral("source")); }
    // The destination sits beside the source and does not exist until a benchmark copies.
    [[nodiscard]] QString destination() const { return m_root.filePath(QStringLiteral("copy")); }
    // Removing the destination returns the tree to its first state, in which no copy folder
    // exists.
    void removeDestination() const { QDir(destination()).removeRecursively(); }

private:
    QTemporaryDir m_root;
};

const SourceTree& smallFiles() {
    // 100 folders of 100 files of 512 bytes each: 10,000 files, 5,120,000 bytes in all. It is
    // built on first use and shared by every benchmark that uses it, so each of them must leave
    // the destination removed.
    static const SourceTree tree(100, 100, 512);
    return tree;
}

const SourceTree& largeFiles() {
    // 4 files of 64 MiB each, 256 MiB in all.
    static const SourceTree tree(4, 1, 64LL * 1024 * 1024);
    return tree;
}

void copyWithExecutor(benchmark::State& state, const SourceTree& tree) {
    CommandExecutorCopy executor;
    // The command has no id or program and index -1, since only the executor's file work is timed;
    // the source and the destination are both given as directories.
    const CommandCopy command(QString(), QString(), -1, FileSystemEntity::directory(tree.source()),
                              FileSystemEntity::directory(tree.destination()));
    for (auto _ : state) {
        // The continuation reduces the result to success, and waitFor runs events until it is
        // ready.
        const auto result = QCoro::waitFor(executor.call(command).then(
            [](const InstallResult<CommandCopy>& r) { return r.isSuccess(); }));
        if (!result) state.SkipWithError("the copy failed");
        // The removal is paused out of the timing; it keeps the destination absent, so every
        // iteration copies onto a new folder.
        state.PauseTiming();
        tree.removeDestination();
        state.ResumeTiming();
    }
}

void copyWithCp(benchmark::State& state, const SourceTree& tree) {
    for (auto _ : state) {
        QProcess cp;
        // With the destination absent, cp -r creates it as the copy itself; had it existed, cp
        // would copy into a subfolder of it.
        cp.start(QStringLiteral("cp"), {QStringLiteral("-r"), tree.source(), tree.destination()});
        if (!cp.waitForFinished(-1) || cp.exitCode() != 0) state.SkipWithError("cp failed");
        state.PauseTiming();
        tree.removeDestination();
        state.ResumeTiming();
    }
}

/// Copies over a full earlier copy: every file is replaced (whole, through a temporary file).
void replaceWithExecutor(benchmark::State& state, const SourceTree& tree) {
    CommandExecutorCopy executor;
    const CommandCopy command(QString(), QString(), -1, FileSystemEntity::directory(tree.source()),
                              FileSystemEntity::directory(tree.destination()));
    const auto once = [&] {
        return QCoro::waitFor(executor.call(command).then(
            [](const InstallResult<CommandCopy>& r) { return r.isSuccess(); }));
    };
    // The first copy is made before timing, so every timed iteration replaces a full copy.
    if (!once()) state.SkipWithError("the first copy failed");
    for (auto _ : state) {
        if (!once()) state.SkipWithError("the copy failed");
    }
    // Removed at the end because the tree is shared: the next benchmark on it expects no
    // destination.
    tree.removeDestination();
}

void replaceWithCp(benchmark::State& state, const SourceTree& tree) {
    const auto once = [&] {
        QProcess cp;
        // -T: into the destination itself, as the executor copies, not into a subfolder.
        cp.start(QStringLiteral("cp"), {QStringLiteral("-rT"), tree.source(), tree.destination()});
        return cp.waitForFinished(-1) && cp.exitCode() == 0;
    };
    if (!once()) state.SkipWithError("the first cp failed");
    for (auto _ : state) {
        if (!once()) state.SkipWithError("cp failed");
    }
    // As with the executor, the destination is removed for the next benchmark on this shared tree.
    tree.removeDestination();
}

void TreeCopy10kSmall(benchmark::State& state) {
    copyWithExecutor(state, smallFiles());
}
void TreeCopy10kSmall_baseline(benchmark::State& state) {
    copyWithCp(state, smallFiles());
}
void TreeCopy10kSmallOverExisting(benchmark::State& state) {
    replaceWithExecutor(state, smallFiles());
}
void TreeCopy10kSmallOverExisting_baseline(benchmark::State& state) {
    replaceWithCp(state, smallFiles());
}
void TreeCopyLarge(benchmark::State& state) {
    copyWithExecutor(state, largeFiles());
}
void TreeCopyLarge_baseline(benchmark::State& state) {
    copyWithCp(state, largeFiles());
}

// The move executor gets the same copy and delete executor instances that the coordinator is
// given.
CommandCoordinator realCoordinator() {
    auto copy = std::make_shared<CommandExecutorCopy>();
    auto remove = std::make_shared<CommandExecutorDelete>();
    return CommandCoordinator::defaultExecutors(
        copy, remove, std::make_shared<CommandExecutorExecute>(),
        std::make_shared<CommandExecutorMakeDir>(),
        std::make_shared<CommandExecutorMove>(copy, remove));
}

/// One category with one program holding the commands.
FeedTree treeOf(const QList<BaseCommand>& commands) {
    // Program "p" in category "c" with persistent storage.
    auto program = std::make_shared<InteractableProgram>(Program(
        "p", "c", "Bench", std::nullopt, false, false, ProgramCommandStorageType::persistent));
    for (const BaseCommand& command : commands) {
        program->commands.append(std::make_shared<InteractableCommand>(command));
    }
    auto category = std::make_shared<InteractableCategory>(Category("c", "Bench"));
    category->programs.append(program);
    return {category};
}

/// Runs the tree through a run with the real 100 ms start; false when it ended in error.
bool runToEnd(const FeedTree& tree) {
    // Each call makes a fresh run with a fresh coordinator.
    InstallProgramsUsecase run(realCoordinator());
    QEventLoop loop;
    bool failed = false;
    // Completion quits the loop, and an error only sets the flag. The subscription is held until
    // the loop returns.
    Subscription subscription = run.call(tree).listen(
        [](const FeedTree&) {}, [&](const std::exception_ptr&) { failed = true; },
        [&] { loop.quit(); });
    // Blocks here, processing events, until the run's stream completes.
    loop.exec();
    return !failed;
}

constexpr int kFolders = 1000;

void MakeDir1000Run(benchmark::State& state) {
    QTemporaryDir root;
    QList<BaseCommand> commands;
    for (int i = 0; i < kFolders; ++i) {
        // Each path adds two new levels, made/d<i>/sub, so 1,000 commands create 2,000 folders.
        commands.append(CommandMakeDir(
            QString(), "p", i,
            FileSystemEntity::directory(root.filePath(QStringLiteral("made/d%1/sub").arg(i)))));
    }
    for (auto _ : state) {
        if (!runToEnd(treeOf(commands))) state.SkipWithError("the run failed");
        state.PauseTiming();
        // Removed out of the timing, so each run creates every folder again.
        QDir(root.filePath("made")).removeRecursively();
        state.ResumeTiming();
    }
}

void MakeDir1000Run_baseline(benchmark::State& state) {
    QTemporaryDir root;
    for (auto _ : state) {
        for (int i = 0; i < kFolders; ++i) {
            // The same 1,000 paths, each made together with its missing parent, directly on this
            // thread.
            if (!QDir().mkpath(root.filePath(QStringLiteral("made/d%1/sub").arg(i)))) {
                state.SkipWithError("mkpath failed");
            }
        }
        state.PauseTiming();
        QDir(root.filePath("made")).removeRecursively();
        state.ResumeTiming();
    }
}

constexpr int kProcesses = 200;
// /bin/true does nothing and exits with code 0, so what is measured is starting a process and
// waiting for it.
const char* const kNoOp = "/bin/true";

void Exec200Run(benchmark::State& state) {
    QList<BaseCommand> commands;
    for (int i = 0; i < kProcesses; ++i) {
        // Each command expects exit code 0 and takes no arguments, 200 commands per run.
        commands.append(
            CommandExecute(QString(), "p", i, FileSystemEntity::file(kNoOp), 0, QStringList()));
    }
    for (auto _ : state) {
        if (!runToEnd(treeOf(commands))) state.SkipWithError("the run failed");
    }
}

void Exec200Run_baseline(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < kProcesses; ++i) {
            QProcess process;
            // Each process is started and waited for in turn, 200 per iteration.
            process.start(QString::fromLatin1(kNoOp), QStringList());
            if (!process.waitForFinished(-1) || process.exitCode() != 0) {
                state.SkipWithError("the process failed");
            }
        }
    }
}

}  // namespace

// Several seconds each: a copy of thousands of files varies with the disk's write-back.
BENCHMARK(TreeCopy10kSmall)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4);
BENCHMARK(TreeCopy10kSmall_baseline)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4);
BENCHMARK(TreeCopy10kSmallOverExisting)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4);
BENCHMARK(TreeCopy10kSmallOverExisting_baseline)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(4);
BENCHMARK(TreeCopyLarge)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(TreeCopyLarge_baseline)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
// The make-directory and execute pairs run for at least two seconds each, so each run's fixed
// start is averaged over several runs.
BENCHMARK(MakeDir1000Run)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(MakeDir1000Run_baseline)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(Exec200Run)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(Exec200Run_baseline)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
