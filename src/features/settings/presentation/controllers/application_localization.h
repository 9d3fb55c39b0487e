#pragma once

#include <QString>

#include "core/localization/locale.h"

namespace vantrel {

/// A language the application offers: the name shown in the language chooser (not
/// translated) and its locale.
struct ApplicationLocalization {
    QString name;
    Locale locale;

    friend bool operator==(const ApplicationLocalization&,
                           const ApplicationLocalization&) = default;
};

}  // namespace vantrel
