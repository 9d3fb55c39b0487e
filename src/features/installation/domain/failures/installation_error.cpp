/*
 * Stores the message as UTF-8 in what(); message() decodes it back.
 */
#include "features/installation/domain/failures/installation_error.h"

namespace vantrel {

InstallationError::InstallationError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

}  // namespace vantrel
