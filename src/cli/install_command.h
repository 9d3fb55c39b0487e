#pragma once

#include "cli/cli_arguments.h"
#include "core/providers/provider_container.h"

namespace vantrel {

/// `vantrel-cli install`: selects programs by name and runs them through the application's
/// own installation controller, run and executors, reporting every state change. Returns
/// the exit status; throws UsageError for names that match nothing, and the errors of the
/// database and of script parsing met before the run starts.
int installPrograms(ProviderContainer& container, const InstallOptions& options);

/// Writes the report of a run that could not start, saying why; a report that cannot be
/// written is told on standard error. Nothing for a dry run.
void reportRunNotStarted(const InstallOptions& options, const QString& why);

}  // namespace vantrel
