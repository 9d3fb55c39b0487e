#include "features/installation/presentation/providers/controller_providers.h"

#include "features/installation/presentation/providers/installation_timings.h"
#include "features/installation/presentation/providers/usecase_providers.h"
#include "features/management/presentation/viewmodels/feed_controller.h"

namespace vantrel {

const ChangeNotifierProvider<InstallProgramsController> installProgramsControllerProvider{
    QStringLiteral("installProgramsControllerProvider"), Lifetime::autoDispose, [](Ref& ref) {
        return std::make_shared<InstallProgramsController>(
            ref.watch(getInstallableFeedUsecaseProvider), ref.watch(installProgramsUsecaseProvider),
            ref.watch(selectedProgramsProvider),
            ref.read(installationTimingsProvider).countdownTick);
    }};

}  // namespace vantrel
