/*
 * Tests the installation providers the way the installation screen uses them. A ProviderContainer
 * is set up with 5 ms and 10 ms timings, and programs are stored through the container's own data
 * sources. Listeners on the progress, countdown, status, finished and error-text providers keep
 * those providers alive for the whole test. Each test starts the controller read from the
 * container and waits for the finished provider. It then checks the last snapshot, the progress
 * percentage, the error text and the folders on disk. Further tests check that the controller
 * survives a catalogue write during a run and is replaced after every listener is dropped.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QFileInfo>

#include "core/providers/data_source_providers.h"
#include "core/providers/selection_providers.h"
#include "features/installation/presentation/controllers/install_programs_controller.h"
#include "features/installation/presentation/providers/command_executor_providers.h"
#include "features/installation/presentation/providers/controller_providers.h"
#include "features/installation/presentation/providers/installation_timings.h"
#include "features/management/presentation/providers/editing_context_providers.h"
#include "features/management/presentation/viewmodels/feed_controller.h"
#include "support/faulting_copy_executor.h"
#include "support/install_run_helpers.h"
#include "unit/core/data/catalogue_test_support.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::awaitTask;
using testing::describe;
using testing::waitUntil;

class InstallationProvidersTest : public test::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        container = std::make_unique<ProviderContainer>();
        // The timings are set before anything reads the controller, so the controller is built
        // with the short delays.
        container->set(installationTimingsProvider, InstallationTimings{5ms, 10ms});
    }
    void TearDown() override {
        // Listeners are dropped first, then the container, and only then does the base class tear
        // down.
        subscriptions.clear();
        container.reset();
        CatalogueTest::TearDown();
    }

    // Unlike in the controller test, commands are stored with exactly the positions they were
    // given.
    void addProgram(const QString& id, QList<BaseCommand> commands) {
        auto categories = container->read(categoryDataSourceProvider);
        if (!awaitTask(categories->checkExistenceById("tools"))) {
            awaitTask(categories->createCategory(Category("tools", "Tools")));
        }
        awaitTask(
            container->read(programDataSourceProvider)->insert(test::program(id, "tools", id)));
        awaitTask(
            container->read(commandDataSourceProvider)->replaceCommandsOfProgram(id, commands));
    }

    /// Keeps the providers the installation screen uses alive, recording what they show.
    void watchLikeTheScreen() {
        // Only progress values are recorded. The other listeners exist just to keep their
        // providers alive, as the screen would.
        subscriptions.push_back(container->listen<double>(
            installationProgressProvider, [this](const double& p) { progress.push_back(p); },
            true));
        subscriptions.push_back(container->listen<std::optional<int>>(
            secondsBeforeEndProvider, [](const std::optional<int>&) {}));
        subscriptions.push_back(
            container->listen<InstallStatus>(installStatusProvider, [](const InstallStatus&) {}));
        subscriptions.push_back(
            container->listen<bool>(isInstallationFinishedProvider, [](const bool&) {}));
        subscriptions.push_back(
            container->listen<QString>(installationErrorTextProvider, [](const QString&) {}));
    }

    void start() {
        auto task = container->read(installProgramsControllerProvider)->startInstallation();
    }

    bool waitForFinish() {
        return waitUntil([this] { return container->read(isInstallationFinishedProvider); });
    }

    [[nodiscard]] std::string latestSnapshot() {
        const auto value = container->read(programsToInstallStreamProvider);
        // Returns "(none)" while the stream has never held a snapshot.
        return value.hasValue() ? describe(value.value()).toStdString() : "(none)";
    }

    std::unique_ptr<ProviderContainer> container;
    std::vector<Subscription> subscriptions;
    std::vector<double> progress;
};

TEST_F(InstallationProvidersTest, theScreenSeesProgressStatusCountdownAndTheLastSnapshot) {
    // The delete targets a file that does not exist. The expected snapshot shows that this fails
    // and ends p1.
    addProgram("p1", {CommandMakeDir("", "p1", 0, FileSystemEntity::directory("one")),
                      CommandDelete("", "p1", 1, FileSystemEntity::file("missing.txt"), false),
                      CommandMakeDir("", "p1", 2, FileSystemEntity::directory("two"))});
    addProgram("p2", {CommandMakeDir("", "p2", 0, FileSystemEntity::directory("not-selected"))});
    container->set(programIdsToInstallProvider, QStringList{"p1"});
    watchLikeTheScreen();

    start();
    // The pause comes right after the start. The test waits until a snapshot shows paused before
    // resuming.
    container->read(installProgramsControllerProvider)->pauseInstallation();
    EXPECT_EQ(container->read(installStatusProvider), InstallStatus::paused);
    ASSERT_TRUE(waitUntil([this] { return latestSnapshot().find("paused") != std::string::npos; }));
    container->read(installProgramsControllerProvider)->resumeInstallation();
    EXPECT_EQ(container->read(installStatusProvider), InstallStatus::ongoing);
    ASSERT_TRUE(waitForFinish());

    EXPECT_EQ(container->read(secondsBeforeEndProvider), 0);
    // The failed delete ended its program; every command is finished with, so 100 %.
    EXPECT_EQ(latestSnapshot(), "Tools:failed{p1:failed[one:executed delete:failed two:notRun]}");
    EXPECT_DOUBLE_EQ(container->read(installationProgressProvider), 100.0);
    EXPECT_EQ(progress.front(), 0.0);
    // Progress begins at 0 and never goes down.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // A command that fails inside the run leaves the error text empty. Compare the faulting copy
    // below, which ends the run with an error.
    EXPECT_TRUE(container->read(installationErrorTextProvider).isEmpty());
    EXPECT_FALSE(QFileInfo::exists("two"));
    EXPECT_FALSE(QFileInfo::exists("not-selected"));
}

// With nothing selected there is no snapshot at all. Progress stays at 0 and the status stays
// ongoing.
TEST_F(InstallationProvidersTest, withNothingSelectedTheRunEndsAtOnceAtZeroPercent) {
    watchLikeTheScreen();

    start();
    ASSERT_TRUE(waitForFinish());

    EXPECT_EQ(latestSnapshot(), "(none)");
    EXPECT_EQ(container->read(installationProgressProvider), 0.0);
    EXPECT_EQ(container->read(installStatusProvider), InstallStatus::ongoing);
}

TEST_F(InstallationProvidersTest, anErrorLeavesTheLastSnapshotAndItsTextForTheScreen) {
    addProgram("p1", {CommandMakeDir("", "p1", 0, FileSystemEntity::directory("one")),
                      CommandMakeDir("", "p1", 1, FileSystemEntity::directory("one/../one/x")),
                      CommandCopy("", "p1", 2, FileSystemEntity::file("data/vantrel_db.sqlite"),
                                  FileSystemEntity::file("missing-folder/copy.sqlite")),
                      CommandMakeDir("", "p1", 3, FileSystemEntity::directory("never"))});
    container->set(programIdsToInstallProvider, QStringList{"p1"});
    // Replaces the copy executor in the container, so the copy into "missing-folder" faults.
    container->overrideWithValue(
        commandExecutorCopyProvider,
        std::shared_ptr<CommandExecutorCopy>(std::make_shared<testing::FaultingCopyExecutor>()));
    watchLikeTheScreen();

    start();
    ASSERT_TRUE(waitForFinish());

    EXPECT_EQ(latestSnapshot(),
              "Tools:executing{p1:executing[one:executed one/../one/x:executed copy:failed "
              "never:idle]}");
    // The run stopped where it was: three of four commands are finished with.
    EXPECT_DOUBLE_EQ(container->read(installationProgressProvider), 75.0);
    EXPECT_TRUE(container->read(installationErrorTextProvider).contains("missing-folder"));
    EXPECT_FALSE(QFileInfo::exists("never"));
}

TEST_F(InstallationProvidersTest, aCatalogueWriteDuringTheRunDoesNotReplaceItsController) {
    addProgram("p1", {CommandMakeDir("", "p1", 0, FileSystemEntity::directory("one")),
                      CommandMakeDir("", "p1", 1, FileSystemEntity::directory("two"))});
    container->set(programIdsToInstallProvider, QStringList{"p1"});
    // The test waits until this count changes, so the catalogue write has reached the providers
    // before the controller's identity is checked.
    const int tokenBefore = container->read(programsCountProvider);
    watchLikeTheScreen();
    const auto controller = container->read(installProgramsControllerProvider);

    start();
    awaitTask(container->read(programDataSourceProvider)->insert(test::program("p9", "tools")));
    ASSERT_TRUE(waitUntil([&] { return container->read(programsCountProvider) != tokenBefore; }));
    ASSERT_TRUE(waitForFinish());

    // The same controller instance is still provided after the write.
    EXPECT_EQ(container->read(installProgramsControllerProvider), controller);
    EXPECT_TRUE(QFileInfo("two").isDir());
}

TEST_F(InstallationProvidersTest, leavingTheScreenDiscardsTheRunAndTheNextVisitStartsAfresh) {
    addProgram("p1", {CommandMakeDir("", "p1", 0, FileSystemEntity::directory("one"))});
    container->set(programIdsToInstallProvider, QStringList{"p1"});
    watchLikeTheScreen();
    start();
    ASSERT_TRUE(waitForFinish());
    const auto first = container->read(installProgramsControllerProvider);

    // Dropping every listener, then letting the event loop run, lets the container discard the
    // controller provider.
    subscriptions.clear();
    QCoreApplication::processEvents();
    EXPECT_FALSE(container->exists(installProgramsControllerProvider));
    watchLikeTheScreen();

    // The next read builds a new controller that has not run yet and has no countdown value.
    const auto second = container->read(installProgramsControllerProvider);
    EXPECT_NE(first, second);
    EXPECT_FALSE(second->isInstallationFinished());
    EXPECT_FALSE(second->secondsBeforeEnd().has_value());
}

}  // namespace
}  // namespace vantrel
