#pragma once

#include <memory>

#include "core/data/data_sources/settings_data_source.h"
#include "core/providers/provider_container.h"

namespace vantrel {

/// The settings store over config.yaml in the working directory.
extern const Provider<std::shared_ptr<SettingsDataSource>> configurationDataSourceProvider;

}  // namespace vantrel
