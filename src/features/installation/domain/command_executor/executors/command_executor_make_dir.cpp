#include "features/installation/domain/command_executor/executors/command_executor_make_dir.h"

#include "features/installation/domain/command_executor/background_work.h"
#include "features/installation/domain/command_executor/file_operations.h"

namespace vantrel {

QCoro::Task<InstallResult<CommandMakeDir>> CommandExecutorMakeDir::call(CommandMakeDir command) {
    if (!FileOperations::exists(command.targetDirectory())) {
        // Named before it is awaited: g++ 12 destroys a lambda temporary that is passed to a
        // coroutine inside co_await twice.
        auto work = [path = command.targetDirectory().path()] {
            FileOperations::makeDirectories(path);
        };
        co_await runInBackground(std::move(work));
    }
    co_return InstallResult<CommandMakeDir>::success(std::move(command));
}

}  // namespace vantrel
