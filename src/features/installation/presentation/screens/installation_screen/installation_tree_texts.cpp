/*
 * Turns command kinds, paths and failures into the texts the installation tree rows show. The
 * static helpers of InstallationTreeModel map each command kind and each failure subtype to a
 * translation key, with the failure's own data as arguments. Two local maps do the same for file
 * operations and refusal reasons. An enum value that none of the switches names yields an empty
 * key.
 */
#include "features/installation/presentation/screens/installation_screen/installation_tree_model.h"

#include <QRegularExpression>

#include "core/data/entities/commands/time_limit.h"
#include "features/installation/domain/failures/failure_file_not_found.h"
#include "features/installation/domain/failures/failure_file_operation.h"
#include "features/installation/domain/failures/failure_refused.h"
#include "features/installation/domain/failures/failure_stopped.h"
#include "features/installation/domain/failures/failure_timed_out.h"
#include "features/installation/domain/failures/failure_unexpected_exit_code.h"
#include "features/installation/domain/failures/failure_unsupported_command.h"

// The texts of the installation tree: command titles, short paths and why a command failed.

namespace vantrel {

namespace {

// Each file operation has its own key; failureText() fills it with the path and the system's
// reason.
QString fileOperationKey(FileOperation operation) {
    switch (operation) {
        case FileOperation::read:
            return QStringLiteral("installFailure.cannotRead");
        case FileOperation::write:
            return QStringLiteral("installFailure.cannotWrite");
        case FileOperation::remove:
            return QStringLiteral("installFailure.cannotDelete");
        case FileOperation::createFolder:
            return QStringLiteral("installFailure.cannotCreateFolder");
        case FileOperation::start:
            return QStringLiteral("installFailure.cannotStart");
    }
    return QString();
}

// Keys for each reason a command was refused. Only notRegularFile takes a second argument, the
// translated file type.
QString refusalKey(RefusalReason reason) {
    switch (reason) {
        case RefusalReason::workingFolder:
            return QStringLiteral("installFailure.refusedWorkingFolder");
        case RefusalReason::catalogue:
            return QStringLiteral("installFailure.refusedCatalogue");
        case RefusalReason::settings:
            return QStringLiteral("installFailure.refusedSettings");
        case RefusalReason::nulCharacter:
            return QStringLiteral("installFailure.refusedNulCharacter");
        case RefusalReason::notRegularFile:
            return QStringLiteral("installFailure.refusedNotRegularFile");
    }
    return QString();
}
}  // namespace

// The keys of the command kinds' titles, used both for command rows and for the
// unsupported-command failure.
QString InstallationTreeModel::commandTitleKey(CommandName name) {
    switch (name) {
        case CommandName::exec:
            return QStringLiteral("commandNames.execute");
        case CommandName::copy:
            return QStringLiteral("commandNames.copy");
        case CommandName::delete_:
            return QStringLiteral("commandNames.delete");
        case CommandName::move:
            return QStringLiteral("commandNames.move");
        case CommandName::makedir:
            return QStringLiteral("commandNames.makedir");
    }
    return QString();
}

QString InstallationTreeModel::baseName(const QString& path) {
    // Matches a backslash or a slash, so paths written in either style split the same way.
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    QString trimmed = path;
    // Trailing separators are dropped, but one character always stays: "/" stays "/", and
    // "C:\dir\" becomes "C:\dir".
    while (trimmed.size() > 1 && (trimmed.endsWith(u'\\') || trimmed.endsWith(u'/'))) {
        trimmed.chop(1);
    }
    const QStringList parts = trimmed.split(separators);
    // The last part is the name, so "C:\dir\setup.exe" gives "setup.exe". When that part is empty,
    // as for "/" or the empty path, the trimmed path is returned whole.
    return parts.isEmpty() || parts.last().isEmpty() ? trimmed : parts.last();
}

QString InstallationTreeModel::failureText(const InstallFailure& failure,
                                           const Translator& translator) {
    // The failure subtypes are tried in this order. The first match gives the text, and any other
    // failure gets the generic key at the end.
    if (const auto* exit = dynamic_cast<const FailureUnexpectedExitCode*>(&failure)) {
        const QString expected = QString::number(exit->expectedExitCode());
        // A crash reports only the expected code. A normal exit reports the code received, then
        // the code expected.
        if (exit->crashed())
            return translator.tr(QStringLiteral("installFailure.crashed"), {expected});
        return translator.tr(QStringLiteral("installFailure.unexpectedExitCode"),
                             {QString::number(exit->exitCode()), expected});
    }
    if (const auto* missing = dynamic_cast<const FailureFileNotFound*>(&failure)) {
        return translator.tr(QStringLiteral("installFailure.fileNotFound"), {missing->path()});
    }
    if (dynamic_cast<const FailureStopped*>(&failure)) {
        return translator.tr(QStringLiteral("installFailure.stopped"));
    }
    if (const auto* timedOut = dynamic_cast<const FailureTimedOut*>(&failure)) {
        return translator.tr(QStringLiteral("installFailure.timedOut"),
                             {time_limits::toText(timedOut->limit())});
    }
    if (const auto* operation = dynamic_cast<const FailureFileOperation*>(&failure)) {
        return translator.tr(fileOperationKey(operation->operation()),
                             {operation->path(), operation->reason()});
    }
    if (const auto* refused = dynamic_cast<const FailureRefused*>(&failure)) {
        if (refused->reason() == RefusalReason::notRegularFile) {
            // The file type is itself translated from a key built from detail(), then passed as
            // the second argument.
            const QString type =
                translator.tr(QStringLiteral("installFailure.fileTypes.") + refused->detail());
            return translator.tr(refusalKey(refused->reason()), {refused->text(), type});
        }
        return translator.tr(refusalKey(refused->reason()), {refused->text()});
    }
    if (const auto* unsupported = dynamic_cast<const FailureUnsupportedCommand*>(&failure)) {
        return translator.tr(QStringLiteral("installFailure.unsupportedCommand"),
                             {translator.tr(commandTitleKey(unsupported->commandName()))});
    }
    return translator.tr(QStringLiteral("installFailure.unknown"));
}

}  // namespace vantrel
