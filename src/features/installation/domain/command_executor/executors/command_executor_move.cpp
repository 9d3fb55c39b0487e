#include "features/installation/domain/command_executor/executors/command_executor_move.h"

#include <QFileInfo>

#include "features/installation/domain/command_executor/file_operations.h"
#include "features/installation/domain/failures/failure_file_not_found.h"

namespace vantrel {

namespace {

QString absolutePath(const QString& path) {
    // An empty path must stay empty: made absolute it would name the working folder.
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

}  // namespace

CommandExecutorMove::CommandExecutorMove(std::shared_ptr<CommandExecutorCopy> copyExecutor,
                                         std::shared_ptr<CommandExecutorDelete> deleteExecutor)
    : m_copyExecutor(std::move(copyExecutor)), m_deleteExecutor(std::move(deleteExecutor)) {}

QCoro::Task<InstallResult<CommandMove>> CommandExecutorMove::call(CommandMove command) {
    const FileSystemEntity source =
        FileSystemEntity::file(absolutePath(command.sourceFile().path()));
    const FileSystemEntity destination =
        FileSystemEntity::file(absolutePath(command.destinationFile().path()));

    // Moving a file onto itself: the copy step would do nothing and the delete step would
    // then remove the only copy.
    if (FileOperations::exists(source) &&
        FileOperations::isSameFile(source.path(), destination.path())) {
        co_return InstallResult<CommandMove>::success(std::move(command));
    }

    auto copyExecutor = m_copyExecutor;
    auto deleteExecutor = m_deleteExecutor;
    CommandCopy copy(QString(), QString(), -1, source, destination);
    const auto copied = co_await copyExecutor->call(std::move(copy));
    if (copied.isFailure()) {
        // The missing path as the command names it, not as made absolute here.
        if (dynamic_cast<const FailureFileNotFound*>(copied.failureValue().get()) != nullptr) {
            co_return InstallResult<CommandMove>::failure(
                std::make_shared<FailureFileNotFound>(command.sourceFile().path()));
        }
        co_return InstallResult<CommandMove>::failure(copied.failureValue());
    }

    CommandDelete removal(QString(), QString(), -1, source, false);
    const auto deleted = co_await deleteExecutor->call(std::move(removal));
    if (deleted.isFailure()) co_return InstallResult<CommandMove>::failure(deleted.failureValue());
    co_return InstallResult<CommandMove>::success(std::move(command));
}

}  // namespace vantrel
