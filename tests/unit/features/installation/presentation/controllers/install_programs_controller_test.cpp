/*
 * Runs InstallProgramsController against a real catalogue database. Each test stores programs and
 * their commands through the local data sources, builds a controller from the real use cases and
 * executors, and then starts it. The copy executor is swapped for one that faults on
 * "missing-folder". Every change notification is captured as a Seen record, so the countdown, the
 * finished flag and the status can be compared exactly. Short step and tick delays keep most runs
 * fast, and the last test uses the default delays. Failures while building the tree, parsing a
 * script or running a command must appear as error text, while the countdown still runs to its
 * end.
 */
#include "features/installation/presentation/controllers/install_programs_controller.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>

#include "core/async/blocking_wait.h"
#include "core/data/data_sources/category_local_data_source.h"
#include "core/data/data_sources/command_local_persistent_data_source.h"
#include "core/data/data_sources/program_local_data_source.h"
#include "core/data/data_sources/script_file_local_data_source.h"
#include "core/providers/global_providers.h"
#include "features/installation/domain/command_executor/executors/command_executor_copy.h"
#include "features/installation/domain/command_executor/executors/command_executor_delete.h"
#include "features/installation/domain/command_executor/executors/command_executor_execute.h"
#include "features/installation/domain/command_executor/executors/command_executor_make_dir.h"
#include "features/installation/domain/command_executor/executors/command_executor_move.h"
#include "support/faulting_copy_executor.h"
#include "support/install_run_helpers.h"
#include "support/install_test_files.h"
#include "support/vantrel_parser_fixture.h"
#include "unit/core/data/catalogue_test_support.h"

using namespace vantrel;
using namespace std::chrono_literals;
using vantrel::testing::describe;
using vantrel::testing::waitUntil;

namespace {

// Uses an empty id and position 0. addProgram renumbers the positions before storing.
CommandMakeDir makeDirCommand(const QString& programId, const QString& path) {
    return CommandMakeDir(QString(), programId, 0, FileSystemEntity::directory(path));
}

/// A program store whose queries fail, as a damaged database would.
class FailingProgramDataSource : public ProgramDataSource {
public:
    // Every query fails with the same runtime_error, and its message is the exact error text the
    // controller is expected to show.
    Stream<QList<Program>> getProgramListStream() override {
        return Stream<QList<Program>>::error(std::make_exception_ptr(failure()));
    }
    QCoro::Task<QList<Program>> fromIdList(QStringList) override {
        // The co_return turns the body into a coroutine, so the throw is stored in the returned
        // task and only surfaces when the task is awaited.
        throw failure();
        co_return {};
    }
    QCoro::Task<std::optional<Program>> fetchSingle(QString) override {
        throw failure();
        co_return std::nullopt;
    }
    QCoro::Task<> insert(Program) override {
        throw failure();
        co_return;
    }
    QCoro::Task<> deleteById(QString) override {
        throw failure();
        co_return;
    }

private:
    static std::runtime_error failure() { return std::runtime_error("no such table: programs"); }
};

/// What the controller showed at one notification.
struct Seen {
    // Stays empty until the countdown has started.
    std::optional<int> secondsBeforeEnd;
    bool finished = false;
    InstallStatus status = InstallStatus::ongoing;

    // The defaulted comparison lets EXPECT_EQ compare whole vectors of Seen, field by field.
    bool operator==(const Seen&) const = default;
};

class InstallProgramsControllerTest : public vantrel::test::CatalogueTest {
protected:
    // All four data sources share the test database, so the controller's use cases see what
    // addProgram wrote.
    void SetUp() override {
        CatalogueTest::SetUp();
        categories = std::make_shared<CategoryLocalDataSource>(database());
        programs = std::make_shared<ProgramLocalDataSource>(database());
        commands = std::make_shared<CommandLocalPersistentDataSource>(database());
        scriptFiles = std::make_shared<ScriptFileLocalDataSource>(database());
    }

    /// Stores a program (and its category when new) with the commands in this order.
    void addProgram(const QString& id, const QString& categoryId, QList<BaseCommand> list) {
        // The category is created only the first time it is used; later programs in the same
        // category reuse it.
        if (!blockingWait(categories->checkExistenceById(categoryId))) {
            blockingWait(categories->createCategory(Category(categoryId, categoryId)));
        }
        blockingWait(programs->insert(vantrel::test::program(id, categoryId, id)));
        // Each command is remade with its index in the list, so the stored order is the list order
        // whatever positions the caller gave.
        for (qsizetype i = 0; i < list.size(); ++i) list[i] = list[i].copyCommandWith(QString(), i);
        blockingWait(commands->replaceCommandsOfProgram(id, list));
    }

    // An empty programStore falls back to the real program source. step goes to the run use case
    // and tick goes to the controller.
    std::shared_ptr<InstallProgramsController> makeController(
        QStringList ids, std::shared_ptr<ProgramDataSource> programStore = {},
        std::chrono::milliseconds step = 5ms, std::chrono::milliseconds tick = 10ms) {
        // The parser is built for the root derived from the current working directory, so script
        // paths resolve relative to the test's files.
        const QString root = rootDirectoryPathOf(QDir::currentPath());
        auto getCommands = std::make_shared<GetProgramCommandsUsecase>(
            commands,
            std::make_shared<ParseScriptFileUsecase>(
                std::make_shared<const VantrelParser>(vantrel::test::makeParser(root, "editing"))),
            scriptFiles);
        auto feed = std::make_shared<GetInstallableFeedUsecase>(
            categories, programStore ? programStore : programs, getCommands);
        // A copy into "missing-folder" is a fault that ends the run.
        auto copy = std::make_shared<vantrel::testing::FaultingCopyExecutor>();
        auto remove = std::make_shared<CommandExecutorDelete>();
        // The move executor is built from the same copy and delete executors, so a move copying
        // into "missing-folder" faults in the same way.
        auto coordinator = CommandCoordinator::defaultExecutors(
            copy, remove, std::make_shared<CommandExecutorExecute>(),
            std::make_shared<CommandExecutorMakeDir>(),
            std::make_shared<CommandExecutorMove>(copy, remove));
        auto run = std::make_shared<InstallProgramsUsecase>(coordinator, step);
        auto controller =
            std::make_shared<InstallProgramsController>(feed, run, std::move(ids), tick);
        // Records one Seen on every change signal. The raw pointer is captured instead of the
        // shared_ptr, so the connection does not keep the controller alive.
        QObject::connect(controller.get(), &ChangeNotifier::changed, [this, c = controller.get()] {
            seen.push_back({c->secondsBeforeEnd(), c->isInstallationFinished(), c->status()});
        });
        return controller;
    }

    /// Starts the run and waits until the controller reports it finished.
    void runToFinish(InstallProgramsController& controller) {
        auto started = controller.startInstallation();
        // Fails the test if the controller never reports finished within waitUntil's limit.
        ASSERT_TRUE(waitUntil([&] { return controller.isInstallationFinished(); }));
    }

    /// The countdown as the notifications showed it, from its first value on.
    [[nodiscard]] std::vector<Seen> countdown() const {
        // Drops the notifications made before the countdown begins, such as status changes during
        // the run, so only the countdown sequence is compared.
        std::vector<Seen> out;
        for (const Seen& s : seen) {
            if (s.secondsBeforeEnd) out.push_back(s);
        }
        return out;
    }

    std::shared_ptr<CategoryLocalDataSource> categories;
    std::shared_ptr<ProgramLocalDataSource> programs;
    std::shared_ptr<CommandLocalPersistentDataSource> commands;
    std::shared_ptr<ScriptFileLocalDataSource> scriptFiles;
    std::vector<Seen> seen;
};

// The countdown goes from 4 down to 0, and then 0 is repeated with finished set. That makes six
// notifications, each with the default ongoing status.
const std::vector<Seen> kFullCountdown = {
    {4, false}, {3, false}, {2, false}, {1, false}, {0, false}, {0, true},
};

TEST_F(InstallProgramsControllerTest, installsTheSelectedProgramsThenCountsDownToFinished) {
    addProgram("p1", "tools",
               {makeDirCommand("p1", "install/one"), makeDirCommand("p1", "install/one/deeper")});
    // p2 shares the category but is not selected, so its folder must never appear.
    addProgram("p2", "tools", {makeDirCommand("p2", "install/not-selected")});
    auto controller = makeController({"p1"});
    // No countdown value exists before the run starts.
    EXPECT_FALSE(controller->secondsBeforeEnd().has_value());

    runToFinish(*controller);

    EXPECT_TRUE(QFileInfo("install/one/deeper").isDir());
    EXPECT_FALSE(QFileInfo::exists("install/not-selected"));
    EXPECT_EQ(countdown(), kFullCountdown);
    EXPECT_FALSE(controller->endedWithError());
    // A listener that comes after the end still sees the last snapshot, then the end.
    const auto record = vantrel::testing::recordRun(controller->installStream());
    EXPECT_EQ(record.snapshots, QStringList{"tools:executed{p1:executed[install/one:executed "
                                            "install/one/deeper:executed]}"});
    EXPECT_TRUE(record.done);
}

TEST_F(InstallProgramsControllerTest, everyListenerSharesTheSameRun) {
    addProgram("p1", "tools", {makeDirCommand("p1", "a"), makeDirCommand("p1", "b")});
    auto controller = makeController({"p1"});

    // Both listeners subscribe after the first notification, while the run is under way. Each must
    // receive the same snapshots, which shows they share one run rather than each starting
    // another.
    auto started = controller->startInstallation();
    ASSERT_TRUE(waitUntil([&] { return !seen.empty(); }));
    QStringList first;
    QStringList second;
    Subscription one = controller->installStream().listen(
        [&](const FeedTree& tree) { first.append(describe(tree)); });
    Subscription two = controller->installStream().listen(
        [&](const FeedTree& tree) { second.append(describe(tree)); });
    ASSERT_TRUE(waitUntil([&] { return controller->isInstallationFinished(); }));

    EXPECT_EQ(first.size(), 4);
    EXPECT_EQ(first, second);
}

TEST_F(InstallProgramsControllerTest, pauseResumeAndAbortSetTheRunStatusAndNotify) {
    // No run is started here. Each control call changes the status and notifies exactly once, and
    // the countdown never begins.
    auto controller = makeController({});

    controller->pauseInstallation();
    controller->abortInstallation();
    // Resuming after an abort sets the status back to ongoing: the status simply reflects the last
    // call made.
    controller->resumeInstallation();
    controller->pauseInstallation();

    EXPECT_EQ(seen, (std::vector<Seen>{{std::nullopt, false, InstallStatus::paused},
                                       {std::nullopt, false, InstallStatus::aborted},
                                       {std::nullopt, false, InstallStatus::ongoing},
                                       {std::nullopt, false, InstallStatus::paused}}));
}

TEST_F(InstallProgramsControllerTest, anAbortedRunStillCountsDown) {
    addProgram("p1", "first", {makeDirCommand("p1", "a1"), makeDirCommand("p1", "a2")});
    addProgram("p2", "second", {makeDirCommand("p2", "b1")});
    auto controller = makeController({"p1", "p2"});

    auto started = controller->startInstallation();
    // The abort comes straight after the start, so neither program's first folder is made. The
    // countdown still finishes, and the final status stays aborted.
    controller->abortInstallation();
    ASSERT_TRUE(waitUntil([&] { return controller->isInstallationFinished(); }));

    EXPECT_FALSE(QFileInfo::exists("a1"));
    EXPECT_FALSE(QFileInfo::exists("b1"));
    EXPECT_EQ(countdown().back(), (Seen{0, true, InstallStatus::aborted}));
}

TEST_F(InstallProgramsControllerTest, anErrorInTheRunIsExposedAndTheLastSnapshotStays) {
    vantrel::testing::writeFile("x.txt", "x");
    // After renumbering, the positions are made 0, copy 1, never 2. The faulting copy ends the
    // run, so "made" exists and "never" does not.
    addProgram("p1", "tools",
               {makeDirCommand("p1", "made"),
                CommandCopy(QString(), "p1", 1, FileSystemEntity::file("x.txt"),
                            FileSystemEntity::file("missing-folder/x.txt")),
                makeDirCommand("p1", "never")});
    auto controller = makeController({"p1"});

    runToFinish(*controller);

    EXPECT_TRUE(controller->endedWithError());
    EXPECT_TRUE(controller->errorText().contains("missing-folder"))
        << controller->errorText().toStdString();
    EXPECT_EQ(countdown(), kFullCountdown);
    EXPECT_TRUE(QFileInfo::exists("made"));
    EXPECT_FALSE(QFileInfo::exists("never"));
    const auto record = vantrel::testing::recordRun(controller->installStream());
    ASSERT_EQ(record.snapshots.size(), 1);
    // The program and its category stay executing in the last snapshot, because the fault stopped
    // the run partway through.
    EXPECT_EQ(record.snapshots.first().toStdString(),
              "tools:executing{p1:executing[made:executed copy:failed never:idle]}");
}

TEST_F(InstallProgramsControllerTest, anErrorWhileBuildingTheTreeIsExposedAndCountsDown) {
    // Tree building fails before any snapshot exists. Once the run is done, a late listener gets
    // no snapshot, only the end.
    auto controller = makeController({"p1"}, std::make_shared<FailingProgramDataSource>());

    runToFinish(*controller);

    EXPECT_TRUE(controller->endedWithError());
    EXPECT_EQ(controller->errorText().toStdString(), "no such table: programs");
    EXPECT_EQ(countdown(), kFullCountdown);
    const auto record = vantrel::testing::recordRun(controller->installStream());
    EXPECT_TRUE(record.snapshots.isEmpty());
    EXPECT_TRUE(record.done);
}

// p2 stores its commands as a script. The script's second line is a copy with only a source, and
// the error text must quote that line.
TEST_F(InstallProgramsControllerTest, aScriptThatDoesNotParseKeepsTheRunFromStarting) {
    addProgram("p1", "tools", {makeDirCommand("p1", "database-folder")});
    blockingWait(programs->insert(
        vantrel::test::program("p2", "tools", "p2", ProgramCommandStorageType::script)));
    blockingWait(scriptFiles->insert(ScriptFile("", "p2", FileSystemEntity::file("bad.vts"))));
    vantrel::testing::writeFile("bad.vts", "makedir -p fine\ncopy -s only-a-source\n");
    auto controller = makeController({"p1", "p2"});

    runToFinish(*controller);

    EXPECT_TRUE(controller->endedWithError());
    EXPECT_TRUE(controller->errorText().contains("copy -s only-a-source"))
        << controller->errorText().toStdString();
    // The parse failure stops the whole run, so even p1, which is stored in the database, makes
    // nothing.
    EXPECT_FALSE(QFileInfo::exists("database-folder"));
    EXPECT_EQ(countdown(), kFullCountdown);
}

#ifndef Q_OS_WIN
TEST_F(InstallProgramsControllerTest, onlyTheFirstStartRunsTheInstallation) {
    // The script appends one line to runs.txt each time it runs.
    vantrel::testing::writeShellScript("count.sh", "echo run >> runs.txt\n");
    addProgram("p1", "tools",
               {CommandExecute(QString(), "p1", 0, FileSystemEntity::file("count.sh"), 0, {})});
    auto controller = makeController({"p1"});

    auto first = controller->startInstallation();
    // Two starts are made back to back. A single "run\n" line in the file shows that only the
    // first start ran the commands.
    auto second = controller->startInstallation();
    ASSERT_TRUE(waitUntil([&] { return controller->isInstallationFinished(); }));

    EXPECT_EQ(vantrel::testing::readFile("runs.txt"), "run\n");
}
#endif

TEST_F(InstallProgramsControllerTest, withTheRealDurationsNothingSelectedEndsAfterFiveSeconds) {
    // The real default delays are used here, so the wait limit is raised to 20 s.
    auto controller = makeController({}, {}, InstallProgramsUsecase::kDefaultStepDelay,
                                     InstallProgramsController::kDefaultCountdownTick);
    QElapsedTimer clock;
    clock.start();

    auto started = controller->startInstallation();
    ASSERT_TRUE(waitUntil([&] { return controller->isInstallationFinished(); }, 20s));

    EXPECT_EQ(countdown(), kFullCountdown);
    // The 100 ms start and five one-second ticks, less the 5 % a coarse Qt timer may fire early.
    EXPECT_GE(clock.elapsed(), 4800);
}

}  // namespace
