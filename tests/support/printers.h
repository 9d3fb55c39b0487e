#pragma once

#include <QString>
#include <optional>
#include <ostream>

#include "core/localization/locale.h"

namespace vantrel {

/// Readable test output for locales ("en_US", "es"). Include it in every test that compares
/// locales, so that all of them print locales the same way.
inline void PrintTo(const Locale& locale, std::ostream* os) {
    *os << (locale.languageCode().isEmpty() ? "(none)" : locale.toText().toStdString());
    if (!locale.scriptCode().isEmpty()) *os << "/" << locale.scriptCode().toStdString();
}

}  // namespace vantrel
