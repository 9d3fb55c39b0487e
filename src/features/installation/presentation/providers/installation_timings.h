#pragma once

#include <chrono>

#include "core/providers/provider_container.h"

namespace vantrel {

/// The waits of an installation: before the run's first step and between checks while
/// paused, and between the end countdown's ticks. Tests shorten them.
struct InstallationTimings {
    std::chrono::milliseconds stepDelay{100};
    std::chrono::milliseconds countdownTick{1000};

    bool operator==(const InstallationTimings&) const = default;
};

/// The timings the installation providers build with; read when a run's objects are made.
extern const StateProvider<InstallationTimings> installationTimingsProvider;

}  // namespace vantrel
