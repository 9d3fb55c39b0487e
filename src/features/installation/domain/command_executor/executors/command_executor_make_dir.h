#pragma once

#include "core/data/entities/commands/command_make_dir.h"
#include "features/installation/domain/command_executor/command_executor.h"

namespace vantrel {

/// Creates a folder with all its missing ancestors; never at or below one of Vantrel's own
/// files, nor the working folder itself.
class CommandExecutorMakeDir : public CommandExecutor<CommandMakeDir> {
public:
    QCoro::Task<InstallResult<CommandMakeDir>> call(CommandMakeDir command) override;
};

}  // namespace vantrel
