/*
 * Gives the missing-file failure its class name for logs and tests.
 */
#include "features/installation/domain/failures/failure_file_not_found.h"

namespace vantrel {

QString FailureFileNotFound::toString() const {
    return QStringLiteral("FailureFileNotFound");
}

}  // namespace vantrel
