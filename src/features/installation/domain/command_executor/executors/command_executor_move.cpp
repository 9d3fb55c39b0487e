#include "features/installation/domain/command_executor/executors/command_executor_move.h"

#include <QFileInfo>

#include "features/installation/domain/command_executor/file_operations.h"
#include "features/installation/domain/failures/failure_file_not_found.h"
#include "features/installation/domain/failures/failure_refused.h"

namespace vantrel {

CommandExecutorMove::CommandExecutorMove(std::shared_ptr<CommandExecutorCopy> copyExecutor,
                                         std::shared_ptr<CommandExecutorDelete> deleteExecutor)
    : m_copyExecutor(std::move(copyExecutor)), m_deleteExecutor(std::move(deleteExecutor)) {}

QCoro::Task<InstallResult<CommandMove>> CommandExecutorMove::call(CommandMove command) {
    // The paths go on as written: a trailing separator says "a folder" to the copy step.
    const QString source = command.sourceFile().path();
    const QString destination = command.destinationFile().path();

    // Only a file moves; a folder, or a path written as one, is not there as a file.
    if (source.isEmpty() || FileOperations::writtenAsFolder(source) ||
        FileOperations::kindOf(source) != FileOperations::Kind::file) {
        co_return InstallResult<CommandMove>::failure(
            std::make_shared<FailureFileNotFound>(source));
    }
    // The source is deleted at the end: refused before anything is copied.
    if (const auto refusal = FileOperations::protectionOf(source)) {
        co_return InstallResult<CommandMove>::failure(
            std::make_shared<FailureRefused>(*refusal, source));
    }
    // Moving a file onto itself: the copy step would do nothing and the delete step would
    // then remove the only copy.
    const bool intoFolder = FileOperations::kindOf(destination) == FileOperations::Kind::directory;
    const QString target =
        intoFolder ? FileOperations::childPath(destination, QFileInfo(source).fileName())
                   : destination;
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
