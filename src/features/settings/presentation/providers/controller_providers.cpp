/*
 * Provides the one settings controller, handing it the settings in force and the two use cases
 * that save settings and choose a background picture.
 */
#include "features/settings/presentation/providers/controller_providers.h"

#include "core/providers/settings_providers.h"
#include "features/settings/presentation/providers/usecase_providers.h"

namespace vantrel {

VANTREL_PROVIDER(ChangeNotifierProvider<SettingsController>, settingsControllerProvider,
                 Lifetime::kept, [](Ref& ref) {
                     // The arguments follow the constructor's order: current settings, then
                     // saving, then picking a picture.
                     return std::make_shared<SettingsController>(
                         ref.read(currentSettingsProvider), ref.watch(saveSettingsUsecaseProvider),
                         ref.watch(pickImageFileUsecaseProvider));
                 });

}  // namespace vantrel
