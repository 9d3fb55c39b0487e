#pragma once

#include <memory>

#include "core/data/models/settings.h"
#include "core/providers/provider_container.h"
#include "core/providers/settings_providers.h"
#include "features/settings/presentation/controllers/settings_controller.h"

namespace vantrel {

/// The one settings controller of the process.
extern const ChangeNotifierProvider<SettingsController> settingsControllerProvider;

}  // namespace vantrel
