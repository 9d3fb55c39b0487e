#include "features/installation/domain/command_executor/executors/command_executor_delete.h"

#include "features/installation/domain/command_executor/background_work.h"
#include "features/installation/domain/command_executor/file_operations.h"
#include "features/installation/domain/failures/failure_file_not_found.h"

namespace vantrel {

QCoro::Task<InstallResult<CommandDelete>> CommandExecutorDelete::call(CommandDelete command) {
    const FileSystemEntity target = command.targetEntity();
    if (!FileOperations::exists(target)) {
        co_return InstallResult<CommandDelete>::failure(
            std::make_shared<FailureFileNotFound>(target.path()));
    }
    // `recursive` is deliberately not consulted: a folder always goes with its contents.
    if (target.isDirectory()) {
        // Named before it is awaited: g++ 12 destroys a lambda temporary that is passed to a
        // coroutine inside co_await twice.
        auto work = [target] { FileOperations::remove(target); };
        co_await runInBackground(std::move(work));
    } else {
        FileOperations::remove(target);
    }
    co_return InstallResult<CommandDelete>::success(std::move(command));
}

}  // namespace vantrel
