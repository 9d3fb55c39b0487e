#pragma once

#include <QList>
#include <QLocale>
#include <QSettings>
#include <QString>
#include <memory>
#include <optional>

#include "core/localization/locale.h"
#include "core/localization/translation_table.h"
#include "core/localization/translator.h"
#include "core/providers/provider_container.h"

namespace vantrel {

/// The localisation service: picks the start locale, loads that locale's translation file and
/// translates keys; a change of locale loads the new file and saves the choice under "locale"
/// in the preferences store, where the next start finds it.
class LocalizationService : public Translator {
public:
    /// The preferences key of the chosen locale.
    static inline const QString localeKey = QStringLiteral("locale");

    /// preferences: the store that keeps the chosen locale; systemLocale: the platform's locale;
    /// translationsFolder: where "<locale>.json" files are read from.
    LocalizationService(std::shared_ptr<QSettings> preferences, const QLocale& systemLocale,
                        QString translationsFolder = defaultTranslationsFolder());

    /// en-US, then es; the first is the fallback.
    [[nodiscard]] static const QList<Locale>& supportedLocales();
    /// The platform's preferences store of the application (the registry on Windows).
    [[nodiscard]] static std::shared_ptr<QSettings> platformPreferences();
    /// The translation files compiled into the application.
    [[nodiscard]] static QString defaultTranslationsFolder();
    /// The saved locale if there is one, else the system locale, mapped to the first supported
    /// locale that supports it, else to the fallback.
    [[nodiscard]] static Locale startLocale(const std::optional<Locale>& saved,
                                            const Locale& system);
    /// The supported locale that serves `wanted`, else the fallback.
    [[nodiscard]] static Locale resolve(const Locale& wanted);

    /// The locale whose texts are shown.
    [[nodiscard]] Locale locale() const { return m_locale; }
    /// Switches to `locale` (resolved to a supported one), loads its texts and saves it.
    void setLocale(const Locale& locale);

    [[nodiscard]] QString tr(const QString& key, const QStringList& args = {}) const override;
    /// When args is empty, n in decimal is the one argument.
    [[nodiscard]] QString plural(const QString& key, int n,
                                 const QStringList& args = {}) const override;

private:
    void load(const Locale& locale);
    [[nodiscard]] QString missing(const QString& key) const;

    std::shared_ptr<QSettings> m_preferences;
    QString m_translationsFolder;
    Locale m_locale;
    TranslationTable m_texts;
};

/// The localisation service of the process, over the platform's preferences store.
extern const Provider<std::shared_ptr<LocalizationService>> localizationServiceProvider;

}  // namespace vantrel
