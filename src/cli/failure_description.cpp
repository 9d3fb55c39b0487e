#include "cli/failure_description.h"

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

QString refusalText(const FailureRefused& refused) {
    switch (refused.reason()) {
        case RefusalReason::workingFolder:
            return QStringLiteral("refused: %1 is the working folder or holds it")
                .arg(refused.text());
        case RefusalReason::catalogue:
            return QStringLiteral("refused: %1 is or holds the catalogue").arg(refused.text());
        case RefusalReason::settings:
            return QStringLiteral("refused: %1 is or holds the settings file").arg(refused.text());
        case RefusalReason::nulCharacter:
            return QStringLiteral("refused: %1 holds a NUL character").arg(refused.text());
    }
    return QString();
}

}  // namespace

QString failureText(const InteractableCommand& command) {
    const InstallFailure* failure = command.failure.get();
    if (const auto* exit = dynamic_cast<const FailureUnexpectedExitCode*>(failure)) {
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
    return failure ? failure->toString() : QString();
}

QByteArray failureJson(const InteractableCommand& command) {
    const InstallFailure* failure = command.failure.get();
    if (const auto* exit = dynamic_cast<const FailureUnexpectedExitCode*>(failure)) {
        JsonMembers members;
        members.add("failure", "\"unexpectedExitCode\"");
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
        return JsonMembers()
            .add("failure", "\"refused\"")
            .add("reason", CommandJsonWriter::string(FailureRefused::reasonName(refused->reason())))
            .add("path", CommandJsonWriter::string(refused->text()))
            .object();
    }
    if (const auto* unsupported = dynamic_cast<const FailureUnsupportedCommand*>(failure)) {
        return JsonMembers()
            .add("failure", "\"unsupportedCommand\"")
            .add("kind", CommandJsonWriter::string(commandNameText(unsupported->commandName())))
            .object();
    }
    if (failure) {
        return JsonMembers()
            .add("failure", CommandJsonWriter::string(failure->toString()))
            .object();
    }
    return "null";
}

}  // namespace vantrel
