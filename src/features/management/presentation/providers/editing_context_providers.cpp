/*
 * Holds the editing context: the edit-mode flag, the program selected for editing, the UUID and
 * editing-id usecases, and a change token from the program data source's update stream. The
 * selection and the UUID usecase both watch the token, so every new token resets the selection to
 * none and makes a new UUID usecase. The editing-id usecase watches both, so it too is replaced,
 * and with it the parser and everything built on the editing identity.
 */
#include "features/management/presentation/providers/editing_context_providers.h"

#include "core/localization/translator.h"
#include "core/providers/data_source_providers.h"

namespace vantrel {

VANTREL_PROVIDER(StateProvider<bool>, editModeEnabledProvider, Lifetime::kept,
                 [](Ref&) { return false; });

VANTREL_PROVIDER(StateProvider<std::optional<QString>>, selectedProgramIdForEditingProvider,
                 Lifetime::autoDispose, [](Ref& ref) -> std::optional<QString> {
                     // Watched only as a trigger: its value is ignored, and any new token rebuilds
                     // this state, setting the selection back to nullopt.
                     ref.watch(programsCountProvider);
                     return std::nullopt;
                 });

VANTREL_PROVIDER(Provider<std::shared_ptr<GetUuidUsecase>>, getUuidUsecaseProvider,
                 Lifetime::autoDispose, [](Ref& ref) {
                     // Same trigger as the selection: each new change token gives a fresh usecase
                     // object.
                     ref.watch(programsCountProvider);
                     return std::make_shared<GetUuidUsecase>();
                 });

VANTREL_PROVIDER(Provider<std::shared_ptr<GetEditingProgramIdUsecase>>,
                 getEditingProgramIdUsecaseProvider, Lifetime::autoDispose, [](Ref& ref) {
                     auto getUuid = ref.watch(getUuidUsecaseProvider);
                     // The selection is read into the usecase at build time; a later selection
                     // change rebuilds this provider rather than updating it.
                     return std::make_shared<GetEditingProgramIdUsecase>(
                         ref.watch(selectedProgramIdForEditingProvider), std::move(getUuid));
                 });

VANTREL_PROVIDER(Provider<std::shared_ptr<GetProgramUpdatesUsecase>>, getProgramUpdatesUsecase,
                 Lifetime::kept, [](Ref& ref) {
                     return std::make_shared<GetProgramUpdatesUsecase>(
                         ref.watch(programDataSourceProvider));
                 });

VANTREL_PROVIDER(StreamProvider<int>, programsCountStreamProvider, Lifetime::kept,
                 [](Ref& ref) { return ref.watch(getProgramUpdatesUsecase)->call(); });

VANTREL_PROVIDER(Provider<int>, programsCountProvider, Lifetime::kept, [](Ref& ref) {
    // Until the stream has delivered a value, valueOrNull is empty and the token is 0; after that
    // it is the latest token.
    return ref.watch(programsCountStreamProvider).valueOrNull().value_or(0);
});

VANTREL_PROVIDER(Provider<std::shared_ptr<FailureConverter>>, failureConverterProvider,
                 Lifetime::kept, [](Ref& ref) {
                     return std::make_shared<FailureConverter>(ref.watch(translatorProvider));
                 });

}  // namespace vantrel
