#pragma once

#include <memory>

#include "core/data/entities/commands/command_move.h"
#include "features/installation/domain/command_executor/command_executor.h"
#include "features/installation/domain/command_executor/executors/command_executor_copy.h"
#include "features/installation/domain/command_executor/executors/command_executor_delete.h"

namespace vantrel {

/// Moves a file by copying it and then deleting the source, so it also works across drives.
/// A destination that is a folder when the command runs receives the file under its name.
/// Neither the source nor the destination may be one of Vantrel's own files, and only a regular
/// file moves.
class CommandExecutorMove : public CommandExecutor<CommandMove> {
public:
    CommandExecutorMove(std::shared_ptr<CommandExecutorCopy> copyExecutor,
                        std::shared_ptr<CommandExecutorDelete> deleteExecutor);

    QCoro::Task<InstallResult<CommandMove>> call(CommandMove command) override;

private:
    std::shared_ptr<CommandExecutorCopy> m_copyExecutor;
    std::shared_ptr<CommandExecutorDelete> m_deleteExecutor;
};

}  // namespace vantrel
