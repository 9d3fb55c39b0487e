/*
 * Decides whether closing the window must wait for an installation run. stopInstallation() holds
 * the existing controller, asks it to stop and watches its change notifications. checkEnded() then
 * emits readyToClose() through the event loop once the run is no longer under way.
 */
#include "app/window_close_guard.h"

#include "features/installation/presentation/controllers/install_programs_controller.h"
#include "features/installation/presentation/providers/controller_providers.h"

namespace vantrel {

WindowCloseGuard::WindowCloseGuard(QObject* parent) : ProviderViewModel(parent) {}

std::shared_ptr<InstallProgramsController> WindowCloseGuard::activeController() const {
    // Only a controller that exists: reading would otherwise make one for a page not shown.
    if (!isAttached() || !container().exists(installProgramsControllerProvider)) return nullptr;
    try {
        return container().read(installProgramsControllerProvider);
    } catch (const std::exception&) {
        return nullptr;  // a page whose run could not even be set up runs nothing
    }
}

bool WindowCloseGuard::installationUnderWay() const {
    const auto controller = activeController();
    return controller && controller->runUnderWay();
}

void WindowCloseGuard::stopInstallation() {
    if (m_stopping) return;
    m_controller = activeController();
    if (!m_controller || !m_controller->runUnderWay()) {
        // Queued so that readyToClose() arrives after this call returns, just as in the waiting
        // case.
        QMetaObject::invokeMethod(this, &WindowCloseGuard::readyToClose, Qt::QueuedConnection);
        return;
    }
    m_stopping = true;
    Q_EMIT stoppingChanged();
    m_connection =
        connect(m_controller.get(), &ChangeNotifier::changed, this, &WindowCloseGuard::checkEnded);
    m_controller->stopInstallationNow();
    // Checked at once too, for a run that ended within stopInstallationNow() itself, before any
    // change notification could be awaited.
    checkEnded();
}

void WindowCloseGuard::checkEnded() {
    if (!m_stopping || m_controller->runUnderWay()) return;
    disconnect(m_connection);
    QMetaObject::invokeMethod(this, &WindowCloseGuard::readyToClose, Qt::QueuedConnection);
}

}  // namespace vantrel
