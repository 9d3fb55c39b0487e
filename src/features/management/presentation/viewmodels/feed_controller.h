#pragma once

#include <QStringList>

#include "core/providers/provider_container.h"

namespace vantrel {

/// The ids of the programs ticked in the feed, in tick order: the installation set.
extern const StateProvider<QStringList> selectedProgramsProvider;

}  // namespace vantrel
