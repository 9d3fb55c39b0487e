#pragma once

#include <QString>
#include <optional>

#include "core/data/entities/commands/base_command.h"
#include "core/data/entities/commands/exit_code.h"

namespace vantrel {

/// A command in one line for people: its kind and what it works on, paths as stored
/// ("copy a -> b", "exec setup.exe /S", "makedir install/tools").
[[nodiscard]] QString commandText(const BaseCommand& command);

/// The exit code a run counts as success for an exec command (0 when the command names
/// none), as it is shown everywhere; nothing for the other kinds.
[[nodiscard]] std::optional<ExitCode> effectiveExitCode(const BaseCommand& command);

}  // namespace vantrel
