#pragma once

#include <memory>

#include "core/providers/provider_container.h"
#include "features/installation/presentation/controllers/install_programs_controller.h"

namespace vantrel {

/// The controller of one installation run over the programs selected when it is made; it
/// lives, unchanged, as long as the installation screen uses it.
extern const ChangeNotifierProvider<InstallProgramsController> installProgramsControllerProvider;

}  // namespace vantrel
