#pragma once

#include <memory>

#include "core/providers/provider_container.h"
#include "features/settings/domain/usecases/fetch_configuration_usecase.h"
#include "features/settings/domain/usecases/pick_image_file_usecase.h"
#include "features/settings/domain/usecases/restart_application_usecase.h"
#include "features/settings/domain/usecases/save_configuration_usecase.h"

namespace vantrel {

extern const Provider<std::shared_ptr<FetchSettingsUsecase>> fetchSettingsUsecaseProvider;
extern const Provider<std::shared_ptr<SaveSettingsUsecase>> saveSettingsUsecaseProvider;
/// Choosing a background picture into the pictures folder.
extern const Provider<std::shared_ptr<PickImageFileUsecase>> pickImageFileUsecaseProvider;
/// Restarting the application in the chosen language.
extern const Provider<std::shared_ptr<RestartApplicationUsecase>> restartApplicationUsecaseProvider;

}  // namespace vantrel
