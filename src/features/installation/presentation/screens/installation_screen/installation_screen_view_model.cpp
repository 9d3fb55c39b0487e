#include "features/installation/presentation/screens/installation_screen/installation_screen_view_model.h"

#include <QDesktopServices>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "core/navigation/router.h"
#include "features/installation/domain/usecases/calculate_installation_progress_usecase.h"
#include "features/installation/presentation/controllers/install_programs_controller.h"
#include "features/installation/presentation/providers/controller_providers.h"

namespace vantrel {

InstallationScreenViewModel::InstallationScreenViewModel(QObject* parent)
    : ProviderViewModel(parent), m_tree(new InstallationTreeModel(this)) {}

void InstallationScreenViewModel::start() {
    follow(translatorProvider, [this](const std::shared_ptr<Translator>& translator) {
        m_tree->setTranslator(translator);
    });
    follow(installProgramsControllerProvider,
           [this](const std::shared_ptr<InstallProgramsController>& controller) {
               m_controller = controller;
           });
    follow(installStatusProvider, [this](const InstallStatus& status) {
        m_status = status;
        showTreeState();
    });
    follow(secondsBeforeEndProvider, [this](const std::optional<int>& seconds) {
        m_secondsBeforeEnd = seconds;
        showTreeState();
    });
    follow(installationErrorTextProvider, [this](const QString& text) {
        m_errorText = text;
        // A run that stopped on an error leaves nothing under way: its nodes show "stopped".
        m_tree->setRunStopped(!text.isEmpty() && m_controller && m_controller->runStarted());
        Q_EMIT stateChanged();
    });
    follow(programsToInstallProvider, [this](const Stream<FeedTree>& stream) { listenTo(stream); });
    follow(isInstallationFinishedProvider, [this](const bool& finished) {
        if (finished && !m_finished) {
            m_finished = true;
            // After a failure, an abort or an error the page stays until the user leaves.
            if (!endedWithTrouble()) goBackLater();
        }
    });
    m_router = container().read(routerProvider);
    m_router->setBackGuard(route_paths::installation, this, [this] { return mayLeave(); });
    // Runs by itself; the controller guards against its own end.
    [[maybe_unused]] auto started = m_controller->startInstallation();
}

InstallationScreenViewModel::~InstallationScreenViewModel() {
    disconnect(m_leaveWhenShown);
}

bool InstallationScreenViewModel::controlsEnabled() const {
    return !m_secondsBeforeEnd.has_value() && m_status != InstallStatus::aborted &&
           !failedToStart();
}

int InstallationScreenViewModel::secondsLeft() const {
    // Only a clean run counts down to its close.
    if (endedWithTrouble()) return 0;
    return m_secondsBeforeEnd.has_value() ? *m_secondsBeforeEnd + 1 : 0;
}

bool InstallationScreenViewModel::ended() const {
    return m_secondsBeforeEnd.has_value() || failedToStart();
}

bool InstallationScreenViewModel::endedWithTrouble() const {
    return ended() && m_controller && !m_controller->endedCleanly();
}

int InstallationScreenViewModel::failedPrograms() const {
    if (!m_controller) return 0;
    int count = 0;
    for (const InteractableCategoryPtr& category : m_controller->tree()) {
        for (const InteractableProgramPtr& program : category->programs) {
            count += program->executionState == ExecutionState::failed;
        }
    }
    return count;
}

int InstallationScreenViewModel::programsWithWarnings() const {
    if (!m_controller) return 0;
    int count = 0;
    for (const InteractableCategoryPtr& category : m_controller->tree()) {
        for (const InteractableProgramPtr& program : category->programs) {
            count += program->executionState == ExecutionState::executed && program->warnings() > 0;
        }
    }
    return count;
}

bool InstallationScreenViewModel::restartNeeded() const {
    return ended() && m_controller && m_controller->restartNeeded();
}

bool InstallationScreenViewModel::reportAvailable() const {
    return !reportPath().isEmpty();
}

QString InstallationScreenViewModel::reportPath() const {
    if (!m_controller || !m_controller->reportFiles()) return QString();
    const RunReportFiles& files = *m_controller->reportFiles();
    return files.written() ? files.htmlPath : QString();
}

QString InstallationScreenViewModel::reportWarning() const {
    if (!m_controller || !m_controller->reportFiles()) return QString();
    return m_controller->reportFiles()->error;
}

bool InstallationScreenViewModel::openReport() {
    const QString path = reportPath();
    if (path.isEmpty()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool InstallationScreenViewModel::failedToStart() const {
    return !m_errorText.isEmpty() && m_controller && !m_controller->runStarted();
}

void InstallationScreenViewModel::pause() {
    if (!m_controller) return;
    if (controlsEnabled()) m_controller->pauseInstallation();
}

void InstallationScreenViewModel::resume() {
    if (!m_controller) return;
    if (controlsEnabled()) m_controller->resumeInstallation();
}

void InstallationScreenViewModel::requestAbort() {
    if (!m_controller) return;
    if (controlsEnabled()) m_controller->pauseInstallation();
}

void InstallationScreenViewModel::confirmAbort() {
    if (!m_controller) return;
    m_controller->abortInstallation();
}

void InstallationScreenViewModel::declineAbort() {
    if (!m_controller) return;
    m_controller->resumeInstallation();
}

void InstallationScreenViewModel::listenTo(const Stream<FeedTree>& stream) {
    m_statesPending = false;
    m_runSubscription = stream.listen(StreamObserver<FeedTree>{
        [this](const FeedTree& snapshot) {
            if (!m_tree->shows(snapshot)) {
                m_statesPending = false;
                m_tree->show(snapshot);
                updateProgress();
                return;
            }
            // The nodes shown changed in place: the rows are brought up to date once each time
            // the event loop turns, not once per step (a run of quick commands makes many steps
            // before anything is drawn).
            if (std::exchange(m_statesPending, true)) return;
            QTimer::singleShot(0, this, [this] { showPendingStates(); });
        },
        // The error is shown from the controller; the tree keeps its last states.
        [this](const std::exception_ptr&) { showPendingStates(); },
        [this] { showPendingStates(); }});
}

void InstallationScreenViewModel::showPendingStates() {
    if (!std::exchange(m_statesPending, false)) return;
    m_tree->refresh();
    updateProgress();
}

void InstallationScreenViewModel::showTreeState() {
    // The run's last changes (an abort's) come without a snapshot: look again on each change.
    m_statesPending = false;
    m_tree->refresh();
    updateProgress();
    Q_EMIT stateChanged();
}

void InstallationScreenViewModel::updateProgress() {
    const double progress = CalculateInstallationProgressUsecase::percent(m_tree->finishedCount(),
                                                                          m_tree->commandCount());
    const bool anyFailed = m_tree->failedCount() > 0;
    if (progress != m_progress || anyFailed != m_anyFailed) {
        m_progress = progress;
        m_anyFailed = anyFailed;
        Q_EMIT progressChanged();
    }
}

bool InstallationScreenViewModel::runOver() const {
    return m_finished || failedToStart() ||
           (m_controller && m_controller->runStarted() && !m_controller->runUnderWay());
}

bool InstallationScreenViewModel::mayLeave() {
    // Once the run is over there is nothing to cancel: back simply leaves the page.
    if (runOver()) return true;
    Q_EMIT cancelRequested();
    return false;
}

void InstallationScreenViewModel::goBackLater() {
    // Leaving the page destroys this object: not from inside a provider's notification.
    std::weak_ptr<Router> weakRouter = m_router;
    const auto leave = [weakRouter] {
        const auto router = weakRouter.lock();
        if (router && router->location() == route_paths::installation && router->canPop()) {
            router->pop();
        }
    };
    if (m_router->location() == route_paths::installation) {
        QMetaObject::invokeMethod(m_router.get(), leave, Qt::QueuedConnection);
        return;
    }
    // The user is on another page (settings) meanwhile: the page goes as soon as it is shown
    // again, and the user is back where the run was started.
    disconnect(m_leaveWhenShown);
    m_leaveWhenShown = connect(
        m_router.get(), &Router::locationChanged, this,
        [leave](const QString& location) {
            if (location == route_paths::installation) leave();
        },
        Qt::QueuedConnection);
}

}  // namespace vantrel
