#pragma once

#include "cli/cli_arguments.h"

namespace vantrel {

/// `vantrel-cli export`: writes the bundle; returns the exit status.
[[nodiscard]] int exportBundle(const ExportOptions& options);
/// `vantrel-cli import`: merges the bundle into the working folder's catalogue; returns the
/// exit status.
[[nodiscard]] int importBundle(const ImportOptions& options);

}  // namespace vantrel
