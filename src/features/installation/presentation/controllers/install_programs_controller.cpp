/*
 * Drives one installation run for the screens. startInstallation loads the feed tree once, then
 * subscribes to the run's snapshot stream and forwards each snapshot, error and end into a
 * broadcast that the providers below read. Pause, resume, abort and stop only pass a status or a
 * stop to the run use case and notify listeners. When the feed fails to load or the run ends, a
 * report is written if a writer was set, and a countdown starts; once it reaches zero, the
 * installation is marked finished. The providers derive the stream, progress, status, countdown,
 * finished flag and error text from the controller.
 */
#include "features/installation/presentation/controllers/install_programs_controller.h"

#include <QPointer>

#include "core/async/async_value.h"
#include "features/installation/domain/usecases/calculate_installation_progress_usecase.h"
#include "features/installation/presentation/providers/controller_providers.h"

namespace vantrel {

InstallProgramsController::InstallProgramsController(
    std::shared_ptr<GetInstallableFeedUsecase> getInstallableFeed,
    std::shared_ptr<InstallProgramsUsecase> installPrograms, QStringList programIds,
    std::chrono::milliseconds countdownTick)
    : m_getInstallableFeed(std::move(getInstallableFeed)),
      m_installPrograms(std::move(installPrograms)),
      m_programIds(std::move(programIds)) {
    // The timer only lowers the seconds before the end and only runs after startCountdown.
    m_countdownTimer.setInterval(countdownTick);
    connect(&m_countdownTimer, &QTimer::timeout, this, &InstallProgramsController::onCountdownTick);
}

// Cancelling the subscription stops a run that is still going at its next step.
InstallProgramsController::~InstallProgramsController() = default;

QCoro::Task<> InstallProgramsController::startInstallation() {
    // A second call returns at once, so the feed is loaded and the run subscribed at most once.
    if (m_started) co_return;
    m_started = true;
    m_startedAt = QDateTime::currentDateTimeUtc();
    // The coroutine suspends while the feed loads; the QPointer tells whether the controller was
    // destroyed meanwhile, and the members needed are copied out beforehand.
    QPointer<InstallProgramsController> self(this);
    const auto getInstallableFeed = m_getInstallableFeed;
    const QStringList programIds = m_programIds;

    std::optional<FeedTree> tree;
    std::exception_ptr error;
    // A load failure is caught here and becomes a not-started report instead of escaping the task.
    try {
        tree = co_await getInstallableFeed->call(programIds);
    } catch (...) {
        error = std::current_exception();
    }
    // Once the controller is gone, no member is touched.
    if (!self) co_return;
    if (error) {
        recordError(error);
        writeReport(RunOutcome::notStarted);
        notifyListeners();
        // Even a run that never started counts down to the finished state.
        startCountdown();
        co_return;
    }

    m_runStarted = true;
    // The copy shares its node pointers with the tree handed to the run, so endedCleanly and
    // restartNeeded see the states the run changes in place.
    m_tree = *tree;
    m_installStream = m_broadcast.stream();
    m_runSubscription =
        m_installPrograms->call(std::move(*tree))
            .listen(StreamObserver<FeedTree>{
                [this](const FeedTree& snapshot) { m_broadcast.add(snapshot); },
                [this](const std::exception_ptr& runError) {
                    // The recorded text later makes the outcome error and endedCleanly false.
                    recordError(runError);
                    m_broadcast.addError(runError);
                },
                [this] {
                    m_runEnded = true;
                    // A recorded error wins over abort, and abort wins over completion; stopNow
                    // also leaves the status aborted.
                    writeReport(m_errorText ? RunOutcome::error
                                : m_installPrograms->status() == InstallStatus::aborted
                                    ? RunOutcome::aborted
                                    : RunOutcome::completed);
                    m_broadcast.close();
                    startCountdown();
                }});
    // Listeners learn of the started run once the subscription is in place.
    notifyListeners();
}

void InstallProgramsController::pauseInstallation() {
    setStatus(InstallStatus::paused);
}

void InstallProgramsController::resumeInstallation() {
    setStatus(InstallStatus::ongoing);
}

void InstallProgramsController::abortInstallation() {
    setStatus(InstallStatus::aborted);
}

void InstallProgramsController::stopInstallationNow() {
    // Unlike abortInstallation, this stops the run for good, and a later setStatus cannot lift the
    // abort.
    m_installPrograms->stopNow();
    notifyListeners();
}

void InstallProgramsController::setStatus(InstallStatus status) {
    m_installPrograms->setStatus(status);
    notifyListeners();
}

void InstallProgramsController::recordError(const std::exception_ptr& error) {
    // Only the latest error's text is kept; an earlier one is overwritten.
    const QString text = describeException(error);
    qWarning("Installation ended with an error: %s", qPrintable(text));
    m_errorText = text;
}

void InstallProgramsController::setReportWriter(
    std::shared_ptr<const WriteRunReportUsecase> writer) {
    m_reportWriter = std::move(writer);
}

void InstallProgramsController::writeReport(RunOutcome outcome) {
    // Without a writer, no report is made and m_reportFiles keeps its previous value.
    if (!m_reportWriter) return;
    RunReport report = RunReport::here();
    report.startedAt = m_startedAt;
    report.endedAt = QDateTime::currentDateTimeUtc();
    report.outcome = outcome;
    report.errorText = m_errorText.value_or(QString());
    report.tree = m_tree;
    // A report that cannot be written changes nothing else; the screens say why.
    m_reportFiles = m_reportWriter->call(report);
}

bool InstallProgramsController::endedCleanly() const {
    // A run that has not ended, recorded an error or was aborted is never clean.
    if (!m_runEnded || m_errorText || m_installPrograms->status() == InstallStatus::aborted) {
        return false;
    }
    // Otherwise each command must have executed; any command left notRun, idle or failed without
    // an ignored failure makes the run unclean.
    for (const InteractableCategoryPtr& category : m_tree) {
        for (const InteractableProgramPtr& program : category->programs) {
            for (const InteractableCommandPtr& command : program->commands) {
                // A failure that lets its program go on is a warning, not trouble.
                if (command->executionState != ExecutionState::executed &&
                    !command->failureIgnored()) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool InstallProgramsController::restartNeeded() const {
    // True as soon as any command reported a needed restart; the run sets that flag only on
    // success.
    for (const InteractableCategoryPtr& category : m_tree) {
        for (const InteractableProgramPtr& program : category->programs) {
            for (const InteractableCommandPtr& command : program->commands) {
                if (command->restartNeeded) return true;
            }
        }
    }
    return false;
}

void InstallProgramsController::startCountdown() {
    // Each call restarts the count from kCountdownStart.
    m_secondsBeforeEnd = kCountdownStart;
    notifyListeners();
    m_countdownTimer.start();
}

void InstallProgramsController::onCountdownTick() {
    // At zero, or when unset, a tick ends the countdown: starting from 3, three ticks reach 0 and
    // the fourth marks the installation finished.
    if (m_secondsBeforeEnd.value_or(0) == 0) {
        m_isInstallationFinished = true;
        m_countdownTimer.stop();
    } else {
        m_secondsBeforeEnd = *m_secondsBeforeEnd - 1;
    }
    notifyListeners();
}

namespace {

/// The snapshots of `source` without its errors.
Stream<FeedTree> withoutErrors(const Stream<FeedTree>& source) {
    // Each listener gets its own subscription to the source; the empty error handler drops errors,
    // and cancelling the listener cancels that subscription.
    return Stream<FeedTree>([source](const Stream<FeedTree>::Sink& sink) -> std::function<void()> {
        auto subscription = std::make_shared<Subscription>(source.listen(StreamObserver<FeedTree>{
            [sink](const FeedTree& v) { sink->add(v); }, {}, [sink] { sink->close(); }}));
        return [subscription] { subscription->cancel(); };
    });
}

}  // namespace

VANTREL_PROVIDER(Provider<Stream<FeedTree>>, programsToInstallProvider, Lifetime::autoDispose,
                 [](Ref& ref) {
                     // Exposes the controller's broadcast stream of snapshots.
                     return ref.watch(installProgramsControllerProvider)->installStream();
                 });

VANTREL_PROVIDER(StreamProvider<FeedTree>, programsToInstallStreamProvider, Lifetime::autoDispose,
                 [](Ref& ref) { return withoutErrors(ref.watch(programsToInstallProvider)); });

VANTREL_PROVIDER(Provider<double>, installationProgressProvider, Lifetime::autoDispose,
                 [](Ref& ref) {
                     const AsyncValue<FeedTree> snapshot =
                         ref.watch(programsToInstallStreamProvider);
                     // Before the first snapshot, the progress is 0.
                     if (!snapshot.hasValue()) return 0.0;
                     // Recomputed over the whole snapshot each time: 2 finished of 8 commands
                     // gives 25.
                     return CalculateInstallationProgressUsecase(snapshot.value()).call();
                 });

VANTREL_PROVIDER(StateProvider<InstallStatus>, installStatusProvider, Lifetime::autoDispose,
                 [](Ref& ref) { return ref.watch(installProgramsControllerProvider)->status(); });

VANTREL_PROVIDER(Provider<std::optional<int>>, secondsBeforeEndProvider, Lifetime::autoDispose,
                 [](Ref& ref) {
                     // Empty until a countdown has started.
                     return ref.watch(installProgramsControllerProvider)->secondsBeforeEnd();
                 });

VANTREL_PROVIDER(Provider<bool>, isInstallationFinishedProvider, Lifetime::autoDispose,
                 [](Ref& ref) {
                     return ref.watch(installProgramsControllerProvider)->isInstallationFinished();
                 });

VANTREL_PROVIDER(Provider<QString>, installationErrorTextProvider, Lifetime::autoDispose,
                 [](Ref& ref) {
                     // The text of the latest recorded error, from a failed load or from the run.
                     return ref.watch(installProgramsControllerProvider)->errorText();
                 });

}  // namespace vantrel
