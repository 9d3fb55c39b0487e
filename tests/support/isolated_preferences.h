#pragma once

#include <optional>

#include "core/localization/locale.h"

namespace vantrel::testing {

/// Points the platform preferences store of this process at a private temporary folder and
/// empties the application's entries, so that a test neither reads nor changes the user's
/// saved language. Optionally stores a saved locale, as a previous run would have.
class IsolatedPreferences {
public:
    explicit IsolatedPreferences(const std::optional<Locale>& savedLocale = std::nullopt);
};

}  // namespace vantrel::testing
