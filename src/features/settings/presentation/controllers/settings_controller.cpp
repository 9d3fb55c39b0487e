/*
 * Saves settings changes or a picked background, then reloads the current settings so the views
 * show what was stored. It also offers the languages and tells which one is selected. Both tasks
 * copy their shared pointers into the coroutine frame before awaiting. An exception from saving or
 * picking skips the reload.
 */
#include "features/settings/presentation/controllers/settings_controller.h"

namespace vantrel {

SettingsController::SettingsController(std::shared_ptr<CurrentSettings> current,
                                       std::shared_ptr<SaveSettingsUsecase> saveSettings,
                                       std::shared_ptr<PickImageFileUsecase> pickImageFile,
                                       QObject* parent)
    : ChangeNotifier(parent),
      m_current(std::move(current)),
      m_saveSettings(std::move(saveSettings)),
      m_pickImageFile(std::move(pickImageFile)) {}

QCoro::Task<> SettingsController::updateSettings(Settings settings) {
    auto current = m_current;
    auto saveSettings = m_saveSettings;
    co_await saveSettings->call(std::move(settings));
    // The reload follows the finished save, so it reads the stored values.
    co_await current->reload();
}

QCoro::Task<> SettingsController::pickBackgroundFile() {
    auto current = m_current;
    auto pickImageFile = m_pickImageFile;
    co_await pickImageFile->call();
    // A cancelled picker still reloads; the settings are then unchanged.
    co_await current->reload();
}

VANTREL_PROVIDER(Provider<QList<ApplicationLocalization>>, applicationLocalizationsProvider,
                 Lifetime::kept, [](Ref&) {
                     return QList<ApplicationLocalization>{
                         {QStringLiteral("English"),
                          Locale(QStringLiteral("en"), QStringLiteral("US"))},
                         {QStringLiteral("Español"), Locale(QStringLiteral("es"))}};
                 });

// Starts with no locale, so the selection falls back to the first offered language.
VANTREL_PROVIDER(StateProvider<std::optional<Locale>>, localeStateProvider, Lifetime::kept,
                 [](Ref&) -> std::optional<Locale> { return std::nullopt; });

VANTREL_PROVIDER(StateProvider<std::optional<Locale>>, lastVisibleLocaleStateProvider,
                 Lifetime::kept, [](Ref&) -> std::optional<Locale> { return std::nullopt; });

VANTREL_PROVIDER(Provider<ApplicationLocalization>, selectedLocalizationProvider, Lifetime::kept,
                 [](Ref& ref) {
                     const auto locale = ref.watch(localeStateProvider);
                     const auto offered = ref.watch(applicationLocalizationsProvider);
                     if (locale) {
                         for (const auto& localization : offered) {
                             // Example: a locale of en-US matches English; a locale matching no
                             // entry falls through to the first one.
                             if (localization.locale.sameLanguageAndCountry(*locale))
                                 return localization;
                         }
                     }
                     // The list is fixed with two entries, so front always has one.
                     return offered.front();
                 });

}  // namespace vantrel
