/*
 * Declares the providers of the copy, delete, execute, make-dir and move executors. The
 * definitions keep each instance for the container's life, so the run's use case and the move
 * executor share them.
 */
#pragma once

#include <memory>

#include "core/providers/provider_container.h"
#include "features/installation/domain/command_executor/executors/command_executor_copy.h"
#include "features/installation/domain/command_executor/executors/command_executor_delete.h"
#include "features/installation/domain/command_executor/executors/command_executor_execute.h"
#include "features/installation/domain/command_executor/executors/command_executor_make_dir.h"
#include "features/installation/domain/command_executor/executors/command_executor_move.h"

namespace vantrel {

// The move executor's provider also watches this one and the delete provider below.
extern const Provider<std::shared_ptr<CommandExecutorCopy>> commandExecutorCopyProvider;
extern const Provider<std::shared_ptr<CommandExecutorDelete>> commandExecutorDeleteProvider;
extern const Provider<std::shared_ptr<CommandExecutorExecute>> commandExecutorExecuteProvider;
extern const Provider<std::shared_ptr<CommandExecutorMakeDir>> commandExecutorMakeDirProvider;
/// A move executor over the copy and delete executors of the providers above.
extern const Provider<std::shared_ptr<CommandExecutorMove>> commandExecutorMoveProvider;

}  // namespace vantrel
