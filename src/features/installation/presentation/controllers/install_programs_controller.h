#pragma once

#include <QCoroTask>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

#include "core/async/latest_value_broadcast.h"
#include "core/async/stream.h"
#include "core/data/models/interactable_category.h"
#include "core/providers/change_notifier.h"
#include "core/providers/provider_container.h"
#include "features/installation/domain/report/run_report_writer.h"
#include "features/installation/domain/usecases/get_installable_feed.h"
#include "features/installation/domain/usecases/install_programs_usecase.h"

namespace vantrel {

/// Drives one installation run for the installation screen: builds the tree, starts the run,
/// shares its snapshots, relays pause, resume and abort, and counts down after the end.
class InstallProgramsController : public ChangeNotifier {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDefaultCountdownTick{1000};
    /// The first value of the end countdown.
    static constexpr int kCountdownStart = 4;

    InstallProgramsController(std::shared_ptr<GetInstallableFeedUsecase> getInstallableFeed,
                              std::shared_ptr<InstallProgramsUsecase> installPrograms,
                              QStringList programIds,
                              std::chrono::milliseconds countdownTick = kDefaultCountdownTick);
    ~InstallProgramsController() override;

    /// Builds the tree of the programs and starts the run over it. Only the first call does
    /// anything. An error while building the tree is kept in errorText() and the countdown
    /// runs as after an ended run.
    QCoro::Task<> startInstallation();
    void pauseInstallation();
    void resumeInstallation();
    void abortInstallation();
    /// Stops the run now (InstallProgramsUsecase::stopNow): the command under way is ended
    /// with every process it started, and nothing further runs. The status becomes aborted.
    void stopInstallationNow();

    /// The run's snapshots, shared by all listeners; a new listener first receives the latest
    /// snapshot. Before the run starts: a stream that ends at once.
    [[nodiscard]] Stream<FeedTree> installStream() const { return m_installStream; }
    [[nodiscard]] bool isInstallationFinished() const { return m_isInstallationFinished; }
    /// 4, 3, 2, 1, 0 after the run has ended; nothing before.
    [[nodiscard]] std::optional<int> secondsBeforeEnd() const { return m_secondsBeforeEnd; }
    [[nodiscard]] InstallStatus status() const { return m_installPrograms->status(); }
    /// Whether the run, or the building of its tree, ended with an unforeseen error.
    [[nodiscard]] bool endedWithError() const { return m_errorText.has_value(); }
    /// The text of that error; empty when there was none.
    [[nodiscard]] QString errorText() const { return m_errorText.value_or(QString()); }
    [[nodiscard]] const QStringList& programIds() const { return m_programIds; }
    /// Whether the run itself started (false before, and when building its tree failed).
    [[nodiscard]] bool runStarted() const { return m_runStarted; }
    /// Whether the run has started and its stream has not ended yet.
    [[nodiscard]] bool runUnderWay() const { return m_runStarted && !m_runEnded; }
    /// The tree the run walks, whose nodes it changes in place; empty until the run starts.
    [[nodiscard]] const FeedTree& tree() const { return m_tree; }

    /// Writes a report of every run that ends or cannot start; none without a writer.
    void setReportWriter(std::shared_ptr<const WriteRunReportUsecase> writer);
    /// Where the run's report went, or why it could not be written; nothing before the run
    /// has ended (or failed to start), and without a writer.
    [[nodiscard]] const std::optional<RunReportFiles>& reportFiles() const { return m_reportFiles; }
    /// Whether the run has ended with every command executed: not aborted, no error, no
    /// failed command except those that let their program go on.
    [[nodiscard]] bool endedCleanly() const;
    /// Whether a command of the run succeeded but asked for a restart of the machine.
    [[nodiscard]] bool restartNeeded() const;

private:
    void setStatus(InstallStatus status);
    void recordError(const std::exception_ptr& error);
    void startCountdown();
    void onCountdownTick();
    void writeReport(RunOutcome outcome);

    std::shared_ptr<GetInstallableFeedUsecase> m_getInstallableFeed;
    std::shared_ptr<InstallProgramsUsecase> m_installPrograms;
    QStringList m_programIds;
    Stream<FeedTree> m_installStream = Stream<FeedTree>::empty();
    FeedTree m_tree;
    LatestValueBroadcast<FeedTree> m_broadcast;
    Subscription m_runSubscription;
    QTimer m_countdownTimer;
    bool m_started = false;
    bool m_runStarted = false;
    bool m_runEnded = false;
    bool m_isInstallationFinished = false;
    std::optional<int> m_secondsBeforeEnd;
    std::optional<QString> m_errorText;
    std::shared_ptr<const WriteRunReportUsecase> m_reportWriter;
    std::optional<RunReportFiles> m_reportFiles;
    QDateTime m_startedAt;
};

/// The run's snapshot stream (the controller's installStream).
extern const Provider<Stream<FeedTree>> programsToInstallProvider;
/// The latest snapshot of that stream. Errors are not delivered here: the controller exposes
/// them, and the last snapshot stays visible.
extern const StreamProvider<FeedTree> programsToInstallStreamProvider;
/// The percentage of executed commands in the latest snapshot; 0 while there is none.
extern const Provider<double> installationProgressProvider;
/// The run's status, recomputed after every change of the controller.
extern const StateProvider<InstallStatus> installStatusProvider;
/// The end countdown: nothing until the run has ended, then 4 down to 0.
extern const Provider<std::optional<int>> secondsBeforeEndProvider;
/// True from one tick after the countdown reached 0.
extern const Provider<bool> isInstallationFinishedProvider;
/// The text of the error that ended the run or kept it from starting; empty when none.
extern const Provider<QString> installationErrorTextProvider;

}  // namespace vantrel
