#include "features/installation/presentation/providers/installation_timings.h"

namespace vantrel {

const StateProvider<InstallationTimings> installationTimingsProvider{
    QStringLiteral("installationTimingsProvider"), Lifetime::kept,
    [](Ref&) { return InstallationTimings{}; }};

}  // namespace vantrel
