#include "features/installation/domain/command_executor/executors/command_executor_make_dir.h"

#include "features/installation/domain/command_executor/file_operations.h"

namespace vantrel {

QCoro::Task<InstallResult<CommandMakeDir>> CommandExecutorMakeDir::call(CommandMakeDir command) {
    // Creating folders takes no time worth moving off the main thread.
    if (!FileOperations::exists(command.targetDirectory())) {
        FileOperations::makeDirectories(command.targetDirectory().path());
    }
    co_return InstallResult<CommandMakeDir>::success(std::move(command));
}

}  // namespace vantrel
