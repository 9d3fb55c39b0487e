#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace vantrel {

/// A locale as the application names it: a language code and optional country and script
/// codes ("en_US", "es"). Unlike QLocale it keeps "no country" apart from a default country.
class Locale {
public:
    Locale() = default;
    explicit Locale(QString languageCode, QString countryCode = {}, QString scriptCode = {});

    /// Parses the stored form: the language code, optionally followed by "_" (or "-") and the
    /// country code. Nothing for an empty or malformed text.
    [[nodiscard]] static std::optional<Locale> fromText(const QString& text);
    /// The codes of a QLocale; the "C" locale gives an empty language code.
    [[nodiscard]] static Locale fromQLocale(const QLocale& locale);

    [[nodiscard]] const QString& languageCode() const { return m_languageCode; }
    [[nodiscard]] const QString& countryCode() const { return m_countryCode; }
    [[nodiscard]] const QString& scriptCode() const { return m_scriptCode; }

    /// The stored form: "en_US", or "es" when there is no country.
    [[nodiscard]] QString toText() const;
    /// The translation file's base name: "en-US", or "es".
    [[nodiscard]] QString fileBaseName() const;
    /// The same language and country as a QLocale (the script is dropped).
    [[nodiscard]] QLocale toQLocale() const;

    /// Whether this supported locale serves `other`: same language (deprecated codes mapped
    /// to current ones) and, where this locale has them, the same country and script.
    [[nodiscard]] bool supports(const Locale& other) const;

    /// Equal language and country codes; the script does not count.
    [[nodiscard]] bool sameLanguageAndCountry(const Locale& other) const;

    friend bool operator==(const Locale&, const Locale&) = default;

private:
    QString m_languageCode;
    QString m_countryCode;
    QString m_scriptCode;
};

}  // namespace vantrel
