#include "cli/install_command.h"

#include <QDir>
#include <QEventLoop>

#include "cli/catalogue.h"
#include "cli/cli_output.h"
#include "cli/exit_codes.h"
#include "cli/interrupt_notifier.h"
#include "cli/run_reporter.h"
#include "core/async/async_value.h"
#include "core/async/blocking_wait.h"
#include "core/providers/selection_providers.h"
#include "features/installation/presentation/controllers/install_programs_controller.h"
#include "features/installation/presentation/providers/controller_providers.h"
#include "features/installation/presentation/providers/report_providers.h"
#include "features/installation/presentation/providers/usecase_providers.h"

namespace vantrel {

namespace {

/// Says on standard error why the report could not be written: an error when it was asked for
/// with --report (the run then ends with kExitError), a warning otherwise.
void tellReportNotWritten(const RunReportFiles& files, bool asked) {
    cli::error(QStringLiteral("%1the installation report could not be written: %2")
                   .arg(asked ? QString() : QStringLiteral("warning: "), files.error));
}

/// Follows one run from start to end and decides how the process ends.
class InstallSession {
public:
    /// `reportAsked`: the report's path was given (--report); a run whose report could not be
    /// written there then ends with kExitError.
    InstallSession(std::shared_ptr<InstallProgramsController> controller, bool json,
                   bool reportAsked)
        : m_controller(std::move(controller)), m_reporter(json), m_reportAsked(reportAsked) {}

    int run() {
        // Builds the tree (and parses the scripts) first: nothing runs when that fails.
        blockingWait(m_controller->startInstallation());
        if (m_controller->endedWithError()) {
            cli::error(m_controller->errorText());
            const QString report = writtenReport();
            if (!report.isEmpty()) cli::error(QStringLiteral("report: %1").arg(report));
            tellReportMissing();
            return cli::kExitError;
        }
        m_reporter.setTree(m_controller->tree());

        QEventLoop loop;
        Subscription subscription = m_controller->installStream().listen(StreamObserver<FeedTree>{
            [this](const FeedTree&) { onSnapshot(); },
            [this](const std::exception_ptr& error) { m_runError = error; },
            [&loop] { loop.quit(); }});
        if (!m_ended) loop.exec();
        m_ended = true;

        if (m_runError) {
            m_reporter.finish(true);
            cli::error(QStringLiteral("the run ended with an error: %1")
                           .arg(describeException(m_runError)));
            m_reporter.writeSummary(cli::kExitError, summaryExtras());
            tellReportMissing();
            return cli::kExitError;
        }
        const bool aborted = m_interruptCount > 0;
        m_reporter.finish(aborted);
        // A failure that lets its program go on is reported but does not fail the run.
        int exitCode = aborted                                   ? cli::kExitAborted
                       : m_reporter.counts().failedForGood() > 0 ? cli::kExitFailed
                                                                 : cli::kExitOk;
        // A report asked for and missing outranks how the run went.
        if (reportMissing() && m_reportAsked) exitCode = cli::kExitError;
        m_reporter.writeSummary(exitCode, summaryExtras());
        tellReportMissing();
        return exitCode;
    }

private:
    /// The restart flag and the report's path for the summary.
    RunReporter::SummaryExtras summaryExtras() const {
        RunReporter::SummaryExtras extras;
        extras.restartNeeded = m_controller->restartNeeded();
        extras.reportPath = writtenReport();
        return extras;
    }

    /// The report's JSON file; empty when none was written.
    QString writtenReport() const {
        const std::optional<RunReportFiles>& files = m_controller->reportFiles();
        if (!files || !files->written()) return QString();
        return QDir::toNativeSeparators(files->jsonPath);
    }
    [[nodiscard]] bool reportMissing() const {
        const std::optional<RunReportFiles>& files = m_controller->reportFiles();
        return files && !files->written();
    }
    /// Says on standard error why the report is missing, after the run's own lines.
    void tellReportMissing() const {
        if (reportMissing()) tellReportNotWritten(*m_controller->reportFiles(), m_reportAsked);
    }

    void onSnapshot() { m_reporter.update(); }

    void onInterrupt() {
        if (m_ended) return;
        ++m_interruptCount;
        if (m_interruptCount == 1) {
            cli::error(QStringLiteral(
                "interrupted: aborting; the program under way finishes its commands first "
                "(interrupt again to end the command under way)"));
            m_controller->abortInstallation();
            return;
        }
        if (m_interruptCount == 2) {
            cli::error(QStringLiteral(
                "interrupted again: ending the command under way and everything it started"));
            m_controller->stopInstallationNow();
        }
    }

    std::shared_ptr<InstallProgramsController> m_controller;
    RunReporter m_reporter;
    InterruptNotifier m_interrupts{[this] { onInterrupt(); }};
    std::exception_ptr m_runError;
    int m_interruptCount = 0;
    bool m_ended = false;
    bool m_reportAsked = false;
};

}  // namespace

void reportRunNotStarted(const InstallOptions& options, const QString& why) {
    if (options.dryRun) return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ProviderContainer container;
    if (!options.reportPath.isEmpty()) {
        container.set(runReportPathProvider, options.reportPath);
    }
    RunReport report = RunReport::here();
    report.startedAt = now;
    report.endedAt = now;
    report.outcome = RunOutcome::notStarted;
    report.errorText = why;
    const RunReportFiles files = container.read(writeRunReportUsecaseProvider)->call(report);
    if (!files.written()) {
        tellReportNotWritten(files, !options.reportPath.isEmpty());
        return;
    }
    cli::error(QStringLiteral("report: %1").arg(QDir::toNativeSeparators(files.jsonPath)));
}

int installPrograms(ProviderContainer& container, const InstallOptions& options) {
    const Catalogue catalogue = Catalogue::load(container);
    const ResolvedSelection selection = resolveSelection(catalogue, options.selection);
    if (!selection.unmatched.isEmpty()) {
        throw UsageError(QStringLiteral("install: not in the catalogue: %1")
                             .arg(selection.unmatched.join(QStringLiteral(", "))));
    }
    container.set(programIdsToInstallProvider, selection.programIds);
    if (!options.reportPath.isEmpty()) {
        container.set(runReportPathProvider, options.reportPath);
    }

    if (options.dryRun) {
        const auto getInstallableFeed = container.read(getInstallableFeedUsecaseProvider);
        const FeedTree tree = blockingWait(getInstallableFeed->call(selection.programIds));
        RunReporter::writePlan(tree, options.json);
        return cli::kExitOk;
    }

    // The controller is dropped when nothing uses it; this keeps it for the whole run.
    Subscription keepController = container.listen<std::shared_ptr<InstallProgramsController>>(
        installProgramsControllerProvider,
        [](const std::shared_ptr<InstallProgramsController>&) {});
    InstallSession session(container.read(installProgramsControllerProvider), options.json,
                           !options.reportPath.isEmpty());
    return session.run();
}

}  // namespace vantrel
