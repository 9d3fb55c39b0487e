#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/data/models/interactable_category.h"

namespace vantrel {

class InstallFailure;

/// How an installation run came to its end.
enum class RunOutcome {
    completed,   ///< every command was tried (some may have failed)
    aborted,     ///< the user aborted or stopped it
    error,       ///< an unforeseen error ended it
    notStarted,  ///< it could not start (the tree could not be built)
};

[[nodiscard]] QString runOutcomeName(RunOutcome outcome);

/// The counts of a run's tree.
struct RunTotals {
    int categories = 0;
    int programs = 0;
    int commands = 0;
    int executed = 0;
    int failed = 0;   ///< every failed command, those allowed to fail included
    int ignored = 0;  ///< failed commands that let their program go on
    int aborted = 0;
    int notRun = 0;      ///< commands not run because an earlier command of their program failed
    int notReached = 0;  ///< commands still idle (never reached, as after an abort)
    int restartNeeded = 0;
    int programsDone = 0;          ///< programs that ended executed (with warnings or not)
    int programsWithWarnings = 0;  ///< of those, the ones with allowed failures
    int programsFailed = 0;
    int programsNotRun = 0;  ///< programs that did not end: never reached, aborted, stopped

    /// Failed commands that ended their program.
    [[nodiscard]] int failedForGood() const { return failed - ignored; }

    [[nodiscard]] static RunTotals of(const FeedTree& tree);
};

/// Everything a run's report tells: when and where it ran, how it ended, and its tree with
/// the state, duration, failure and output of every command.
struct RunReport {
    QDateTime startedAt;  ///< UTC
    QDateTime endedAt;    ///< UTC
    QString machine;
    QString user;
    QString version;
    RunOutcome outcome = RunOutcome::completed;
    /// Why the run ended with an error or could not start; empty otherwise.
    QString errorText;
    FeedTree tree;

    /// A report of this machine, user and Vantrel version; the rest is to be filled in.
    [[nodiscard]] static RunReport here();
};

/// The texts of a report for people: labels by translation key, and the reason of a failure.
struct RunReportTexts {
    std::function<QString(const QString& key, const QStringList& args)> label;
    std::function<QString(const InstallFailure& failure)> failure;

    /// English-free fallbacks: the keys themselves and the failure kinds' names.
    [[nodiscard]] static RunReportTexts plain();
};

}  // namespace vantrel
