#include "features/management/presentation/providers/use_cases_providers.h"

#include "core/providers/data_source_providers.h"
#include "features/management/presentation/providers/command_parser_providers.h"

namespace vantrel {

const Provider<std::shared_ptr<GetProgramCommandsUsecase>> getProgramCommandsUsecaseProvider{
    QStringLiteral("getProgramCommandsUsecaseProvider"), Lifetime::autoDispose, [](Ref& ref) {
        return std::make_shared<GetProgramCommandsUsecase>(
            ref.watch(commandLocalDataSourceProvider), ref.watch(parseScriptFileUsecaseProvider),
            ref.watch(scriptFileDataSourceProvider));
    }};

const Provider<std::shared_ptr<SaveProgramScriptFileUsecase>> saveProgramScriptFileUsecaseProvider{
    QStringLiteral("saveProgramScriptFileUsecaseProvider"), Lifetime::kept, [](Ref& ref) {
        return std::make_shared<SaveProgramScriptFileUsecase>(
            ref.watch(scriptFileDataSourceProvider));
    }};

const Provider<std::shared_ptr<SaveProgramCommandsUsecase>> saveProgramCommandsUsecaseProvider{
    QStringLiteral("saveProgramCommandsUsecaseProvider"), Lifetime::kept, [](Ref& ref) {
        return std::make_shared<SaveProgramCommandsUsecase>(ref.watch(commandDataSourceProvider));
    }};

const Provider<std::shared_ptr<AddNewProgramEntryUsecase>> addNewProgramEntryUsecaseProvider{
    QStringLiteral("addNewProgramEntryUsecaseProvider"), Lifetime::autoDispose, [](Ref& ref) {
        return std::make_shared<AddNewProgramEntryUsecase>(
            ref.watch(categoryDataSourceProvider), ref.watch(programDataSourceProvider),
            ref.watch(saveProgramScriptFileUsecaseProvider),
            ref.watch(saveProgramCommandsUsecaseProvider),
            ref.watch(getEditingProgramIdUsecaseProvider));
    }};

const Provider<std::shared_ptr<GetEditableProgramUsecase>> getEditableProgramUsecaseProvider{
    QStringLiteral("getEditableProgramUsecaseProvider"), Lifetime::autoDispose, [](Ref& ref) {
        return std::make_shared<GetEditableProgramUsecase>(
            ref.watch(programDataSourceProvider), ref.watch(getProgramCommandsUsecaseProvider),
            ref.watch(scriptFileDataSourceProvider));
    }};

}  // namespace vantrel
