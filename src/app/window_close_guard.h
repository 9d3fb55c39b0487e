#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <memory>

#include "core/providers/provider_view_model.h"

namespace vantrel {

class InstallProgramsController;

/// What closing the main window does to an installation run: while a run is under way the
/// window asks first, and a confirmed close stops the run now (ending the command under way
/// with every process it started) and closes once the run has ended. Without a run the window
/// closes at once.
class WindowCloseGuard : public vantrel::ProviderViewModel {
    Q_OBJECT
    QML_ELEMENT
    /// True from a confirmed close until the run has ended.
    Q_PROPERTY(bool stopping READ stopping NOTIFY stoppingChanged)
public:
    explicit WindowCloseGuard(QObject* parent = nullptr);

    /// Whether an installation run has started and not yet ended.
    Q_INVOKABLE [[nodiscard]] bool installationUnderWay() const;
    /// The user confirmed closing: stops the run under way now. readyToClose() follows once
    /// it has ended (from the event loop; at once when no run is under way).
    Q_INVOKABLE void stopInstallation();
    [[nodiscard]] bool stopping() const { return m_stopping; }

Q_SIGNALS:
    void stoppingChanged();
    /// Nothing started by a run is left: the window may close.
    void readyToClose();

private:
    [[nodiscard]] std::shared_ptr<InstallProgramsController> activeController() const;
    void checkEnded();

    /// Held while stopping, so that the run lives until it has ended.
    std::shared_ptr<InstallProgramsController> m_controller;
    QMetaObject::Connection m_connection;
    bool m_stopping = false;
};

}  // namespace vantrel
