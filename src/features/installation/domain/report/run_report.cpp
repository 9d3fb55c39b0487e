/*
 * Gathers what a run report shows: the outcome's name, and counts over the feed tree's categories,
 * programs and commands. It also records the machine, account and version the run was on, and
 * plain texts that write keys with their arguments and failures by class name.
 */
#include "features/installation/domain/report/run_report.h"

#include <QSysInfo>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: lmcons.h needs its types.
#include <lmcons.h>
#ifdef _MSC_VER
#pragma comment(lib, "advapi32.lib")
#endif
#else
#include <pwd.h>
#include <unistd.h>

#include <vector>
#endif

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
    // Commands whose state falls to default are counted in commands but in no state bucket, so the
    // buckets can add up to less than commands.
    totals.categories = int(tree.size());
    for (const InteractableCategoryPtr& category : tree) {
        totals.programs += int(category->programs.size());
        for (const InteractableProgramPtr& program : category->programs) {
            totals.commands += int(program->commands.size());
            // Ignored failures are first counted per program, so that the program's own state can
            // tell a clean success from one with warnings.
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
                    // This counts programs, not failures: a done program with two ignored failures
                    // adds 1 here.
                    totals.programsWithWarnings += ignored > 0;
                    break;
                case ExecutionState::failed:
                    ++totals.programsFailed;
                    break;
                default:
                    // Any program state other than executed or failed counts as not run.
                    ++totals.programsNotRun;
                    break;
            }
        }
    }
    return totals;
}

namespace {

/// The name of the account the process runs as.
QString currentUser() {
#ifdef Q_OS_WIN
    wchar_t name[UNLEN + 1];
    DWORD size = UNLEN + 1;
    // size comes back counting the terminating NUL, so size > 1 rejects an empty name and size - 1
    // drops the NUL. For a five-letter name, size is 6.
    if (GetUserNameW(name, &size) && size > 1) {
        return QString::fromWCharArray(name, qsizetype(size) - 1);
    }
    return qEnvironmentVariable("USERNAME");
#else
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("LOGNAME");
    if (!user.isEmpty()) return user;
    // Unset in services, containers and remote commands: the account database knows it.
    const uid_t uid = ::geteuid();
    // If the entry's strings do not fit, getpwuid_r fails rather than overflowing, and the code
    // below falls back to the numeric id.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // Success needs a zero result, a found entry and a non-empty name. An unknown uid returns zero
    // with found left null.
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name) {
        return QString::fromLocal8Bit(found->pw_name);
    }
    // With no name to be found, the numeric id is reported, for example "1000".
    return QString::number(uid);
#endif
}

}  // namespace

// Fills machine, user and version; every other field keeps its default.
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
            // The key "k" with the args a and b gives "k a b"; with no args, the key alone.
            return args.isEmpty() ? key : key + QLatin1Char(' ') + args.join(QLatin1Char(' '));
        },
        [](const InstallFailure& failure) { return failure.toString(); }};
}

}  // namespace vantrel
