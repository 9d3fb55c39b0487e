#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "core/providers/provider_container.h"
#include "features/management/domain/use_cases/get_editing_program_id_usecase.h"
#include "features/management/domain/use_cases/get_program_updates_usecase.h"
#include "features/management/domain/use_cases/get_uuid_usecase.h"
#include "features/management/presentation/failure_converter/failure_converter.h"

namespace vantrel {

/// Whether the home page is in edit mode; false until the edit switch sets it.
extern const StateProvider<bool> editModeEnabledProvider;
/// The id of the program selected for editing; absent at first and after every write to the
/// programs table.
extern const StateProvider<std::optional<QString>> selectedProgramIdForEditingProvider;
/// A new GetUuidUsecase after every write to the programs table.
extern const Provider<std::shared_ptr<GetUuidUsecase>> getUuidUsecaseProvider;
/// The editing identity over the current selection and reserved UUID.
extern const Provider<std::shared_ptr<GetEditingProgramIdUsecase>>
    getEditingProgramIdUsecaseProvider;
extern const Provider<std::shared_ptr<GetProgramUpdatesUsecase>> getProgramUpdatesUsecase;
/// The change tokens of the programs table as they arrive.
extern const StreamProvider<int> programsCountStreamProvider;
/// The latest change token; 0 until the program list has been delivered once.
extern const Provider<int> programsCountProvider;
extern const Provider<std::shared_ptr<FailureConverter>> failureConverterProvider;

}  // namespace vantrel
