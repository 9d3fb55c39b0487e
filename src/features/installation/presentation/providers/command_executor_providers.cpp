#include "features/installation/presentation/providers/command_executor_providers.h"

namespace vantrel {

const Provider<std::shared_ptr<CommandExecutorCopy>> commandExecutorCopyProvider{
    QStringLiteral("commandExecutorCopyProvider"), Lifetime::kept,
    [](Ref&) { return std::make_shared<CommandExecutorCopy>(); }};

const Provider<std::shared_ptr<CommandExecutorDelete>> commandExecutorDeleteProvider{
    QStringLiteral("commandExecutorDeleteProvider"), Lifetime::kept,
    [](Ref&) { return std::make_shared<CommandExecutorDelete>(); }};

const Provider<std::shared_ptr<CommandExecutorExecute>> commandExecutorExecuteProvider{
    QStringLiteral("commandExecutorExecuteProvider"), Lifetime::kept,
    [](Ref&) { return std::make_shared<CommandExecutorExecute>(); }};

const Provider<std::shared_ptr<CommandExecutorMakeDir>> commandExecutorMakeDirProvider{
    QStringLiteral("commandExecutorMakeDirProvider"), Lifetime::kept,
    [](Ref&) { return std::make_shared<CommandExecutorMakeDir>(); }};

const Provider<std::shared_ptr<CommandExecutorMove>> commandExecutorMoveProvider{
    QStringLiteral("commandExecutorMoveProvider"), Lifetime::kept, [](Ref& ref) {
        return std::make_shared<CommandExecutorMove>(ref.watch(commandExecutorCopyProvider),
                                                     ref.watch(commandExecutorDeleteProvider));
    }};

}  // namespace vantrel
