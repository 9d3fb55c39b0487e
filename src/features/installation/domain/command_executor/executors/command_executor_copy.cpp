#include "features/installation/domain/command_executor/executors/command_executor_copy.h"

#include <QFileInfo>
#include <functional>

#include "features/installation/domain/command_executor/background_work.h"
#include "features/installation/domain/command_executor/file_operations.h"
#include "features/installation/domain/failures/failure_file_not_found.h"

namespace vantrel {

QCoro::Task<InstallResult<CommandCopy>> CommandExecutorCopy::call(CommandCopy command) {
    const FileSystemEntity source = command.sourceFile();
    const FileSystemEntity destination = command.destinationFile();
    if (!FileOperations::exists(source)) {
        co_return InstallResult<CommandCopy>::failure(
            std::make_shared<FailureFileNotFound>(source.path()));
    }
    // Named before it is awaited: g++ 12 destroys a lambda temporary that is passed to a
    // coroutine inside co_await twice.
    std::function<void()> work;
    if (source.isFile() && destination.isDirectory()) {
        work = [from = source.path(),
                to = FileOperations::childPath(destination.path(),
                                               QFileInfo(source.path()).fileName())] {
            FileOperations::copyFile(from, to);
        };
    } else if (source.isFile()) {
        work = [from = source.path(), to = destination.path()] {
            FileOperations::copyFile(from, to);
        };
    } else if (destination.isDirectory()) {
        work = [from = source.path(), to = destination.path()] {
            FileOperations::copyDirectoryRecursively(from, to);
        };
    }
    if (work) co_await runInBackground(std::move(work));
    // A folder onto a file reference copies nothing.
    co_return InstallResult<CommandCopy>::success(std::move(command));
}

}  // namespace vantrel
