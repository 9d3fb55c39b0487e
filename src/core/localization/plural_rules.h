#pragma once

#include <QString>

namespace vantrel {

/// The plural category ("zero", "one", "two", "few", "many" or "other") that the language's
/// cardinal rule gives for the whole number n. English: "one" for 1, else "other". Spanish:
/// "one" for 1, "many" for non-zero multiples of a million (as in CLDR), else "other".
/// Languages without a rule here give "other".
[[nodiscard]] QString pluralCategory(const QString& languageCode, long long n);

}  // namespace vantrel
