#pragma once

#include "core/data/entities/commands/command_make_dir.h"
#include "features/installation/domain/command_executor/command_executor.h"

namespace vantrel {

/// Creates a folder with all its missing ancestors.
class CommandExecutorMakeDir : public CommandExecutor<CommandMakeDir> {
public:
    QCoro::Task<InstallResult<CommandMakeDir>> call(CommandMakeDir command) override;
};

}  // namespace vantrel
