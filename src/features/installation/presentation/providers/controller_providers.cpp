#include "features/installation/presentation/providers/controller_providers.h"

#include "core/providers/selection_providers.h"
#include "features/installation/presentation/providers/installation_timings.h"
#include "features/installation/presentation/providers/report_providers.h"
#include "features/installation/presentation/providers/usecase_providers.h"

namespace vantrel {

VANTREL_PROVIDER(ChangeNotifierProvider<InstallProgramsController>,
                 installProgramsControllerProvider, Lifetime::autoDispose, [](Ref& ref) {
                     // Read, not watched: one controller serves the whole visit of the installation
                     // screen. Watching would replace it, and end the run under way, whenever the
                     // script parser is rebuilt, which happens after any write to the programs
                     // table.
                     auto controller = std::make_shared<InstallProgramsController>(
                         ref.read(getInstallableFeedUsecaseProvider),
                         ref.read(installProgramsUsecaseProvider),
                         ref.read(programIdsToInstallProvider),
                         ref.read(installationTimingsProvider).countdownTick);
                     controller->setReportWriter(ref.read(writeRunReportUsecaseProvider));
                     return controller;
                 });

}  // namespace vantrel
