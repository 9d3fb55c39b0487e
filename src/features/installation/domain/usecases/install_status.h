#pragma once

#include <QString>

namespace vantrel {

/// What the user asked of the installation run; the run reads it at its check points.
enum class InstallStatus { ongoing, paused, aborted };

/// "InstallStatus." followed by the value name.
QString toString(InstallStatus status);

}  // namespace vantrel
