#include "cli/failure_description.h"

namespace vantrel {

QString failureText(const InteractableCommand&) {
    return {};
}

QByteArray failureJson(const InteractableCommand&) {
    return "null";
}

}  // namespace vantrel
