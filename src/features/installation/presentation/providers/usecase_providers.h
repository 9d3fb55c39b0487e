#pragma once

#include <memory>

#include "core/providers/provider_container.h"
#include "features/installation/domain/usecases/get_installable_feed.h"
#include "features/installation/domain/usecases/install_programs_usecase.h"

namespace vantrel {

/// Builds the tree of the programs to install.
extern const Provider<std::shared_ptr<GetInstallableFeedUsecase>> getInstallableFeedUsecaseProvider;
/// A new run with status ongoing over the five executors, with the step delay of
/// installationTimingsProvider (100 ms).
extern const Provider<std::shared_ptr<InstallProgramsUsecase>> installProgramsUsecaseProvider;

}  // namespace vantrel
