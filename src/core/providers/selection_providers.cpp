/*
 * Declares a kept state provider of a QStringList that starts empty.
 */
#include "core/providers/selection_providers.h"

namespace vantrel {

VANTREL_PROVIDER(StateProvider<QStringList>, programIdsToInstallProvider, Lifetime::kept,
                 [](Ref&) { return QStringList(); });

}  // namespace vantrel
