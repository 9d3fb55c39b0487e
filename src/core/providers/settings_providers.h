#pragma once

#include <QCoroTask>
#include <memory>

#include "core/data/data_sources/settings_data_source.h"
#include "core/data/models/settings.h"
#include "core/providers/change_notifier.h"
#include "core/providers/provider_container.h"

namespace vantrel {

/// The settings in force: the defaults until the settings file has been read (reading starts
/// when this is made), then what the file held at its last reading. Listeners hear of each
/// reading. Any page may read the settings through this; only the settings page changes them.
class CurrentSettings : public ChangeNotifier {
    Q_OBJECT
public:
    /// A file that cannot be read leaves the defaults in force (logged once, unless the file
    /// simply does not exist yet).
    explicit CurrentSettings(std::shared_ptr<SettingsDataSource> dataSource,
                             QObject* parent = nullptr);

    [[nodiscard]] const Settings& settings() const { return m_settings; }

    /// Reads the file again. Throws what the reading threw, and keeps the settings it had.
    [[nodiscard]] QCoro::Task<> reload();

private:
    [[nodiscard]] QCoro::Task<> loadAtStart();

    std::shared_ptr<SettingsDataSource> m_dataSource;
    Settings m_settings;
};

/// The settings store over config.yaml in the working directory.
extern const Provider<std::shared_ptr<SettingsDataSource>> configurationDataSourceProvider;
/// The one record of the settings in force.
extern const ChangeNotifierProvider<CurrentSettings> currentSettingsProvider;
/// The settings in force, recomputed on each reading of the file.
extern const Provider<Settings> settingsProvider;

}  // namespace vantrel
