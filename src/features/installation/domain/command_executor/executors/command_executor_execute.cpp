#include "features/installation/domain/command_executor/executors/command_executor_execute.h"

#include <QCoroProcess>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <coroutine>

#include "features/installation/domain/command_executor/file_operations.h"
#include "features/installation/domain/command_executor/output_tail.h"
#include "features/installation/domain/command_executor/process_launch.h"
#include "features/installation/domain/failures/failure_file_not_found.h"
#include "features/installation/domain/failures/failure_file_operation.h"
#include "features/installation/domain/failures/failure_stopped.h"
#include "features/installation/domain/failures/failure_timed_out.h"
#include "features/installation/domain/failures/failure_unexpected_exit_code.h"
#include "features/installation/domain/failures/installation_error.h"

namespace vantrel {

namespace {

ProcessLaunch launchFor(const QString& executable, const QStringList& arguments) {
    // An absolute path: a bare file name would otherwise be looked up on the PATH.
    const QString absolute = QFileInfo(executable).absoluteFilePath();
#ifdef Q_OS_WIN
    QString interpreter = qEnvironmentVariable("ComSpec");
    if (interpreter.isEmpty()) interpreter = QStringLiteral("cmd.exe");
    return ProcessLaunch::windows(QDir::toNativeSeparators(absolute), arguments, interpreter);
#else
    return ProcessLaunch::direct(absolute, arguments);
#endif
}

/// Awaits the end of QProcess's "Starting" state: running, or failed to start. QCoro's
/// waitForStarted would wait forever on a start that fails.
class StartSettled {
public:
    explicit StartSettled(QProcess& process) : m_process(process) {}

    [[nodiscard]] bool await_ready() const { return m_process.state() != QProcess::Starting; }
    void await_suspend(std::coroutine_handle<> awaiting) {
        m_connection =
            QObject::connect(&m_process, &QProcess::stateChanged, &m_process, [this, awaiting] {
                QObject::disconnect(m_connection);
                // Resumed from the event loop, not from inside the process's own signal.
                QTimer::singleShot(0, [awaiting] { awaiting.resume(); });
            });
    }
    void await_resume() const {}

private:
    QProcess& m_process;
    QMetaObject::Connection m_connection;
};

/// A program the system would not start (not executable, an argument list too long, ...): the
/// command fails with the system's reason; the run goes on.
InstallResult<CommandExecute> cannotStart(const QString& executable, const QString& reason) {
    return InstallResult<CommandExecute>::failure(
        std::make_shared<FailureFileOperation>(FileOperation::start, executable, reason));
}

/// The system's own words for a failed start ("Permission denied"), without what QProcess puts
/// before them: the failed call's name ("execvp: Permission denied"), or on Windows "Process
/// failed to start: ".
QString startFailureReason(const QProcess& process) {
    const QString text = process.errorString();
    static const QRegularExpression callName(
        QStringLiteral("^(?:[a-z_0-9]+|Process failed to start): "));
    const QRegularExpressionMatch match = callName.match(text);
    return match.hasMatch() ? text.mid(match.capturedLength()) : text;
}

}  // namespace

CommandExecutorExecute::CommandExecutorExecute(std::chrono::milliseconds stopGrace)
    : m_stopGrace(stopGrace) {}

QCoro::Task<InstallResult<CommandExecute>> CommandExecutorExecute::call(CommandExecute command) {
    std::stop_token never;
    co_return co_await callStoppable(std::move(command), std::move(never));
}

QCoro::Task<InstallResult<CommandExecute>> CommandExecutorExecute::callStoppable(
    CommandExecute command, std::stop_token stop) {
    CommandRunDetails details;
    co_return co_await callReporting(std::move(command), std::move(stop), details);
}

QCoro::Task<InstallResult<CommandExecute>> CommandExecutorExecute::callReporting(
    CommandExecute command, std::stop_token stop, CommandRunDetails& details) {
    if (!FileOperations::exists(command.executableFile())) {
        co_return InstallResult<CommandExecute>::failure(
            std::make_shared<FailureFileNotFound>(command.executableFile().path()));
    }
    const QString executable = command.executableFile().path();
    ProcessLaunch launch;
    QString unstartable;
    try {
        launch = launchFor(executable, command.arguments());
    } catch (const InstallationError& error) {
        unstartable = error.message();
    }
    if (!unstartable.isEmpty()) co_return cannotStart(executable, unstartable);

    // Declared before the process, so that it goes after it (see ProcessTree).
    ProcessTree tree(m_stopGrace);
    QProcess process;
    process.setProgram(launch.program);
    process.setArguments(launch.arguments);
#ifdef Q_OS_WIN
    if (!launch.nativeArguments.isEmpty()) process.setNativeArguments(launch.nativeArguments);
#endif
    // An empty input lets a program that asks for input go on instead of waiting forever.
    process.setStandardInputFile(QProcess::nullDevice());
    // Output: both channels in the order written, read as it comes so that a talkative
    // program never blocks on a full pipe; only its tail is kept.
    process.setProcessChannelMode(QProcess::MergedChannels);
    ProcessOutputReader output(process);
    tree.prepare(process);
    process.start();
    tree.started(process);
    // Runs at once when the stop came before; later, on the thread that requests it (the
    // controller's, which is this one).
    const std::stop_callback onStop(stop, [&tree] { tree.end(); });
    // The time limit: when it runs out first, the tree is ended as for a stop, and the command
    // fails for its time.
    bool timedOut = false;
    QTimer limitTimer;
    if (const auto limit = command.timeLimit()) {
        limitTimer.setSingleShot(true);
        limitTimer.setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(*limit));
        QObject::connect(&limitTimer, &QTimer::timeout, [&tree, &timedOut] {
            if (tree.ending()) return;
            timedOut = true;
            tree.end();
        });
        limitTimer.start();
    }
    StartSettled settled(process);
    co_await settled;
    if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart) {
        limitTimer.stop();
        tree.programEnded();
        co_return cannotStart(executable, startFailureReason(process));
    }
    if (process.state() != QProcess::NotRunning) {
        co_await qCoro(process).waitForFinished(-1);
    }
    limitTimer.stop();
    tree.programEnded();
    output.readAvailable();
    details.output = output.tail().text();
    if (tree.ending()) {
        co_await tree.waitUntilGone();
        if (timedOut) {
            co_return InstallResult<CommandExecute>::failure(
                std::make_shared<FailureTimedOut>(*command.timeLimit()));
        }
        co_return InstallResult<CommandExecute>::failure(std::make_shared<FailureStopped>());
    }

    if (auto failure = FailureUnexpectedExitCode::judge(
            command.expectedExitCode().value_or(0), process.exitCode(),
            process.exitStatus() == QProcess::NormalExit, command.successExitCodes())) {
        co_return InstallResult<CommandExecute>::failure(std::move(failure));
    }
    // Success with a "done, restart needed" code.
    details.restartNeeded =
        process.exitStatus() == QProcess::NormalExit &&
        exit_codes::meansRestartNeeded(static_cast<ExitCode>(process.exitCode()));
    co_return InstallResult<CommandExecute>::success(std::move(command));
}

}  // namespace vantrel
