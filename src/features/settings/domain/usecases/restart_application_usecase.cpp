/*
 * Restarts the program in a chosen language through an injected process starter and exit function;
 * the static members are the application's own. call saves the locale, starts the executable,
 * waits the exit delay, then exits.
 */
#include "features/settings/domain/usecases/restart_application_usecase.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QDir>
#include <QProcess>
#include <QtDebug>

namespace vantrel {

RestartApplicationUsecase::RestartApplicationUsecase(
    std::shared_ptr<LocalizationService> localization, ProcessStarter startProcess, Exit exit,
    std::chrono::milliseconds exitDelay)
    : m_localization(std::move(localization)),
      m_startProcess(std::move(startProcess)),
      m_exit(std::move(exit)),
      m_exitDelay(exitDelay) {}

QCoro::Task<bool> RestartApplicationUsecase::call(std::optional<Locale> locale) const {
    // The new instance reads the saved language when it starts, so it is saved (and flushed)
    // before the start.
    if (locale) m_localization->setLocale(*locale);
    const QString executable = QCoreApplication::applicationFilePath();
    // An empty executable path counts as a failed start, and the starter is not called.
    if (executable.isEmpty() || !m_startProcess(executable, {}, QDir::currentPath())) {
        qWarning().noquote() << "Cannot start" << executable
                             << "- the new language is shown from the next start.";
        co_return false;
    }
    // Copied into the coroutine frame so exit stays callable across the delay.
    auto exit = m_exit;
    co_await QCoro::sleepFor(m_exitDelay);
    // Exit comes only after a successful start, so a failed start never closes the application.
    exit(0);
    co_return true;
}

bool RestartApplicationUsecase::startDetached(const QString& program, const QStringList& arguments,
                                              const QString& workingDirectory) {
    return QProcess::startDetached(program, arguments, workingDirectory);
}

void RestartApplicationUsecase::exitApplication(int code) {
    QCoreApplication::exit(code);
}

}  // namespace vantrel
