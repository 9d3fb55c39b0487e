/*
 * Builds the two use cases an installation run needs: one that assembles the tree of programs to
 * install from the category, program and command data sources, and one that runs that tree over
 * the five command executors. A private provider supplies the programs' commands with a parser of
 * its own. All three providers are auto-disposed and rebuild when anything they watch changes. The
 * step delay is only read, so changing the timings later does not rebuild the run's use case.
 */
#include "features/installation/presentation/providers/usecase_providers.h"

#include "core/providers/data_source_providers.h"
#include "core/providers/path_providers.h"
#include "features/installation/presentation/providers/command_executor_providers.h"
#include "features/installation/presentation/providers/installation_timings.h"
#include "features/management/domain/command_parser/vantrel_parser.h"
#include "features/management/domain/use_cases/get_program_commands_usecase.h"
#include "features/management/domain/use_cases/parse_script_file_usecase.h"

namespace vantrel {

namespace {
/// The commands of a program as a run reads them: its stored commands, or its script read
/// afresh. Independent of what the editor has open, so that editing never rebuilds the run.
VANTREL_PROVIDER(Provider<std::shared_ptr<GetProgramCommandsUsecase>>,
                 runProgramCommandsUsecaseProvider, Lifetime::autoDispose, [](Ref& ref) {
                     // The editing program id use case gets std::nullopt instead of a watched
                     // value, so nothing in this parser follows the editor.
                     auto parser = std::make_shared<const VantrelParser>(VantrelParser::standard(
                         std::make_shared<GetEditingProgramIdUsecase>(
                             std::nullopt, std::make_shared<GetUuidUsecase>()),
                         std::make_shared<NormalizeFileSystemEntityUsecase>(),
                         ref.watch(normalizePathUsecaseProvider)));
                     return std::make_shared<GetProgramCommandsUsecase>(
                         ref.watch(commandLocalDataSourceProvider),
                         std::make_shared<ParseScriptFileUsecase>(std::move(parser)),
                         ref.watch(scriptFileDataSourceProvider));
                 });
}  // namespace

VANTREL_PROVIDER(Provider<std::shared_ptr<GetInstallableFeedUsecase>>,
                 getInstallableFeedUsecaseProvider, Lifetime::autoDispose, [](Ref& ref) {
                     return std::make_shared<GetInstallableFeedUsecase>(
                         ref.watch(categoryDataSourceProvider),
                         ref.watch(programDataSourceProvider),
                         ref.watch(runProgramCommandsUsecaseProvider));
                 });

// The controller provider reads this once and holds the use case, so a rebuild here never replaces
// a run under way.
VANTREL_PROVIDER(Provider<std::shared_ptr<InstallProgramsUsecase>>, installProgramsUsecaseProvider,
                 Lifetime::autoDispose, [](Ref& ref) {
                     return std::make_shared<InstallProgramsUsecase>(
                         CommandCoordinator::defaultExecutors(
                             ref.watch(commandExecutorCopyProvider),
                             ref.watch(commandExecutorDeleteProvider),
                             ref.watch(commandExecutorExecuteProvider),
                             ref.watch(commandExecutorMakeDirProvider),
                             ref.watch(commandExecutorMoveProvider)),
                         ref.read(installationTimingsProvider).stepDelay);
                 });

}  // namespace vantrel
