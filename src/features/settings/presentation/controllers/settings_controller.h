#pragma once

#include <QCoroTask>
#include <QList>
#include <memory>
#include <optional>

#include "core/data/models/settings.h"
#include "core/localization/locale.h"
#include "core/providers/change_notifier.h"
#include "core/providers/provider_container.h"
#include "core/providers/settings_providers.h"
#include "features/settings/domain/usecases/pick_image_file_usecase.h"
#include "features/settings/domain/usecases/save_configuration_usecase.h"
#include "features/settings/presentation/controllers/application_localization.h"

namespace vantrel {

/// Changes the background settings: saves them, then has the settings in force read again.
class SettingsController : public ChangeNotifier {
    Q_OBJECT
public:
    SettingsController(std::shared_ptr<CurrentSettings> current,
                       std::shared_ptr<SaveSettingsUsecase> saveSettings,
                       std::shared_ptr<PickImageFileUsecase> pickImageFile,
                       QObject* parent = nullptr);

    /// The settings in force.
    [[nodiscard]] const Settings& settings() const { return m_current->settings(); }

    /// Saves settings, then reloads them from the file. Throws what the save or reload threw.
    [[nodiscard]] QCoro::Task<> updateSettings(Settings settings);
    /// Lets the user choose a background picture, then reloads. Throws what the choice threw.
    [[nodiscard]] QCoro::Task<> pickBackgroundFile();

private:
    std::shared_ptr<CurrentSettings> m_current;
    std::shared_ptr<SaveSettingsUsecase> m_saveSettings;
    std::shared_ptr<PickImageFileUsecase> m_pickImageFile;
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
