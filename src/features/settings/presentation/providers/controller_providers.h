#pragma once

#include <memory>

#include "core/data/models/settings.h"
#include "core/providers/provider_container.h"
#include "features/settings/presentation/controllers/settings_controller.h"

namespace vantrel {

/// The one settings controller of the process.
extern const ChangeNotifierProvider<SettingsController> settingsControllerProvider;
/// The controller's current settings, recomputed on each of its notifications.
extern const Provider<Settings> settingsProvider;

}  // namespace vantrel
