#pragma once

#include <QStringList>

#include "core/providers/provider_container.h"

namespace vantrel {

/// The ids of the programs the next installation run installs (the run orders them as the
/// catalogue does). Set by whoever starts a run: the window keeps it equal to the programs
/// ticked in the feed; `vantrel-cli install` sets it from its arguments.
extern const StateProvider<QStringList> programIdsToInstallProvider;

}  // namespace vantrel
