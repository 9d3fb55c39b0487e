/*
 * Maps each InstallStatus value to its enum-qualified name.
 */
#include "features/installation/domain/usecases/install_status.h"

namespace vantrel {

QString toString(InstallStatus status) {
    switch (status) {
        case InstallStatus::ongoing:
            return QStringLiteral("InstallStatus.ongoing");
        case InstallStatus::paused:
            return QStringLiteral("InstallStatus.paused");
        case InstallStatus::aborted:
            return QStringLiteral("InstallStatus.aborted");
    }
    // Reached only for a value outside the enum, which yields an empty string.
    return {};
}

}  // namespace vantrel
