/*
 * Parses, converts and compares locales made of a language, an optional country and an optional
 * script. Text is accepted as two or three letters, optionally followed by '_' or '-' and a two-
 * or three-character country. The text form joins the country with '_' and the file name joins it
 * with '-'; neither carries the script. supports() counts withdrawn language codes the same as
 * their replacements, and an empty country or script on the receiver matches any.
 */
#include "core/localization/locale.h"

#include <QHash>
#include <QRegularExpression>

namespace vantrel {

namespace {

// ISO 639 codes that were withdrawn in favour of new ones; platforms still report some of them.
QString currentLanguageCode(const QString& code) {
    // Built once, on the first call; a code that is not listed maps to itself.
    static const QHash<QString, QString> replaced{{QStringLiteral("in"), QStringLiteral("id")},
                                                  {QStringLiteral("iw"), QStringLiteral("he")},
                                                  {QStringLiteral("ji"), QStringLiteral("yi")},
                                                  {QStringLiteral("jw"), QStringLiteral("jv")},
                                                  {QStringLiteral("mo"), QStringLiteral("ro")}};
    return replaced.value(code, code);
}

}  // namespace

Locale::Locale(QString languageCode, QString countryCode, QString scriptCode)
    : m_languageCode(std::move(languageCode)),
      m_countryCode(std::move(countryCode)),
      m_scriptCode(std::move(scriptCode)) {}

std::optional<Locale> Locale::fromText(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^([A-Za-z]{2,3})(?:[_-]([A-Za-z0-9]{2,3}))?$"));
    // The text is trimmed first, so " EN-us " passes and gives language "en" and country "US"; the
    // script stays empty.
    const auto match = form.match(text.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    return Locale(match.captured(1).toLower(), match.captured(2).toUpper());
}

Locale Locale::fromQLocale(const QLocale& locale) {
    // C and any-language locales give the default Locale, with every code empty.
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage) return {};
    QString script;
    if (locale.script() != QLocale::AnyScript) script = QLocale::scriptToCode(locale.script());
    QString country;
    if (locale.territory() != QLocale::AnyTerritory)
        country = QLocale::territoryToCode(locale.territory());
    return Locale(QLocale::languageToCode(locale.language()), country, script);
}

QString Locale::toText() const {
    if (m_countryCode.isEmpty()) return m_languageCode;
    return m_languageCode + QLatin1Char('_') + m_countryCode;
}

QString Locale::fileBaseName() const {
    if (m_countryCode.isEmpty()) return m_languageCode;
    return m_languageCode + QLatin1Char('-') + m_countryCode;
}

QLocale Locale::toQLocale() const {
    if (m_countryCode.isEmpty()) return QLocale(m_languageCode);
    return QLocale(m_languageCode + QLatin1Char('_') + m_countryCode);
}

bool Locale::supports(const Locale& other) const {
    if (currentLanguageCode(m_languageCode) != currentLanguageCode(other.m_languageCode)) {
        return false;
    }
    // An empty country on the receiver matches every country, so "en" supports "en_GB", while
    // "en_GB" does not support "en".
    if (!m_countryCode.isEmpty() && m_countryCode != other.m_countryCode) return false;
    if (!m_scriptCode.isEmpty() && m_scriptCode != other.m_scriptCode) return false;
    return true;
}

// Compares the codes as stored, without the withdrawn-code mapping and ignoring the script.
bool Locale::sameLanguageAndCountry(const Locale& other) const {
    return m_languageCode == other.m_languageCode && m_countryCode == other.m_countryCode;
}

}  // namespace vantrel
