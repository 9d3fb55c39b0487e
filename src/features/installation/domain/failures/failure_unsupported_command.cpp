/*
 * Gives the no-executor failure its class name for logs and tests.
 */
#include "features/installation/domain/failures/failure_unsupported_command.h"

namespace vantrel {

QString FailureUnsupportedCommand::toString() const {
    return QStringLiteral("FailureUnsupportedCommand");
}

}  // namespace vantrel
