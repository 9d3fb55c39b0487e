#include "features/installation/domain/command_executor/executors/command_executor_copy.h"

#include <QFileInfo>
#include <functional>

#include "features/installation/domain/command_executor/background_work.h"
#include "features/installation/domain/command_executor/file_operations.h"
#include "features/installation/domain/command_executor/file_refusals.h"
#include "features/installation/domain/failures/failure_file_not_found.h"
#include "features/installation/domain/failures/failure_file_operation.h"

namespace vantrel {

namespace {

QString baseName(const QString& path) {
    QString trimmed = path;
    while (FileOperations::writtenAsFolder(trimmed)) trimmed.chop(1);
    return QFileInfo(trimmed).fileName();
}

}  // namespace

QCoro::Task<InstallResult<CommandCopy>> CommandExecutorCopy::call(CommandCopy command) {
    // Both kinds are decided now, by what is on disk, not by what was there when the command
    // was read: an earlier command of the same run may have made the folder.
    const QString source = command.sourceFile().path();
    const QString destination = command.destinationFile().path();
    const FileOperations::Kind sourceKind =
        source.isEmpty() ? FileOperations::Kind::missing : FileOperations::kindOf(source);
    if (sourceKind == FileOperations::Kind::missing ||
        (sourceKind == FileOperations::Kind::file && FileOperations::writtenAsFolder(source))) {
        co_return InstallResult<CommandCopy>::failure(
            std::make_shared<FailureFileNotFound>(source));
    }
    if (sourceKind == FileOperations::Kind::file) {
        if (auto refused = file_refusals::forType(source)) {
            co_return InstallResult<CommandCopy>::failure(std::move(refused));
        }
    }
    const FileOperations::Kind destinationKind = FileOperations::kindOf(destination);
    const QString shownDestination = destination.isEmpty() ? QStringLiteral(".") : destination;

    // Named before it is awaited: g++ 12 destroys a lambda temporary that is passed to a
    // coroutine inside co_await twice.
    std::function<void()> work;
    if (sourceKind == FileOperations::Kind::directory) {
        if (destinationKind == FileOperations::Kind::file) {
            co_return InstallResult<CommandCopy>::failure(std::make_shared<FailureFileOperation>(
                FileOperation::write, shownDestination,
                FileOperations::reasonText(std::errc::not_a_directory)));
        }
        // Every file of the tree, and the folders made for it, are judged before the copy.
        work = [source, destination] {
            FileOperations::copyDirectoryRecursively(source, destination);
        };
    } else {
        QString target = destination;
        if (destinationKind == FileOperations::Kind::directory) {
            target = FileOperations::childPath(destination, baseName(source));
        } else if (FileOperations::writtenAsFolder(destination)) {
            // Written as a folder, and no folder is there: it is not made up here.
            co_return InstallResult<CommandCopy>::failure(std::make_shared<FailureFileOperation>(
                FileOperation::write, shownDestination,
                destinationKind == FileOperations::Kind::file
                    ? FileOperations::reasonText(std::errc::not_a_directory)
                    : FileOperations::reasonText(std::errc::no_such_file_or_directory)));
        }
        if (auto refused = file_refusals::forWriting(target)) {
            co_return InstallResult<CommandCopy>::failure(std::move(refused));
        }
        work = [source, target] { FileOperations::copyFile(source, target); };
    }
    try {
        co_await runInBackground(std::move(work));
    } catch (const FileRefusalError& error) {
        co_return InstallResult<CommandCopy>::failure(error.failure());
    } catch (const FileOperationError& error) {
        co_return InstallResult<CommandCopy>::failure(std::make_shared<FailureFileOperation>(
            error.operation(), error.path(), error.reason()));
    }
    co_return InstallResult<CommandCopy>::success(std::move(command));
}

}  // namespace vantrel
