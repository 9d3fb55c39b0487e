#include "features/installation/presentation/providers/usecase_providers.h"

#include "core/providers/data_source_providers.h"
#include "features/installation/presentation/providers/command_executor_providers.h"
#include "features/installation/presentation/providers/installation_timings.h"
#include "features/management/presentation/providers/use_cases_providers.h"

namespace vantrel {

const Provider<std::shared_ptr<GetInstallableFeedUsecase>> getInstallableFeedUsecaseProvider{
    QStringLiteral("getInstallableFeedUsecaseProvider"), Lifetime::autoDispose, [](Ref& ref) {
        return std::make_shared<GetInstallableFeedUsecase>(
            ref.watch(categoryDataSourceProvider), ref.watch(programDataSourceProvider),
            ref.watch(getProgramCommandsUsecaseProvider));
    }};

const Provider<std::shared_ptr<InstallProgramsUsecase>> installProgramsUsecaseProvider{
    QStringLiteral("installProgramsUsecaseProvider"), Lifetime::autoDispose, [](Ref& ref) {
        return std::make_shared<InstallProgramsUsecase>(
            CommandCoordinator::defaultExecutors(
                ref.watch(commandExecutorCopyProvider), ref.watch(commandExecutorDeleteProvider),
                ref.watch(commandExecutorExecuteProvider),
                ref.watch(commandExecutorMakeDirProvider), ref.watch(commandExecutorMoveProvider)),
            ref.read(installationTimingsProvider).stepDelay);
    }};

}  // namespace vantrel
