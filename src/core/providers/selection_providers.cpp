#include "core/providers/selection_providers.h"

namespace vantrel {

const StateProvider<QStringList> programIdsToInstallProvider{
    QStringLiteral("programIdsToInstallProvider"), Lifetime::kept,
    [](Ref&) { return QStringList(); }};

}  // namespace vantrel
