#pragma once

#include <ostream>

#include "core/data/models/settings.h"

namespace vantrel {

/// Readable test output for settings.
inline void PrintTo(const Settings& settings, std::ostream* os) {
    *os << settings.toString().toStdString();
}

}  // namespace vantrel
