/*
 * Registers one provider per command executor, each with Lifetime::kept, so all readers get the
 * same instance for the container's life. Four executors are made with no arguments; the move
 * executor is composed from the copy and delete executors.
 */
#include "features/installation/presentation/providers/command_executor_providers.h"

namespace vantrel {

VANTREL_PROVIDER(Provider<std::shared_ptr<CommandExecutorCopy>>, commandExecutorCopyProvider,
                 Lifetime::kept, [](Ref&) { return std::make_shared<CommandExecutorCopy>(); });

VANTREL_PROVIDER(Provider<std::shared_ptr<CommandExecutorDelete>>, commandExecutorDeleteProvider,
                 Lifetime::kept, [](Ref&) { return std::make_shared<CommandExecutorDelete>(); });

VANTREL_PROVIDER(Provider<std::shared_ptr<CommandExecutorExecute>>, commandExecutorExecuteProvider,
                 Lifetime::kept, [](Ref&) { return std::make_shared<CommandExecutorExecute>(); });

VANTREL_PROVIDER(Provider<std::shared_ptr<CommandExecutorMakeDir>>, commandExecutorMakeDirProvider,
                 Lifetime::kept, [](Ref&) { return std::make_shared<CommandExecutorMakeDir>(); });

// Watching the two kept providers hands the move executor the very copy and delete instances other
// readers get.
VANTREL_PROVIDER(Provider<std::shared_ptr<CommandExecutorMove>>, commandExecutorMoveProvider,
                 Lifetime::kept, [](Ref& ref) {
                     return std::make_shared<CommandExecutorMove>(
                         ref.watch(commandExecutorCopyProvider),
                         ref.watch(commandExecutorDeleteProvider));
                 });

}  // namespace vantrel
