#pragma once

#include <QString>

namespace vantrel {

/// Vantrel's version ("0.1.0"), as the build names it.
[[nodiscard]] QString vantrelVersion();

}  // namespace vantrel
