/*
 * Describes a time-out for logs with its limit, as time_limits::toText writes it.
 */
#include "features/installation/domain/failures/failure_timed_out.h"

#include "core/data/entities/commands/time_limit.h"

namespace vantrel {

QString FailureTimedOut::toString() const {
    return QStringLiteral("FailureTimedOut(limit: %1)").arg(time_limits::toText(m_limit));
}

}  // namespace vantrel
