#include "features/management/presentation/providers/editing_context_providers.h"

#include "core/localization/translator.h"
#include "core/providers/data_source_providers.h"

namespace vantrel {

const StateProvider<bool> editModeEnabledProvider{QStringLiteral("editModeEnabledProvider"),
                                                  Lifetime::kept, [](Ref&) { return false; }};

const StateProvider<std::optional<QString>> selectedProgramIdForEditingProvider{
    QStringLiteral("selectedProgramIdForEditingProvider"), Lifetime::autoDispose,
    [](Ref& ref) -> std::optional<QString> {
        ref.watch(programsCountProvider);
        return std::nullopt;
    }};

const Provider<std::shared_ptr<GetUuidUsecase>> getUuidUsecaseProvider{
    QStringLiteral("getUuidUsecaseProvider"), Lifetime::autoDispose, [](Ref& ref) {
        ref.watch(programsCountProvider);
        return std::make_shared<GetUuidUsecase>();
    }};

const Provider<std::shared_ptr<GetEditingProgramIdUsecase>> getEditingProgramIdUsecaseProvider{
    QStringLiteral("getEditingProgramIdUsecaseProvider"), Lifetime::autoDispose, [](Ref& ref) {
        auto getUuid = ref.watch(getUuidUsecaseProvider);
        return std::make_shared<GetEditingProgramIdUsecase>(
            ref.watch(selectedProgramIdForEditingProvider), std::move(getUuid));
    }};

const Provider<std::shared_ptr<GetProgramUpdatesUsecase>> getProgramUpdatesUsecase{
    QStringLiteral("getProgramUpdatesUsecase"), Lifetime::kept, [](Ref& ref) {
        return std::make_shared<GetProgramUpdatesUsecase>(ref.watch(programDataSourceProvider));
    }};

const StreamProvider<int> programsCountStreamProvider{
    QStringLiteral("programsCountStreamProvider"), Lifetime::kept,
    [](Ref& ref) { return ref.watch(getProgramUpdatesUsecase)->call(); }};

const Provider<int> programsCountProvider{
    QStringLiteral("programsCountProvider"), Lifetime::kept,
    [](Ref& ref) { return ref.watch(programsCountStreamProvider).valueOrNull().value_or(0); }};

const Provider<std::shared_ptr<FailureConverter>> failureConverterProvider{
    QStringLiteral("failureConverterProvider"), Lifetime::kept,
    [](Ref& ref) { return std::make_shared<FailureConverter>(ref.watch(translatorProvider)); }};

}  // namespace vantrel
