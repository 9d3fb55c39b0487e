#pragma once

#include <QCoroTask>
#include <QList>
#include <memory>
#include <optional>

#include "core/data/models/settings.h"
#include "core/localization/locale.h"
#include "core/providers/change_notifier.h"
#include "core/providers/provider_container.h"
#include "features/settings/domain/usecases/fetch_configuration_usecase.h"
#include "features/settings/domain/usecases/pick_image_file_usecase.h"
#include "features/settings/domain/usecases/save_configuration_usecase.h"
#include "features/settings/presentation/controllers/application_localization.h"

namespace vantrel {

/// Holds the current background settings: the defaults until the settings file has been read,
/// then what it holds after every change.
class SettingsController : public ChangeNotifier {
    Q_OBJECT
public:
    /// Starts reading the settings file at once; listeners hear when it has been read. A file
    /// that cannot be read leaves the defaults in force (reported once on standard error,
    /// unless the file simply does not exist yet).
    SettingsController(std::shared_ptr<FetchSettingsUsecase> fetchSettings,
                       std::shared_ptr<SaveSettingsUsecase> saveSettings,
                       std::shared_ptr<PickImageFileUsecase> pickImageFile,
                       QObject* parent = nullptr);

    [[nodiscard]] const Settings& settings() const { return m_settings; }

    /// Saves settings, then reloads them from the file. Throws what the save or reload threw.
    [[nodiscard]] QCoro::Task<> updateSettings(Settings settings);
    /// Lets the user choose a background picture, then reloads. Throws what the choice threw.
    [[nodiscard]] QCoro::Task<> pickBackgroundFile();

private:
    [[nodiscard]] QCoro::Task<> reload();
    [[nodiscard]] QCoro::Task<> loadAtStart();

    std::shared_ptr<FetchSettingsUsecase> m_fetchSettings;
    std::shared_ptr<SaveSettingsUsecase> m_saveSettings;
    std::shared_ptr<PickImageFileUsecase> m_pickImageFile;
    Settings m_settings;
};

/// The offered languages: English (en-US), then Español (es).
extern const Provider<QList<ApplicationLocalization>> applicationLocalizationsProvider;
/// The language the settings show and the chooser sets; nothing until settings are first opened.
extern const StateProvider<std::optional<Locale>> localeStateProvider;
/// The locale to return to when a language change is cancelled.
extern const StateProvider<std::optional<Locale>> lastVisibleLocaleStateProvider;
/// The offered language whose locale equals localeStateProvider (language and country);
/// English when none does.
extern const Provider<ApplicationLocalization> selectedLocalizationProvider;

}  // namespace vantrel
