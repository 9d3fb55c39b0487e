/*
 * Builds the settings store as a local data source over the file config.yaml under the root
 * directory path.
 */
#include "features/settings/presentation/providers/data_source_provider.h"

#include "core/data/data_sources/settings_local_data_source.h"
#include "core/providers/global_providers.h"

namespace vantrel {

const Provider<std::shared_ptr<SettingsDataSource>> configurationDataSourceProvider{
    QStringLiteral("configurationDataSourceProvider"), Lifetime::kept,
    [](Ref& ref) -> std::shared_ptr<SettingsDataSource> {
        // The file name is appended with no separator, so the root directory path must already end
        // in one.
        return std::make_shared<SettingsLocalDataSource>(ref.watch(rootDirectoryPathProvider) +
                                                         QStringLiteral("config.yaml"));
    }};

}  // namespace vantrel
