/*
 * Keeps the settings in force and reloads them from a settings file. A CurrentSettings object
 * starts with default settings and, as it is built, starts loadAtStart. loadAtStart awaits reload
 * and logs any failure, and reload replaces the settings and notifies listeners only after a fetch
 * succeeds. The providers form a chain: a data source built from the root directory path feeds
 * CurrentSettings, and settingsProvider reads the current settings from that object.
 */
#include "core/providers/settings_providers.h"

#include <QDebug>
#include <QPointer>

#include "core/data/data_sources/settings_file_error.h"
#include "core/data/data_sources/settings_local_data_source.h"
#include "core/providers/global_providers.h"

namespace vantrel {

CurrentSettings::CurrentSettings(std::shared_ptr<SettingsDataSource> dataSource, QObject* parent)
    : ChangeNotifier(parent), m_dataSource(std::move(dataSource)) {
    // Runs on by itself; nothing awaits it.
    [[maybe_unused]] auto started = loadAtStart();
}

QCoro::Task<> CurrentSettings::loadAtStart() {
    try {
        // Awaited inside the try so that a failed first reading leaves the default settings in
        // m_settings.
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

QCoro::Task<> CurrentSettings::reload() {
    // The object may be destroyed while the fetch is suspended, and the QPointer turns null when
    // it is, so the check after the await avoids writing to freed memory.
    QPointer<CurrentSettings> self(this);
    // A local copy of the shared pointer keeps the data source alive across the suspension even if
    // this object goes away.
    auto dataSource = m_dataSource;
    Settings fetched = co_await dataSource->fetch();
    if (!self) co_return;
    // Reached only when fetch returns normally; if it throws, the exception leaves reload and the
    // old settings stay.
    m_settings = std::move(fetched);
    notifyListeners();
}

VANTREL_PROVIDER(Provider<std::shared_ptr<SettingsDataSource>>, configurationDataSourceProvider,
                 Lifetime::kept, [](Ref& ref) -> std::shared_ptr<SettingsDataSource> {
                     // The file path is the root path and kFileName joined by plain concatenation,
                     // with no separator added here.
                     return std::make_shared<SettingsLocalDataSource>(
                         ref.watch(rootDirectoryPathProvider) +
                         QLatin1String(SettingsLocalDataSource::kFileName));
                 });

VANTREL_PROVIDER(ChangeNotifierProvider<CurrentSettings>, currentSettingsProvider, Lifetime::kept,
                 [](Ref& ref) {
                     return std::make_shared<CurrentSettings>(
                         ref.watch(configurationDataSourceProvider));
                 });

VANTREL_PROVIDER(Provider<Settings>, settingsProvider, Lifetime::kept,
                 [](Ref& ref) { return ref.watch(currentSettingsProvider)->settings(); });

}  // namespace vantrel
