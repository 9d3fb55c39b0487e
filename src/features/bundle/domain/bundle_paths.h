#pragma once

#include <QString>

namespace vantrel::bundle_paths {

/// Whether path (absolute, clean) is folder itself or lies below it; folder is absolute and
/// clean. Letter case counts except on Windows.
[[nodiscard]] bool isInside(const QString& folder, const QString& path);
/// The clean absolute form of a path text as the catalogue holds it: a relative one is taken
/// in folder.
[[nodiscard]] QString absoluteIn(const QString& folder, const QString& path);
/// The path below folder with "/" between its parts; path lies inside folder.
[[nodiscard]] QString relativeTo(const QString& folder, const QString& path);

}  // namespace vantrel::bundle_paths
