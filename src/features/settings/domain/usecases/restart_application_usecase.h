#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "core/localization/locale.h"
#include "core/localization/localization_service.h"

namespace vantrel {

/// Restarts the application in a newly chosen language: the language is switched and saved
/// first, then a new instance of the running program is started, then this one ends.
class RestartApplicationUsecase {
public:
    /// Starts program with arguments in workingDirectory without waiting for it; false when it
    /// could not be started.
    using ProcessStarter = std::function<bool(const QString& program, const QStringList& arguments,
                                              const QString& workingDirectory)>;
    /// Ends the application with the exit code.
    using Exit = std::function<void(int code)>;

    RestartApplicationUsecase(std::shared_ptr<LocalizationService> localization,
                              ProcessStarter startProcess, Exit exit,
                              std::chrono::milliseconds exitDelay = std::chrono::milliseconds(200));

    /// Switches the shown and saved language to locale (when there is one) and starts the
    /// running program's own executable, by its full path, with no arguments, in the current
    /// working directory. Once it has started, this application ends with code 0 after the
    /// exit delay, and the result is true. When it cannot be started, this application stays
    /// open and the result is false.
    [[nodiscard]] QCoro::Task<bool> call(std::optional<Locale> locale) const;

    /// The ProcessStarter of the application: a detached process.
    static bool startDetached(const QString& program, const QStringList& arguments,
                              const QString& workingDirectory);
    /// The Exit of the application: leaves the event loop with the code.
    static void exitApplication(int code);

private:
    std::shared_ptr<LocalizationService> m_localization;
    ProcessStarter m_startProcess;
    Exit m_exit;
    std::chrono::milliseconds m_exitDelay;
};

}  // namespace vantrel
