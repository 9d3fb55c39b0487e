#pragma once

#include <QByteArray>
#include <QString>

#include "core/data/models/interactable_command.h"

namespace vantrel {

/// Why a failed command failed, for people ("exit code 3, expected 0"); empty when unknown.
[[nodiscard]] QString failureText(const InteractableCommand& command);
/// The same as a JSON object ({"failure": "unexpectedExitCode", "returned": 3, ...}), or null.
[[nodiscard]] QByteArray failureJson(const InteractableCommand& command);

}  // namespace vantrel
