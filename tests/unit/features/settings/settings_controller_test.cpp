/*
 * Checks the localization providers, each test using a fresh ProviderContainer. It covers the two
 * offered languages in order and shows that both locale states start empty. The selected
 * localization is derived from localeStateProvider: the test cases pick Español only for an "es"
 * locale with no country, with or without a script. Every other locale, or none at all, gives
 * English. A listener test shows that every change of the state reaches subscribers.
 */
#include <gtest/gtest.h>

#include "features/settings/presentation/controllers/settings_controller.h"
#include "support/printers.h"

namespace vantrel {
namespace {

TEST(ApplicationLocalizations, offersEnglishThenSpanish) {
    ProviderContainer container;
    const auto offered = container.read(applicationLocalizationsProvider);
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[0], (ApplicationLocalization{"English", Locale("en", "US")}));
    EXPECT_EQ(offered[1], (ApplicationLocalization{QString::fromUtf8("Español"), Locale("es")}));
}

TEST(LocaleStates, startAsNothing) {
    ProviderContainer container;
    EXPECT_FALSE(container.read(localeStateProvider).has_value());
    EXPECT_FALSE(container.read(lastVisibleLocaleStateProvider).has_value());
}

struct SelectionCase {
    std::optional<Locale> state;
    const char* expectedName;
};

// Lets gtest name a failing case by its locale, or "nothing" when the state is empty.
void PrintTo(const SelectionCase& c, std::ostream* os) {
    if (c.state)
        PrintTo(*c.state, os);
    else
        *os << "nothing";
}

class SelectedLocalization : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(SelectedLocalization, isTheOfferedLanguageOfTheLocaleStateElseEnglish) {
    ProviderContainer container;
    container.set(localeStateProvider, GetParam().state);
    EXPECT_EQ(container.read(selectedLocalizationProvider).name,
              QString::fromUtf8(GetParam().expectedName));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectedLocalization,
    ::testing::Values(SelectionCase{std::nullopt, "English"},
                      SelectionCase{Locale("en", "US"), "English"},
                      SelectionCase{Locale("es"), "Español"},
                      SelectionCase{Locale("en", "GB"), "English"},
                      // Language and country must both match: es-MX is not the offered es.
                      SelectionCase{Locale("es", "MX"), "English"},
                      SelectionCase{Locale("es", "", "Latn"), "Español"}));

TEST(SelectedLocalization, followsEveryChangeOfTheLocaleState) {
    ProviderContainer container;
    QStringList seen;
    // The leading "English" in the expected list arrives before any set, which is what the last
    // argument true is shown to do; each set then adds exactly one entry.
    auto subscription = container.listen<ApplicationLocalization>(
        selectedLocalizationProvider, [&](const auto& selected) { seen << selected.name; }, true);
    container.set(localeStateProvider, std::optional<Locale>(Locale("es")));
    container.set(localeStateProvider, std::optional<Locale>());
    EXPECT_EQ(seen, (QStringList{"English", QString::fromUtf8("Español"), "English"}));
}

}  // namespace
}  // namespace vantrel
