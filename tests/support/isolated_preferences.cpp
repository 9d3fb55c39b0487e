/*
 * Redirects the process's user-scope settings, both native and INI, into one temporary folder. It
 * then clears the localization preferences there, optionally seeds a saved locale, and syncs so
 * the next read sees it.
 */
#include "support/isolated_preferences.h"

#include <QSettings>
#include <QTemporaryDir>

#include "core/localization/localization_service.h"

namespace vantrel::testing {

IsolatedPreferences::IsolatedPreferences(const std::optional<Locale>& savedLocale) {
    // Static, so every instance in the process shares this folder and it lives until the process
    // exits.
    static QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    auto preferences = LocalizationService::platformPreferences();
    preferences->clear();
    if (savedLocale) preferences->setValue(LocalizationService::localeKey, savedLocale->toText());
    preferences->sync();
}

}  // namespace vantrel::testing
