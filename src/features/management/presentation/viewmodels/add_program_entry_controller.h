#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "core/async/async_value.h"
#include "core/data/entities/program_command_storage_type.h"
#include "core/forms/form_key.h"
#include "core/providers/provider_container.h"
#include "core/viewmodels/text_editing_controller.h"
#include "features/management/domain/use_cases/editable_program.h"

namespace vantrel {

/// The key of the entry form that the home page wraps around the editor area.
extern const Provider<std::shared_ptr<FormKey>> addNewProgramEntryFormKeyProvider;
/// The entry selected for editing; absent when none is selected.
extern const FutureProvider<std::optional<EditableProgram>> selectedProgramForEditingProvider;
/// The program name box: the edited program's name, or empty. Required.
extern const StateProvider<std::shared_ptr<TextEditingController>> programNameControllerProvider;
/// The description box: the edited program's description, or empty.
extern const StateProvider<std::shared_ptr<TextEditingController>>
    programDescriptionControllerProvider;
extern const StateProvider<bool> selectedByDefaultBoolStateProvider;
extern const StateProvider<bool> forcedInstallBoolStateProvider;
/// Where the entry's commands are kept; `script` for a new entry.
extern const StateProvider<ProgramCommandStorageType> selectedProgramCommandStorageTypeProvider;
/// The category picked in the chooser or made in the category dialog for the entry being
/// edited; absent until then, and again once another entry is picked or the programs change.
extern const StateProvider<std::optional<QString>> selectedCategoryIdProvider;
/// The category to show and save: the picked one, else the edited program's, and only while it
/// is in the category list.
extern const Provider<std::optional<QString>> selectedCategoryIdForShowingProvider;
/// The script path box: the edited program's script path, or empty. Required when shown.
extern const Provider<std::shared_ptr<TextEditingController>> scriptPathTextControllerProvider;
/// Whether the entry's fields show their messages although nobody has typed in them: a save
/// was tried. Off again for another entry and after a write to the programs table.
extern const StateProvider<bool> entryErrorsShownProvider;
/// The message of the last save that failed; cleared by a write to the programs table and by
/// picking another entry.
extern const StateProvider<std::optional<QString>> programEntrySaveFailureProvider;

}  // namespace vantrel
