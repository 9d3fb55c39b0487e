/*
 * Maps a language code and a count to a plural category name for English and Spanish.
 */
#include "core/localization/plural_rules.h"

#include <cstdlib>

namespace vantrel {

QString pluralCategory(const QString& languageCode, long long n) {
    // The sign is ignored, so -1 gives "one"; in Spanish 2000000 gives "many", while 0 and 1500
    // give "other".
    const long long magnitude = std::llabs(n);
    if (languageCode == QLatin1String("en")) {
        return magnitude == 1 ? QStringLiteral("one") : QStringLiteral("other");
    }
    if (languageCode == QLatin1String("es")) {
        if (magnitude == 1) return QStringLiteral("one");
        if (magnitude != 0 && magnitude % 1000000 == 0) return QStringLiteral("many");
        return QStringLiteral("other");
    }
    return QStringLiteral("other");
}

}  // namespace vantrel
