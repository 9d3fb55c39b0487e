#pragma once

#include <memory>

#include "core/domain/usecases/normalize_path_usecase.h"
#include "core/domain/usecases/select_file_usecase.h"
#include "core/providers/provider_container.h"

namespace vantrel {

/// NormalizePathUsecase over the root directory path.
extern const Provider<std::shared_ptr<NormalizePathUsecase>> normalizePathUsecaseProvider;
/// SelectFileUsecase over the root directory path, the file dialogs and path normalisation.
extern const Provider<std::shared_ptr<SelectFileUsecase>> selectFileUsecaseProvider;

}  // namespace vantrel
