/*
 * Defers the release of a ChangeNotifier reference to the event loop.
 */
#include "core/providers/change_notifier.h"

#include <QCoreApplication>
#include <QTimer>

namespace vantrel {

void ChangeNotifier::releaseLater(std::shared_ptr<ChangeNotifier> object) {
    if (!object) return;
    if (!QCoreApplication::instance()) return;  // released right here
    // The lambda holds the reference; it is destroyed after running on a later loop pass, which
    // drops the reference then.
    QTimer::singleShot(0, QCoreApplication::instance(), [object = std::move(object)] {});
}

}  // namespace vantrel
