#include "features/installation/domain/command_executor/executors/command_executor_move.h"

#include <QFileInfo>

#include "features/installation/domain/command_executor/file_operations.h"
#include "features/installation/domain/command_executor/file_refusals.h"
#include "features/installation/domain/failures/failure_file_not_found.h"

namespace vantrel {

CommandExecutorMove::CommandExecutorMove(std::shared_ptr<CommandExecutorCopy> copyExecutor,
                                         std::shared_ptr<CommandExecutorDelete> deleteExecutor)
    : m_copyExecutor(std::move(copyExecutor)), m_deleteExecutor(std::move(deleteExecutor)) {}

QCoro::Task<InstallResult<CommandMove>> CommandExecutorMove::call(CommandMove command) {
    // The paths go on as written: a trailing separator says "a folder" to the copy step.
    const QString source = command.sourceFile().path();
    const QString destination = command.destinationFile().path();

    if (source.isEmpty()) {
        co_return InstallResult<CommandMove>::failure(
            std::make_shared<FailureFileNotFound>(source));
    }
    // The source is deleted at the end: judged before anything is copied, a folder that holds
    // one of Vantrel's own files included.
    if (auto refused = file_refusals::forRemoving(source)) {
        co_return InstallResult<CommandMove>::failure(std::move(refused));
    }
    // Only a file moves; a folder, or a path written as one, is not there as a file.
    if (FileOperations::writtenAsFolder(source) ||
        FileOperations::kindOf(source) != FileOperations::Kind::file) {
        co_return InstallResult<CommandMove>::failure(
            std::make_shared<FailureFileNotFound>(source));
    }
    // And only a regular file: a FIFO would keep the copy waiting for a writer.
    if (auto refused = file_refusals::forType(source)) {
        co_return InstallResult<CommandMove>::failure(std::move(refused));
    }
    const bool intoFolder = FileOperations::kindOf(destination) == FileOperations::Kind::directory;
    const QString target =
        intoFolder ? FileOperations::childPath(destination, QFileInfo(source).fileName())
                   : destination;
    if (auto refused = file_refusals::forWriting(target)) {
        co_return InstallResult<CommandMove>::failure(std::move(refused));
    }
    // Moving a file onto itself: the copy step would do nothing and the delete step would
    // then remove the only copy.
    if (FileOperations::isSameFile(source, target.isEmpty() ? QStringLiteral(".") : target)) {
        // The analyzer takes the coroutine's own copy of its parameter for a first move.
        // NOLINTNEXTLINE(clang-analyzer-cplusplus.Move)
        co_return InstallResult<CommandMove>::success(std::move(command));
    }

    auto copyExecutor = m_copyExecutor;
    auto deleteExecutor = m_deleteExecutor;
    CommandCopy copy(QString(), QString(), -1, FileSystemEntity::file(source),
                     FileSystemEntity(destination, intoFolder ? FileSystemEntity::Kind::Directory
                                                              : FileSystemEntity::Kind::File));
    const auto copied = co_await copyExecutor->call(std::move(copy));
    if (copied.isFailure()) co_return InstallResult<CommandMove>::failure(copied.failureValue());

    CommandDelete removal(QString(), QString(), -1, FileSystemEntity::file(source), false);
    const auto deleted = co_await deleteExecutor->call(std::move(removal));
    if (deleted.isFailure()) co_return InstallResult<CommandMove>::failure(deleted.failureValue());
    co_return InstallResult<CommandMove>::success(std::move(command));
}

}  // namespace vantrel
