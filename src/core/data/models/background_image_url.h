#pragma once

#include <QUrl>

#include "core/data/models/settings.h"

namespace vantrel {

/// The URL of the settings' background picture file for an Image, or an empty URL when there
/// is no such file. The URL carries the file's modification time and size, so that a new
/// picture copied over an older one of the same name is loaded afresh rather than from the
/// image cache.
[[nodiscard]] QUrl backgroundImageUrl(const Settings& settings);

}  // namespace vantrel
