#pragma once

#include <memory>

#include "core/providers/provider_container.h"
#include "features/management/domain/use_cases/add_new_program_entry_usecase.h"
#include "features/management/domain/use_cases/get_editable_program_usecase.h"
#include "features/management/domain/use_cases/get_program_commands_usecase.h"
#include "features/management/domain/use_cases/save_program_commands_usecase.h"
#include "features/management/domain/use_cases/save_program_script_file_usecase.h"

namespace vantrel {

/// Loads one program's commands, from the database or its script file.
extern const Provider<std::shared_ptr<GetProgramCommandsUsecase>> getProgramCommandsUsecaseProvider;
/// Writes the entry being edited under the editing identity.
extern const Provider<std::shared_ptr<AddNewProgramEntryUsecase>> addNewProgramEntryUsecaseProvider;
extern const Provider<std::shared_ptr<SaveProgramScriptFileUsecase>>
    saveProgramScriptFileUsecaseProvider;
extern const Provider<std::shared_ptr<SaveProgramCommandsUsecase>>
    saveProgramCommandsUsecaseProvider;
/// Loads a program entry for the editor.
extern const Provider<std::shared_ptr<GetEditableProgramUsecase>> getEditableProgramUsecaseProvider;

}  // namespace vantrel
