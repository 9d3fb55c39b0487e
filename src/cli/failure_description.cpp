#include "cli/failure_description.h"

#include "cli/command_json_writer.h"
#include "features/installation/domain/failures/failure_file_not_found.h"
#include "features/installation/domain/failures/failure_stopped.h"
#include "features/installation/domain/failures/failure_unexpected_exit_code.h"
#include "features/installation/domain/failures/failure_unsupported_command.h"

namespace vantrel {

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
