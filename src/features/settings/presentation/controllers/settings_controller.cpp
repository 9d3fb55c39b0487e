#include "features/settings/presentation/controllers/settings_controller.h"

namespace vantrel {

const Provider<QList<ApplicationLocalization>> applicationLocalizationsProvider{
    QStringLiteral("applicationLocalizationsProvider"), Lifetime::kept, [](Ref&) {
        return QList<ApplicationLocalization>{
            {QStringLiteral("English"), Locale(QStringLiteral("en"), QStringLiteral("US"))},
            {QStringLiteral("Español"), Locale(QStringLiteral("es"))}};
    }};

const StateProvider<std::optional<Locale>> localeStateProvider{
    QStringLiteral("localeStateProvider"), Lifetime::kept,
    [](Ref&) -> std::optional<Locale> { return std::nullopt; }};

const StateProvider<std::optional<Locale>> lastVisibleLocaleStateProvider{
    QStringLiteral("lastVisibleLocaleStateProvider"), Lifetime::kept,
    [](Ref&) -> std::optional<Locale> { return std::nullopt; }};

const Provider<ApplicationLocalization> selectedLocalizationProvider{
    QStringLiteral("selectedLocalizationProvider"), Lifetime::kept, [](Ref& ref) {
        const auto locale = ref.watch(localeStateProvider);
        const auto offered = ref.watch(applicationLocalizationsProvider);
        if (locale) {
            for (const auto& localization : offered) {
                if (localization.locale.sameLanguageAndCountry(*locale)) return localization;
            }
        }
        return offered.front();
    }};

}  // namespace vantrel
