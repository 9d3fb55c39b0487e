#include "features/installation/domain/command_executor/executors/command_executor_delete.h"

#include "features/installation/domain/command_executor/background_work.h"
#include "features/installation/domain/command_executor/file_operations.h"
#include "features/installation/domain/command_executor/file_refusals.h"
#include "features/installation/domain/failures/failure_file_not_found.h"
#include "features/installation/domain/failures/failure_file_operation.h"

namespace vantrel {

QCoro::Task<InstallResult<CommandDelete>> CommandExecutorDelete::call(CommandDelete command) {
    const QString target = command.targetEntity().path();
    if (auto refused = file_refusals::forRemoving(target)) {
        co_return InstallResult<CommandDelete>::failure(std::move(refused));
    }
    // What is there now goes, whatever was there when the command was read. `recursive` is
    // deliberately not consulted: a folder always goes with its contents.
    // Named before it is awaited: g++ 12 destroys a lambda temporary that is passed to a
    // coroutine inside co_await twice.
    auto work = [target] { return FileOperations::remove(target); };
    bool removed = false;
    try {
        removed = co_await runInBackground(std::move(work));
    } catch (const FileOperationError& error) {
        co_return InstallResult<CommandDelete>::failure(std::make_shared<FailureFileOperation>(
            error.operation(), error.path(), error.reason()));
    }
    if (!removed) {
        co_return InstallResult<CommandDelete>::failure(
            std::make_shared<FailureFileNotFound>(target));
    }
    co_return InstallResult<CommandDelete>::success(std::move(command));
}

}  // namespace vantrel
