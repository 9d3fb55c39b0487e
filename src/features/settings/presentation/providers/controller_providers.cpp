#include "features/settings/presentation/providers/controller_providers.h"

#include "features/settings/presentation/providers/usecase_providers.h"

namespace vantrel {

const ChangeNotifierProvider<SettingsController> settingsControllerProvider{
    QStringLiteral("settingsControllerProvider"), Lifetime::kept, [](Ref& ref) {
        return std::make_shared<SettingsController>(ref.watch(fetchSettingsUsecaseProvider),
                                                    ref.watch(saveSettingsUsecaseProvider),
                                                    ref.watch(pickImageFileUsecaseProvider));
    }};

const Provider<Settings> settingsProvider{
    QStringLiteral("settingsProvider"), Lifetime::kept,
    [](Ref& ref) { return ref.watch(settingsControllerProvider)->settings(); }};

}  // namespace vantrel
