#pragma once

// The provider graph (ProviderContainer, Ref) and the kinds of providers declared with it.
#include "core/providers/provider_graph.h"  // IWYU pragma: export
#include "core/providers/provider_kinds.h"  // IWYU pragma: export
