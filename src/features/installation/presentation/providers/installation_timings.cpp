/*
 * Keeps the installation timings for the container's life, starting at their 100 ms and 1000 ms
 * defaults.
 */
#include "features/installation/presentation/providers/installation_timings.h"

namespace vantrel {

VANTREL_PROVIDER(StateProvider<InstallationTimings>, installationTimingsProvider, Lifetime::kept,
                 [](Ref&) { return InstallationTimings{}; });

}  // namespace vantrel
