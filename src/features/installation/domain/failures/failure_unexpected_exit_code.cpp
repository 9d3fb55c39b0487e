#include "features/installation/domain/failures/failure_unexpected_exit_code.h"

namespace vantrel {

QString FailureUnexpectedExitCode::toString() const {
    return QStringLiteral("FailureUnexpectedExitCode");
}

}  // namespace vantrel
