/*
 * Wires the settings feature's use cases. Fetching and saving both go through the one config.yaml
 * data source. Picking a picture builds on those two, on file selection and on the pictures
 * folder. Restarting pairs the localization service with start and exit functions.
 */
#include "features/settings/presentation/providers/usecase_providers.h"

#include "core/localization/localization_service.h"
#include "core/providers/directory_providers.h"
#include "core/providers/path_providers.h"
#include "core/providers/settings_providers.h"

namespace vantrel {

VANTREL_PROVIDER(Provider<std::shared_ptr<FetchSettingsUsecase>>, fetchSettingsUsecaseProvider,
                 Lifetime::kept, [](Ref& ref) {
                     // Fetching and saving share the same data source object from
                     // configurationDataSourceProvider, so both read and write the same file.
                     return std::make_shared<FetchSettingsUsecase>(
                         ref.watch(configurationDataSourceProvider));
                 });

VANTREL_PROVIDER(Provider<std::shared_ptr<SaveSettingsUsecase>>, saveSettingsUsecaseProvider,
                 Lifetime::kept, [](Ref& ref) {
                     return std::make_shared<SaveSettingsUsecase>(
                         ref.watch(configurationDataSourceProvider));
                 });

VANTREL_PROVIDER(Provider<std::shared_ptr<PickImageFileUsecase>>, pickImageFileUsecaseProvider,
                 Lifetime::kept, [](Ref& ref) {
                     // Picking reuses the fetch and save use cases from their providers, so a
                     // picked picture is written to the same settings file the controller's save
                     // writes.
                     return std::make_shared<PickImageFileUsecase>(
                         ref.watch(selectFileUsecaseProvider),
                         ref.watch(fetchSettingsUsecaseProvider),
                         ref.watch(saveSettingsUsecaseProvider),
                         ref.watch(picturesDirectoryPathProvider));
                 });

VANTREL_PROVIDER(Provider<std::shared_ptr<RestartApplicationUsecase>>,
                 restartApplicationUsecaseProvider, Lifetime::kept, [](Ref& ref) {
                     // The process start and the application exit are handed in as functions, here
                     // RestartApplicationUsecase's own static ones, next to the localization
                     // service.
                     return std::make_shared<RestartApplicationUsecase>(
                         ref.watch(localizationServiceProvider),
                         RestartApplicationUsecase::startDetached,
                         RestartApplicationUsecase::exitApplication);
                 });

}  // namespace vantrel
