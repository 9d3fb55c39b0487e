/*
 * Gives the stopped-command failure its class name for logs and tests.
 */
#include "features/installation/domain/failures/failure_stopped.h"

namespace vantrel {

QString FailureStopped::toString() const {
    return QStringLiteral("FailureStopped");
}

}  // namespace vantrel
