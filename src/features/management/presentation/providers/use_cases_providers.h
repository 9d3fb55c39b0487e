#pragma once

#include <memory>

#include "core/providers/provider_container.h"
#include "features/management/domain/use_cases/get_program_commands_usecase.h"

namespace vantrel {

/// Loads one program's commands, from the database or its script file.
extern const Provider<std::shared_ptr<GetProgramCommandsUsecase>> getProgramCommandsUsecaseProvider;

}  // namespace vantrel
