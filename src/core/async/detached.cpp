/*
 * Logs a detached task's failure as the work's name with the exception's text, then passes that
 * text to the handler when one is set.
 */
#include "core/async/detached.h"

#include <QDebug>

#include "core/async/async_value.h"

namespace vantrel::detail {

void reportDetachedError(const QString& what, const std::exception_ptr& error,
                         const DetachedErrorHandler& onError) {
    const QString reason = describeException(error);
    qWarning().noquote() << what << "failed:" << reason;
    if (onError) onError(reason);
}

}  // namespace vantrel::detail
