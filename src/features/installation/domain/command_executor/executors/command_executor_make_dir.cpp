#include "features/installation/domain/command_executor/executors/command_executor_make_dir.h"

#include "features/installation/domain/command_executor/file_operations.h"
#include "features/installation/domain/command_executor/file_refusals.h"
#include "features/installation/domain/failures/failure_file_operation.h"

namespace vantrel {

QCoro::Task<InstallResult<CommandMakeDir>> CommandExecutorMakeDir::call(CommandMakeDir command) {
    // Creating folders takes no time worth moving off the main thread.
    const QString target = command.targetDirectory().path();
    if (auto refused = file_refusals::forWriting(target)) {
        co_return InstallResult<CommandMakeDir>::failure(std::move(refused));
    }
    try {
        FileOperations::makeDirectories(target);
    } catch (const FileOperationError& error) {
        co_return InstallResult<CommandMakeDir>::failure(std::make_shared<FailureFileOperation>(
            error.operation(), error.path(), error.reason()));
    }
    // The analyzer takes the coroutine's own copy of its parameter for a first move.
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.Move)
    co_return InstallResult<CommandMakeDir>::success(std::move(command));
}

}  // namespace vantrel
