/*
 * Names a refused file-system step: toString gives the class name for logs, and operationName
 * gives the word each FileOperation has in reports.
 */
#include "features/installation/domain/failures/failure_file_operation.h"

namespace vantrel {

QString FailureFileOperation::toString() const {
    return QStringLiteral("FailureFileOperation");
}

QString FailureFileOperation::operationName(FileOperation operation) {
    switch (operation) {
        case FileOperation::read:
            return QStringLiteral("read");
        case FileOperation::write:
            return QStringLiteral("write");
        case FileOperation::remove:
            // remove is reported as "delete".
            return QStringLiteral("delete");
        case FileOperation::createFolder:
            return QStringLiteral("createFolder");
        case FileOperation::start:
            return QStringLiteral("start");
    }
    // An out-of-range value yields an empty name.
    return QString();
}

}  // namespace vantrel
