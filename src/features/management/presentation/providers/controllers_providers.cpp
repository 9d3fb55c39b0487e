/*
 * Builds the add-program-entry view model from the editor's watched state: the text controllers,
 * selected category, install flags, storage type, savable command list and script path controller.
 * It also watches the entry usecase, form key, file picker, failure converter and validators.
 * Because every one of these is watched, a change to any of them yields a new view model. Save
 * failure messages go back out through the container into their own state provider.
 */
#include "features/management/presentation/providers/controllers_providers.h"

#include "core/providers/global_validators.h"
#include "core/providers/path_providers.h"
#include "features/management/presentation/providers/editing_context_providers.h"
#include "features/management/presentation/providers/use_cases_providers.h"
#include "features/management/presentation/viewmodels/add_program_entry_controller.h"
#include "features/management/presentation/viewmodels/command_editor_controller.h"

namespace vantrel {

VANTREL_PROVIDER(ChangeNotifierProvider<AddProgramEntryViewModel>, addProgramEntryViewModelProvider,
                 Lifetime::autoDispose, [](Ref& ref) {
                     AddProgramEntryViewModel::Fields fields;
                     fields.descriptionController = ref.watch(programDescriptionControllerProvider);
                     fields.nameController = ref.watch(programNameControllerProvider);
                     // No selected category becomes an empty id rather than an absent one.
                     fields.categoryId =
                         ref.watch(selectedCategoryIdForShowingProvider).value_or(QString());
                     fields.forcedInstall = ref.watch(forcedInstallBoolStateProvider);
                     fields.selectedByDefault = ref.watch(selectedByDefaultBoolStateProvider);
                     fields.storageType = ref.watch(selectedProgramCommandStorageTypeProvider);
                     fields.commands = ref.watch(savableCommandListProvider);
                     fields.scriptPathController = ref.watch(scriptPathTextControllerProvider);
                     // The callback captures the container pointer, not ref, and sets the failure
                     // provider through it; the container must therefore outlive the view model.
                     ProviderContainer* container = &ref.container();
                     return std::make_shared<AddProgramEntryViewModel>(
                         std::move(fields), ref.watch(addNewProgramEntryUsecaseProvider),
                         ref.watch(addNewProgramEntryFormKeyProvider),
                         ref.watch(selectFileUsecaseProvider), ref.watch(failureConverterProvider),
                         ref.watch(textFieldValidatorsProvider),
                         [container](std::optional<QString> message) {
                             // The message is passed on as given, an absent one included.
                             container->set(programEntrySaveFailureProvider, std::move(message));
                         });
                 });

}  // namespace vantrel
