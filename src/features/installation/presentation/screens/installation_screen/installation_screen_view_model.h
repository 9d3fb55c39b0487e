#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractItemModel>
#include <memory>
#include <optional>

#include "core/async/stream.h"
#include "core/providers/provider_view_model.h"
#include "features/installation/domain/usecases/install_status.h"
#include "features/installation/presentation/screens/installation_screen/installation_tree_model.h"

namespace vantrel {

class InstallProgramsController;
class Router;

/// The installation page's view of one run: it starts the run when made, shows its tree,
/// progress, status, countdown and error, relays pause, resume and abort, answers the back
/// action and returns to the feed when the run is finished.
class InstallationScreenViewModel : public vantrel::ProviderViewModel {
    Q_OBJECT
    QML_ELEMENT
    /// The tree of the run: rows of categories, programs and commands, depth first (a list
    /// model).
    Q_PROPERTY(QObject* tree READ treeObject CONSTANT)
    /// The percentage of commands the run has finished with (executed, failed, or not run
    /// after an earlier failure of their program), 0 to 100: full when a run ends.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    /// Whether a command failed and ended its program (the bar then takes the failure colour).
    Q_PROPERTY(bool anyFailed READ anyFailed NOTIFY progressChanged)
    /// Programs that ended failed, and those that ended with allowed failures only.
    Q_PROPERTY(int failedPrograms READ failedPrograms NOTIFY stateChanged)
    Q_PROPERTY(int programsWithWarnings READ programsWithWarnings NOTIFY stateChanged)
    Q_PROPERTY(bool paused READ paused NOTIFY stateChanged)
    Q_PROPERTY(bool aborted READ aborted NOTIFY stateChanged)
    /// Whether pause/resume and abort may be used: before the end, unless aborted.
    Q_PROPERTY(bool controlsEnabled READ controlsEnabled NOTIFY stateChanged)
    /// The seconds shown by the countdown bar (5 down to 1); 0 while there is none.
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY stateChanged)
    /// The text of the error that ended the run or kept it from starting; empty when none.
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    /// Whether building the run's tree failed, so that no run started.
    Q_PROPERTY(bool failedToStart READ failedToStart NOTIFY stateChanged)
    /// Whether the run is over (ended, stopped by an error, or failed to start).
    Q_PROPERTY(bool ended READ ended NOTIFY stateChanged)
    /// Whether the run ended with something to look at (a failed command, an abort, an
    /// error): the page then stays until the user goes back.
    Q_PROPERTY(bool endedWithTrouble READ endedWithTrouble NOTIFY stateChanged)
    /// Whether a command succeeded but asked for a restart of the machine.
    Q_PROPERTY(bool restartNeeded READ restartNeeded NOTIFY stateChanged)
    /// Whether the run's report was written and can be opened.
    Q_PROPERTY(bool reportAvailable READ reportAvailable NOTIFY stateChanged)
    /// The report's HTML file; empty when there is none.
    Q_PROPERTY(QString reportPath READ reportPath NOTIFY stateChanged)
    /// Why the report could not be written; empty when it was (or before the end).
    Q_PROPERTY(QString reportWarning READ reportWarning NOTIFY stateChanged)
public:
    explicit InstallationScreenViewModel(QObject* parent = nullptr);
    ~InstallationScreenViewModel() override;

    [[nodiscard]] QAbstractItemModel* tree() const { return m_tree; }
    [[nodiscard]] QObject* treeObject() const { return m_tree; }
    [[nodiscard]] InstallationTreeModel& treeModel() const { return *m_tree; }
    [[nodiscard]] double progress() const { return m_progress; }
    [[nodiscard]] bool anyFailed() const { return m_anyFailed; }
    [[nodiscard]] int failedPrograms() const;
    [[nodiscard]] int programsWithWarnings() const;
    [[nodiscard]] bool paused() const { return m_status == InstallStatus::paused; }
    [[nodiscard]] bool aborted() const { return m_status == InstallStatus::aborted; }
    [[nodiscard]] bool controlsEnabled() const;
    [[nodiscard]] int secondsLeft() const;
    [[nodiscard]] QString errorText() const { return m_errorText; }
    [[nodiscard]] bool failedToStart() const;
    [[nodiscard]] bool ended() const;
    [[nodiscard]] bool endedWithTrouble() const;
    [[nodiscard]] bool restartNeeded() const;
    [[nodiscard]] bool reportAvailable() const;
    [[nodiscard]] QString reportPath() const;
    [[nodiscard]] QString reportWarning() const;

    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume();
    /// The abort button: pauses the run until the user has answered the cancel dialog.
    Q_INVOKABLE void requestAbort();
    /// "yes" in the cancel dialog.
    Q_INVOKABLE void confirmAbort();
    /// "no" in the cancel dialog.
    Q_INVOKABLE void declineAbort();
    /// Opens the report's HTML file with the system's browser; false when it cannot.
    Q_INVOKABLE bool openReport();

Q_SIGNALS:
    void progressChanged();
    void stateChanged();
    /// The back action asks the user to confirm cancelling the installation.
    void cancelRequested();

protected:
    void start() override;

private:
    void listenTo(const Stream<FeedTree>& stream);
    /// Shows the states of the tree's nodes now, if a look is still pending.
    void showPendingStates();
    void showTreeState();
    void updateProgress();
    /// Whether the run has ended, or never started: nothing is left to cancel.
    [[nodiscard]] bool runOver() const;
    /// The back guard of the page: leaves at once when the run is over; otherwise asks to
    /// cancel (cancelRequested) and stays.
    bool mayLeave();
    void goBackLater();

    InstallationTreeModel* m_tree;
    std::shared_ptr<InstallProgramsController> m_controller;
    std::shared_ptr<Router> m_router;
    Subscription m_runSubscription;
    /// Leaves the page when it is shown again after the countdown ended elsewhere.
    QMetaObject::Connection m_leaveWhenShown;
    /// A snapshot of the tree shown came since the rows were last brought up to date.
    bool m_statesPending = false;
    double m_progress = 0.0;
    bool m_anyFailed = false;
    InstallStatus m_status = InstallStatus::ongoing;
    std::optional<int> m_secondsBeforeEnd;
    QString m_errorText;
    bool m_finished = false;
};

}  // namespace vantrel
