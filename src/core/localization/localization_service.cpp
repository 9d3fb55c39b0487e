/*
 * Turns translation keys into texts for the current locale. The constructor takes the saved
 * preference, else the system locale, resolves it against the supported list and loads that
 * locale's JSON file into a TranslationTable; setLocale repeats the load and saves the resolved
 * choice. tr and plural read only the loaded table, fill "{}" placeholders and return a key they
 * cannot find as it is, with a warning.
 */
#include "core/localization/localization_service.h"

#include <QDir>
#include <QtDebug>

#include "core/localization/plural_rules.h"

namespace vantrel {

namespace {

/// Replaces each "{}" in text, left to right, by the next argument; placeholders beyond the
/// last argument stay as they are.
QString fillPlaceholders(const QString& text, const QStringList& args) {
    // Example: "Copy {} to {}" with args ["a"]: the first "{}" is at 5, so "Copy a" is built and
    // from moves to 7; the loop ends, and " to {}" is appended. Arguments beyond the last
    // placeholder are dropped by the break.
    if (args.isEmpty()) return text;
    static const QString placeholder = QStringLiteral("{}");
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (const QString& arg : args) {
        const qsizetype at = text.indexOf(placeholder, from);
        if (at < 0) break;
        result += QStringView(text).mid(from, at - from);
        result += arg;
        from = at + placeholder.size();
    }
    result += QStringView(text).mid(from);
    return result;
}

}  // namespace

LocalizationService::LocalizationService(std::shared_ptr<QSettings> preferences,
                                         const QLocale& systemLocale, QString translationsFolder)
    : m_preferences(std::move(preferences)), m_translationsFolder(std::move(translationsFolder)) {
    std::optional<Locale> saved;
    const QVariant stored = m_preferences->value(localeKey);
    // A stored value that does not parse leaves saved empty, so the system locale is used as if
    // nothing were saved.
    if (stored.isValid()) saved = Locale::fromText(stored.toString());
    load(startLocale(saved, Locale::fromQLocale(systemLocale)));
}

const QList<Locale>& LocalizationService::supportedLocales() {
    static const QList<Locale> locales{Locale(QStringLiteral("en"), QStringLiteral("US")),
                                       Locale(QStringLiteral("es"))};
    return locales;
}

std::shared_ptr<QSettings> LocalizationService::platformPreferences() {
    return std::make_shared<QSettings>(QStringLiteral("Vantrel"), QStringLiteral("Vantrel"));
}

QString LocalizationService::defaultTranslationsFolder() {
    return QStringLiteral(":/qt/qml/Vantrel/assets/langs");
}

Locale LocalizationService::startLocale(const std::optional<Locale>& saved, const Locale& system) {
    return resolve(saved.value_or(system));
}

Locale LocalizationService::resolve(const Locale& wanted) {
    // The first match in list order wins: "es_MX" matches "es", which has no country, while
    // "en_GB" and "fr" match nothing and fall back to en-US.
    for (const Locale& supported : supportedLocales()) {
        if (supported.supports(wanted)) return supported;
    }
    return supportedLocales().front();
}

void LocalizationService::setLocale(const Locale& locale) {
    load(resolve(locale));
    // The resolved locale is saved, not the requested one, and sync writes it to the store at
    // once.
    m_preferences->setValue(localeKey, m_locale.toText());
    m_preferences->sync();
}

void LocalizationService::load(const Locale& locale) {
    m_locale = locale;
    // A file that cannot be read or parsed leaves m_texts empty, so every later lookup goes
    // through missing.
    m_texts = TranslationTable::fromFile(m_translationsFolder + QLatin1Char('/') +
                                         locale.fileBaseName() + QStringLiteral(".json"));
}

QString LocalizationService::missing(const QString& key) const {
    qWarning().noquote() << "Missing translation key" << key << "for locale" << m_locale.toText();
    return key;
}

QString LocalizationService::tr(const QString& key, const QStringList& args) const {
    const auto text = m_texts.text(key);
    if (!text) return missing(key);
    return fillPlaceholders(*text, args);
}

QString LocalizationService::plural(const QString& key, int n, const QStringList& args) const {
    QString category;
    // Counts 0, 1 and 2 take "zero", "one" and "two" in every language; only other counts ask the
    // language's rule.
    switch (n) {
        case 0:
            category = QStringLiteral("zero");
            break;
        case 1:
            category = QStringLiteral("one");
            break;
        case 2:
            category = QStringLiteral("two");
            break;
        default:
            category = pluralCategory(m_locale.languageCode(), n);
    }
    auto text = m_texts.text(key + QLatin1Char('.') + category);
    // An absent or empty sub-key falls back to "<key>.other". Example: plural("files", 5) in
    // Spanish asks "files.other" and, with no args, fills "{}" with "5".
    if (!text || text->isEmpty()) text = m_texts.text(key + QStringLiteral(".other"));
    if (!text) return missing(key);
    return fillPlaceholders(*text, args.isEmpty() ? QStringList{QString::number(n)} : args);
}

VANTREL_PROVIDER(Provider<std::shared_ptr<LocalizationService>>, localizationServiceProvider,
                 Lifetime::kept, [](Ref&) {
                     // The same organisation and application names as platformPreferences, and the
                     // default translations folder.
                     auto preferences = std::make_shared<QSettings>(QStringLiteral("Vantrel"),
                                                                    QStringLiteral("Vantrel"));
                     return std::make_shared<LocalizationService>(std::move(preferences),
                                                                  QLocale::system());
                 });

}  // namespace vantrel
