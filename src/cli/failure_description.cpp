/*
 * Describes why an installation command failed, once as a sentence for the text output and once as
 * a JSON object for --json. Both functions test the command's failure against the same concrete
 * failure types in the same order using dynamic_cast, so a new failure kind needs a branch in
 * each. Kinds with no branch fall back to the failure's own toString. A command without a failure
 * gives an empty string or the JSON literal null.
 */
#include "cli/failure_description.h"

#include <QDir>

#include "cli/command_json_writer.h"
#include "core/data/entities/commands/time_limit.h"
#include "features/installation/domain/failures/failure_file_not_found.h"
#include "features/installation/domain/failures/failure_file_operation.h"
#include "features/installation/domain/failures/failure_refused.h"
#include "features/installation/domain/failures/failure_stopped.h"
#include "features/installation/domain/failures/failure_timed_out.h"
#include "features/installation/domain/failures/failure_unexpected_exit_code.h"
#include "features/installation/domain/failures/failure_unsupported_command.h"

namespace vantrel {

namespace {

// Turns a file operation into the verb phrase that failureText places before the path; a value
// outside the listed cases gives an empty phrase.
QString operationText(FileOperation operation) {
    switch (operation) {
        case FileOperation::read:
            return QStringLiteral("cannot read");
        case FileOperation::write:
            return QStringLiteral("cannot write");
        case FileOperation::remove:
            return QStringLiteral("cannot delete");
        case FileOperation::createFolder:
            return QStringLiteral("cannot create the folder");
        case FileOperation::start:
            return QStringLiteral("cannot start");
    }
    return QString();
}

/// What Vantrel keeps that the refusal protects.
QString ownFileText(RefusalReason reason) {
    // default covers workingFolder and any reason without a case of its own, and names the working
    // folder.
    switch (reason) {
        case RefusalReason::catalogue:
            return QStringLiteral("Vantrel's catalogue");
        case RefusalReason::settings:
            return QStringLiteral("Vantrel's settings file");
        default:
            return QStringLiteral("the working folder");
    }
}

// Maps a file type name to a phrase with its article; any other name becomes "a special file".
QString fileTypeText(const QString& type) {
    if (type == QLatin1String("fifo")) return QStringLiteral("a FIFO");
    if (type == QLatin1String("socket")) return QStringLiteral("a socket");
    if (type == QLatin1String("blockDevice")) return QStringLiteral("a block device");
    if (type == QLatin1String("characterDevice")) return QStringLiteral("a character device");
    return QStringLiteral("a special file");
}

// nulCharacter and notRegularFile have sentences of their own; the other three reasons fall
// through to a sentence built from the relation and the protected file.
QString refusalText(const FailureRefused& refused) {
    switch (refused.reason()) {
        case RefusalReason::nulCharacter:
            return QStringLiteral("refused: %1 holds a NUL character").arg(refused.text());
        case RefusalReason::notRegularFile:
            return QStringLiteral("refused: %1 is not a regular file or folder (%2)")
                .arg(refused.text(), fileTypeText(refused.detail()));
        case RefusalReason::workingFolder:
        case RefusalReason::catalogue:
        case RefusalReason::settings:
            break;
    }
    // If the relation matches none of the cases, text stays empty.
    const QString what = ownFileText(refused.reason());
    QString text;
    switch (refused.relation()) {
        case RefusalRelation::is:
            text = QStringLiteral("refused: %1 is %2").arg(refused.text(), what);
            break;
        case RefusalRelation::holds:
            text = QStringLiteral("refused: %1 holds %2").arg(refused.text(), what);
            break;
        case RefusalRelation::inside:
            text = QStringLiteral("refused: %1 is inside %2").arg(refused.text(), what);
            break;
    }
    // Which file it is, when the path spells it otherwise.
    const QString file = refused.detail();
    // The detail is appended only when it adds something: it must not be empty, not ".", and
    // differ from the refused path once separators are normalised. So a detail of a\b for the path
    // a/b adds nothing, but a different file does.
    if (!file.isEmpty() && file != QLatin1String(".") &&
        QDir::fromNativeSeparators(file) != QDir::fromNativeSeparators(refused.text())) {
        text += QStringLiteral(" (%1)").arg(file);
    }
    return text;
}

}  // namespace

// The first type that matches decides the sentence; dynamic_cast on a null failure yields null for
// every type, so a null failure reaches the last line.
QString failureText(const InteractableCommand& command) {
    const InstallFailure* failure = command.failure.get();
    if (const auto* exit = dynamic_cast<const FailureUnexpectedExitCode*>(failure)) {
        // A crashed process has no meaningful exit code, so only the expected code is named.
        if (exit->crashed()) {
            return QStringLiteral("the process ended abnormally, expected exit code %1")
                .arg(exit->expectedExitCode());
        }
        return QStringLiteral("exit code %1, expected %2")
            .arg(exit->exitCode())
            .arg(exit->expectedExitCode());
    }
    if (const auto* missing = dynamic_cast<const FailureFileNotFound*>(failure)) {
        return QStringLiteral("not found: %1").arg(missing->path());
    }
    if (dynamic_cast<const FailureStopped*>(failure)) {
        return QStringLiteral("ended when the installation was stopped");
    }
    if (const auto* timedOut = dynamic_cast<const FailureTimedOut*>(failure)) {
        return QStringLiteral("did not finish within %1 and was ended")
            .arg(time_limits::toText(timedOut->limit()));
    }
    if (const auto* operation = dynamic_cast<const FailureFileOperation*>(failure)) {
        return QStringLiteral("%1 %2: %3")
            .arg(operationText(operation->operation()), operation->path(), operation->reason());
    }
    if (const auto* refused = dynamic_cast<const FailureRefused*>(failure)) {
        return refusalText(*refused);
    }
    if (const auto* unsupported = dynamic_cast<const FailureUnsupportedCommand*>(failure)) {
        return QStringLiteral("unsupported command kind: %1")
            .arg(commandNameText(unsupported->commandName()));
    }
    // A failure kind without a branch of its own is described by its own toString; no failure at
    // all gives an empty string.
    return failure ? failure->toString() : QString();
}

// Gives the same cases as failureText in machine form: "failure" always comes first and names the
// kind, followed by that kind's fields.
QByteArray failureJson(const InteractableCommand& command) {
    const InstallFailure* failure = command.failure.get();
    if (const auto* exit = dynamic_cast<const FailureUnexpectedExitCode*>(failure)) {
        JsonMembers members;
        members.add("failure", "\"unexpectedExitCode\"");
        // A crash sets "crashed": true in place of "returned", so exactly one of the two keys is
        // present.
        if (exit->crashed()) {
            members.add("crashed", "true");
        } else {
            members.add("returned", QByteArray::number(exit->exitCode()));
        }
        return members.add("expected", QByteArray::number(exit->expectedExitCode())).object();
    }
    if (const auto* missing = dynamic_cast<const FailureFileNotFound*>(failure)) {
        return JsonMembers()
            .add("failure", "\"fileNotFound\"")
            .add("path", CommandJsonWriter::string(missing->path()))
            .object();
    }
    if (dynamic_cast<const FailureStopped*>(failure)) {
        return JsonMembers().add("failure", "\"stopped\"").object();
    }
    if (const auto* timedOut = dynamic_cast<const FailureTimedOut*>(failure)) {
        return JsonMembers()
            .add("failure", "\"timedOut\"")
            .add("limitSeconds", QByteArray::number(qint64(timedOut->limit().count())))
            .object();
    }
    if (const auto* operation = dynamic_cast<const FailureFileOperation*>(failure)) {
        return JsonMembers()
            .add("failure", "\"fileOperation\"")
            .add("operation", CommandJsonWriter::string(
                                  FailureFileOperation::operationName(operation->operation())))
            .add("path", CommandJsonWriter::string(operation->path()))
            .add("reason", CommandJsonWriter::string(operation->reason()))
            .object();
    }
    if (const auto* refused = dynamic_cast<const FailureRefused*>(failure)) {
        JsonMembers members;
        members.add("failure", "\"refused\"")
            .add("reason", CommandJsonWriter::string(FailureRefused::reasonName(refused->reason())))
            .add("path", CommandJsonWriter::string(refused->text()));
        // For notRegularFile the detail is the file type, not a file. For the other reasons
        // ownFile and relation are written only when a detail exists, unlike the text form, which
        // also drops a detail of "." or one equal to the path.
        if (refused->reason() == RefusalReason::notRegularFile) {
            members.add("fileType", CommandJsonWriter::string(refused->detail()));
        } else if (!refused->detail().isEmpty()) {
            members.add("ownFile", CommandJsonWriter::string(refused->detail()))
                .add("relation",
                     CommandJsonWriter::string(FailureRefused::relationName(refused->relation())));
        }
        return members.object();
    }
    if (const auto* unsupported = dynamic_cast<const FailureUnsupportedCommand*>(failure)) {
        return JsonMembers()
            .add("failure", "\"unsupportedCommand\"")
            .add("kind", CommandJsonWriter::string(commandNameText(unsupported->commandName())))
            .object();
    }
    // An unknown failure kind puts its toString text in "failure" itself, so a reader sees free
    // text there instead of one of the fixed kind names.
    if (failure) {
        return JsonMembers()
            .add("failure", CommandJsonWriter::string(failure->toString()))
            .object();
    }
    // The JSON literal null, not an object, for a command that has no failure.
    return "null";
}

}  // namespace vantrel
