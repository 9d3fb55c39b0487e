#pragma once

#include "cli/cli_arguments.h"
#include "core/providers/provider_container.h"

namespace vantrel {

/// `vantrel-cli list`: the catalogue as the feed shows it, each program with its storage type
/// and number of commands, or its script's parse error. Returns the exit status; database
/// errors are thrown.
int listCatalogue(ProviderContainer& container, const ListOptions& options);

}  // namespace vantrel
