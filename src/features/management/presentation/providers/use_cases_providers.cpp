/*
 * Registers the management usecases over the data sources: reading and parsing a program's
 * commands, creating and deleting categories and programs, the category and feed map streams, the
 * filtered feed with its command cache, and adding a program entry with its script file and
 * commands. Most providers watch their data sources, so a new data source makes a new usecase; the
 * category stream only reads its source. Usecases that watch the parse usecase or the
 * editing-identity usecase are replaced whenever the editing identity changes.
 */
#include "features/management/presentation/providers/use_cases_providers.h"

#include "core/data/database/main_database.h"
#include "core/data/database/native_database.h"
#include "core/providers/data_source_providers.h"
#include "features/management/presentation/providers/command_parser_providers.h"
#include "features/management/presentation/providers/editing_context_providers.h"
#include "features/management/presentation/viewmodels/create_category_viewmodel.h"
#include "features/management/presentation/viewmodels/feed_controller.h"

namespace vantrel {

VANTREL_PROVIDER(Provider<std::shared_ptr<GetProgramCommandsUsecase>>,
                 getProgramCommandsUsecaseProvider, Lifetime::autoDispose, [](Ref& ref) {
                     // Gets the command sources and the parser at build time; through the parse
                     // usecase it follows parser rebuilds.
                     return std::make_shared<GetProgramCommandsUsecase>(
                         ref.watch(commandLocalDataSourceProvider),
                         ref.watch(parseScriptFileUsecaseProvider),
                         ref.watch(scriptFileDataSourceProvider));
                 });

VANTREL_PROVIDER(Provider<std::shared_ptr<CreateCategoryUsecase>>, createCategoryUsecaseProvider,
                 Lifetime::autoDispose, [](Ref& ref) {
                     // The selected category for edition is watched, so a new selection makes a
                     // new usecase holding it.
                     return std::make_shared<CreateCategoryUsecase>(
                         ref.watch(categoryDataSourceProvider),
                         ref.watch(selectedCategoryIdForEditionProvider));
                 });

VANTREL_PROVIDER(StreamProvider<QList<Category>>, getCategoriesUseCaseProvider, Lifetime::kept,
                 [](Ref& ref) {
                     // Uses read, unlike the other providers here, so this call records no
                     // dependency on the category data source; the usecase is a temporary and only
                     // the stream from call() is returned.
                     return GetCategoriesUsecase(ref.read(categoryDataSourceProvider)).call();
                 });

VANTREL_PROVIDER(Provider<std::shared_ptr<DeleteSingleCategoryUsecase>>,
                 deleteSingleCategoryUsecaseProvider, Lifetime::kept, [](Ref& ref) {
                     return std::make_shared<DeleteSingleCategoryUsecase>(
                         ref.watch(categoryDataSourceProvider));
                 });

VANTREL_PROVIDER(Provider<std::shared_ptr<DeleteSingleProgramUsecase>>,
                 deleteSingleProgramUsecaseProvider, Lifetime::kept, [](Ref& ref) {
                     return std::make_shared<DeleteSingleProgramUsecase>(
                         ref.watch(programDataSourceProvider));
                 });

VANTREL_PROVIDER(StreamProvider<FeedMap>, getFeedMapUsecaseProvider, Lifetime::kept, [](Ref& ref) {
    // The usecase is a temporary; the provider returns the stream its call() gives.
    return GetFeedMapUseCase(ref.watch(categoryDataSourceProvider),
                             ref.watch(programDataSourceProvider))
        .call();
});

VANTREL_PROVIDER(Provider<std::shared_ptr<FeedCommandsCache>>, feedCommandsCacheProvider,
                 Lifetime::autoDispose, [](Ref& ref) {
                     // A weak pointer, so the cache does not keep the native database alive.
                     std::weak_ptr<NativeDatabase> native = ref.watch(nativeDatabaseProvider);
                     return std::make_shared<FeedCommandsCache>(
                         ref.watch(commandLocalDataSourceProvider),
                         ref.watch(scriptFileDataSourceProvider),
                         ref.watch(parseScriptFileUsecaseProvider), [native]() -> qint64 {
                             // Locks on each call; once the database has been released the
                             // callback gives -1 instead of a change count.
                             const auto database = native.lock();
                             return database ? database->totalChanges() : -1;
                         });
                 });

VANTREL_PROVIDER(Provider<std::shared_ptr<GetFeedStreamUsecase>>, getFeedStreamUsecaseProvider,
                 Lifetime::autoDispose, [](Ref& ref) {
                     // Watches the selected categories and programs, so each selection change
                     // makes a new feed usecase, while the cache is shared across those rebuilds
                     // unless its own dependencies change.
                     return std::make_shared<GetFeedStreamUsecase>(
                         ref.watch(categoryDataSourceProvider),
                         ref.watch(programDataSourceProvider),
                         ref.watch(selectedCategoriesStateProvider),
                         ref.watch(selectedProgramsProvider), ref.watch(feedCommandsCacheProvider));
                 });

VANTREL_PROVIDER(Provider<std::shared_ptr<SaveProgramScriptFileUsecase>>,
                 saveProgramScriptFileUsecaseProvider, Lifetime::kept, [](Ref& ref) {
                     // Kept, and watched by the add-entry usecase, so rebuilding that usecase
                     // reuses this instance.
                     return std::make_shared<SaveProgramScriptFileUsecase>(
                         ref.watch(scriptFileDataSourceProvider));
                 });

VANTREL_PROVIDER(Provider<std::shared_ptr<SaveProgramCommandsUsecase>>,
                 saveProgramCommandsUsecaseProvider, Lifetime::kept, [](Ref& ref) {
                     // Kept for the same reason as the script file saver.
                     return std::make_shared<SaveProgramCommandsUsecase>(
                         ref.watch(commandDataSourceProvider));
                 });

VANTREL_PROVIDER(Provider<std::shared_ptr<AddNewProgramEntryUsecase>>,
                 addNewProgramEntryUsecaseProvider, Lifetime::autoDispose, [](Ref& ref) {
                     // Also watches the editing-identity usecase, so it is rebuilt with each new
                     // selection or change token and always saves under the current identity.
                     return std::make_shared<AddNewProgramEntryUsecase>(
                         ref.watch(categoryDataSourceProvider),
                         ref.watch(programDataSourceProvider),
                         ref.watch(saveProgramScriptFileUsecaseProvider),
                         ref.watch(saveProgramCommandsUsecaseProvider),
                         ref.watch(getEditingProgramIdUsecaseProvider));
                 });

VANTREL_PROVIDER(Provider<std::shared_ptr<GetEditableProgramUsecase>>,
                 getEditableProgramUsecaseProvider, Lifetime::autoDispose, [](Ref& ref) {
                     // Through the commands usecase it depends on the parser, so it too is
                     // replaced when the editing identity changes.
                     return std::make_shared<GetEditableProgramUsecase>(
                         ref.watch(programDataSourceProvider),
                         ref.watch(getProgramCommandsUsecaseProvider),
                         ref.watch(scriptFileDataSourceProvider));
                 });

}  // namespace vantrel
