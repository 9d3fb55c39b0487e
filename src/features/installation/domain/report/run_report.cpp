#include "features/installation/domain/report/run_report.h"

#include <QSysInfo>

#include "core/version/version.h"
#include "features/installation/domain/failures/install_failure.h"

namespace vantrel {

QString runOutcomeName(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::completed:
            return QStringLiteral("completed");
        case RunOutcome::aborted:
            return QStringLiteral("aborted");
        case RunOutcome::error:
            return QStringLiteral("error");
        case RunOutcome::notStarted:
            return QStringLiteral("notStarted");
    }
    return QString();
}

RunTotals RunTotals::of(const FeedTree& tree) {
    RunTotals totals;
    totals.categories = int(tree.size());
    for (const InteractableCategoryPtr& category : tree) {
        totals.programs += int(category->programs.size());
        for (const InteractableProgramPtr& program : category->programs) {
            totals.commands += int(program->commands.size());
            int ignored = 0;
            for (const InteractableCommandPtr& command : program->commands) {
                switch (command->executionState) {
                    case ExecutionState::executed:
                        ++totals.executed;
                        break;
                    case ExecutionState::failed:
                        ++totals.failed;
                        ignored += command->failureIgnored();
                        break;
                    case ExecutionState::aborted:
                        ++totals.aborted;
                        break;
                    case ExecutionState::notRun:
                        ++totals.notRun;
                        break;
                    case ExecutionState::idle:
                        ++totals.notReached;
                        break;
                    default:
                        break;
                }
                if (command->restartNeeded) ++totals.restartNeeded;
            }
            totals.ignored += ignored;
            switch (program->executionState) {
                case ExecutionState::executed:
                    ++totals.programsDone;
                    totals.programsWithWarnings += ignored > 0;
                    break;
                case ExecutionState::failed:
                    ++totals.programsFailed;
                    break;
                default:
                    ++totals.programsNotRun;
                    break;
            }
        }
    }
    return totals;
}

namespace {

QString currentUser() {
#ifdef Q_OS_WIN
    QString user = qEnvironmentVariable("USERNAME");
#else
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("LOGNAME");
#endif
    return user;
}

}  // namespace

RunReport RunReport::here() {
    RunReport report;
    report.machine = QSysInfo::machineHostName();
    report.user = currentUser();
    report.version = vantrelVersion();
    return report;
}

RunReportTexts RunReportTexts::plain() {
    return RunReportTexts{
        [](const QString& key, const QStringList& args) {
            return args.isEmpty() ? key : key + QLatin1Char(' ') + args.join(QLatin1Char(' '));
        },
        [](const InstallFailure& failure) { return failure.toString(); }};
}

}  // namespace vantrel
