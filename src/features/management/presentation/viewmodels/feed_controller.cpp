#include "features/management/presentation/viewmodels/feed_controller.h"

namespace vantrel {

// Stand-in until the feed and its controller exist: a settable list that starts empty.
const StateProvider<QStringList> selectedProgramsProvider{
    QStringLiteral("selectedProgramsProvider"), Lifetime::kept, [](Ref&) { return QStringList(); }};

}  // namespace vantrel
