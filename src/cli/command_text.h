#pragma once

#include <QString>

#include "core/data/entities/commands/base_command.h"

namespace vantrel {

/// A command in one line for people: its kind and what it works on, paths as stored
/// ("copy a -> b", "exec setup.exe /S", "makedir install/tools").
[[nodiscard]] QString commandText(const BaseCommand& command);

}  // namespace vantrel
