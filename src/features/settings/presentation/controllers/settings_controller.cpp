#include "features/settings/presentation/controllers/settings_controller.h"

#include <QPointer>
#include <QtDebug>

#include "core/data/data_sources/settings_file_error.h"

namespace vantrel {

SettingsController::SettingsController(std::shared_ptr<FetchSettingsUsecase> fetchSettings,
                                       std::shared_ptr<SaveSettingsUsecase> saveSettings,
                                       std::shared_ptr<PickImageFileUsecase> pickImageFile,
                                       QObject* parent)
    : ChangeNotifier(parent),
      m_fetchSettings(std::move(fetchSettings)),
      m_saveSettings(std::move(saveSettings)),
      m_pickImageFile(std::move(pickImageFile)) {
    // Runs on by itself; nothing awaits it.
    [[maybe_unused]] auto started = loadAtStart();
}

QCoro::Task<> SettingsController::loadAtStart() {
    try {
        co_await reload();
    } catch (const SettingsFileError& error) {
        // A first start has no settings file: that is no fault.
        if (error.kind() != SettingsFileError::Kind::missing) {
            qWarning().noquote() << "Cannot read the settings file" << error.path() << "-"
                                 << error.reason() << "- the default settings stay in force.";
        }
    } catch (const std::exception& error) {
        qWarning().noquote() << "Cannot read the settings:" << error.what();
    }
}

QCoro::Task<> SettingsController::reload() {
    QPointer<SettingsController> self(this);
    auto fetchSettings = m_fetchSettings;
    Settings fetched = co_await fetchSettings->call();
    if (!self) co_return;
    m_settings = std::move(fetched);
    notifyListeners();
}

QCoro::Task<> SettingsController::updateSettings(Settings settings) {
    QPointer<SettingsController> self(this);
    auto saveSettings = m_saveSettings;
    co_await saveSettings->call(std::move(settings));
    if (self) co_await reload();
}

QCoro::Task<> SettingsController::pickBackgroundFile() {
    QPointer<SettingsController> self(this);
    auto pickImageFile = m_pickImageFile;
    co_await pickImageFile->call();
    if (self) co_await reload();
}

const Provider<QList<ApplicationLocalization>> applicationLocalizationsProvider{
    QStringLiteral("applicationLocalizationsProvider"), Lifetime::kept, [](Ref&) {
        return QList<ApplicationLocalization>{
            {QStringLiteral("English"), Locale(QStringLiteral("en"), QStringLiteral("US"))},
            {QStringLiteral("Español"), Locale(QStringLiteral("es"))}};
    }};

const StateProvider<std::optional<Locale>> localeStateProvider{
    QStringLiteral("localeStateProvider"), Lifetime::kept,
    [](Ref&) -> std::optional<Locale> { return std::nullopt; }};

const StateProvider<std::optional<Locale>> lastVisibleLocaleStateProvider{
    QStringLiteral("lastVisibleLocaleStateProvider"), Lifetime::kept,
    [](Ref&) -> std::optional<Locale> { return std::nullopt; }};

const Provider<ApplicationLocalization> selectedLocalizationProvider{
    QStringLiteral("selectedLocalizationProvider"), Lifetime::kept, [](Ref& ref) {
        const auto locale = ref.watch(localeStateProvider);
        const auto offered = ref.watch(applicationLocalizationsProvider);
        if (locale) {
            for (const auto& localization : offered) {
                if (localization.locale.sameLanguageAndCountry(*locale)) return localization;
            }
        }
        return offered.front();
    }};

}  // namespace vantrel
