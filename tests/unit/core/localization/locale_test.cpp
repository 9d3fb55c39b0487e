/*
 * Checks Locale, covering parsing of its stored text, writing it back as text and as a file base
 * name, building it from a QLocale, and whether one locale supports another. The parse cases
 * accept an underscore or a hyphen between language and country. Letter case is normalised to a
 * lower-case language and an upper-case country. Empty text, a whole word, or a third part gives
 * nullopt.
 */
#include <gtest/gtest.h>

#include "core/localization/locale.h"
#include "support/printers.h"

namespace vantrel {
namespace {

struct TextCase {
    const char* text;
    std::optional<Locale> expected;
};

// With this overload gtest names a failing parameter by its text instead of dumping raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class LocaleFromText : public ::testing::TestWithParam<TextCase> {};

TEST_P(LocaleFromText, parsesTheStoredForm) {
    EXPECT_EQ(Locale::fromText(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleFromText,
    ::testing::Values(TextCase{"en_US", Locale("en", "US")}, TextCase{"es", Locale("es")},
                      TextCase{"es-MX", Locale("es", "MX")}, TextCase{"EN_us", Locale("en", "US")},
                      TextCase{"", std::nullopt}, TextCase{"english", std::nullopt},
                      TextCase{"en_US_POSIX", std::nullopt}));

TEST(Locale, storedFormAndFileNameDropAMissingCountry) {
    EXPECT_EQ(Locale("en", "US").toText(), "en_US");
    EXPECT_EQ(Locale("es").toText(), "es");
    EXPECT_EQ(Locale("en", "US").fileBaseName(), "en-US");
    EXPECT_EQ(Locale("es").fileBaseName(), "es");
}

TEST(Locale, fromQLocaleKeepsLanguageCountryAndScript) {
    EXPECT_EQ(Locale::fromQLocale(QLocale(QStringLiteral("es_MX"))), Locale("es", "MX", "Latn"));
    // The C locale yields an empty language code.
    EXPECT_EQ(Locale::fromQLocale(QLocale::c()).languageCode(), "");
}

struct SupportCase {
    Locale supported;
    Locale wanted;
    bool supports;
};

void PrintTo(const SupportCase& c, std::ostream* os) {
    PrintTo(c.supported, os);
    *os << (c.supports ? " supports " : " does not support ");
    PrintTo(c.wanted, os);
}

class LocaleSupports : public ::testing::TestWithParam<SupportCase> {};

// The cases show the rule. The languages must match, where withdrawn codes count as their current
// ones. A country or script set on the supported side must equal the wanted one. A supported
// locale without a country accepts any country, but a wanted locale without a country does not
// match a supported one that has one.
TEST_P(LocaleSupports, followsLanguageThenCountryThenScript) {
    EXPECT_EQ(GetParam().supported.supports(GetParam().wanted), GetParam().supports);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleSupports,
    ::testing::Values(SupportCase{Locale("es"), Locale("es", "MX", "Latn"), true},
                      SupportCase{Locale("es"), Locale("es"), true},
                      SupportCase{Locale("en", "US"), Locale("en", "US", "Latn"), true},
                      SupportCase{Locale("en", "US"), Locale("en", "GB"), false},
                      SupportCase{Locale("en", "US"), Locale("en"), false},
                      SupportCase{Locale("es"), Locale("en", "US"), false},
                      // A withdrawn language code still matches its current one.
                      SupportCase{Locale("he"), Locale("iw", "IL"), true},
                      SupportCase{Locale("sr", "", "Latn"), Locale("sr", "RS", "Cyrl"), false}));

}  // namespace
}  // namespace vantrel
