#pragma once

#include <QList>
#include <optional>

#include "core/localization/locale.h"
#include "core/providers/provider_container.h"
#include "features/settings/presentation/controllers/application_localization.h"

namespace vantrel {

/// The offered languages: English (en-US), then Español (es).
extern const Provider<QList<ApplicationLocalization>> applicationLocalizationsProvider;
/// The language the settings show and the chooser sets; nothing until settings are first opened.
extern const StateProvider<std::optional<Locale>> localeStateProvider;
/// The locale to return to when a language change is cancelled.
extern const StateProvider<std::optional<Locale>> lastVisibleLocaleStateProvider;
/// The offered language whose locale equals localeStateProvider (language and country);
/// English when none does.
extern const Provider<ApplicationLocalization> selectedLocalizationProvider;

}  // namespace vantrel
