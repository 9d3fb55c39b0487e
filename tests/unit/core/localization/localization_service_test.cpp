/*
 * Tests LocalizationService, which picks its start locale from a saved preference or else from the
 * system locale. It saves locale changes to a QSettings store and looks up texts by dotted key,
 * filling positional {} placeholders and choosing plural forms. Preferences gives every test its
 * own ini store in a temporary folder. Most tests use the default translation texts, while
 * FixtureTranslations points the service at JSON files it writes itself.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "core/localization/localization_service.h"
#include "support/message_capture.h"
#include "support/printers.h"

namespace vantrel {
namespace {

const Locale enUS("en", "US");
const Locale es("es");

/// A preferences store in a temporary ini file, as the platform store of one user.
class Preferences {
public:
    // m_folder is declared before m_store, so the temporary folder exists when the ini path is
    // taken from it.
    Preferences()
        : m_store(std::make_shared<QSettings>(m_folder.filePath(QStringLiteral("prefs.ini")),
                                              QSettings::IniFormat)) {}
    [[nodiscard]] std::shared_ptr<QSettings> store() const { return m_store; }
    [[nodiscard]] QVariant saved() const {
        // The store is synced before reading, so the value matches what the ini file holds.
        m_store->sync();
        return m_store->value(QStringLiteral("locale"));
    }

private:
    QTemporaryDir m_folder;
    std::shared_ptr<QSettings> m_store;
};

// ---- start locale -------------------------------------------------------------------------

struct StartCase {
    const char* description;
    // nullopt means nothing is saved. Otherwise this is the raw text written under "locale".
    std::optional<const char*> saved;
    const char* system;
    Locale expected;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.description;
}

class StartLocale : public ::testing::TestWithParam<StartCase> {};

// A supported saved value wins over the system locale. An unsupported saved value falls back to
// en_US rather than to the system, while an unreadable one counts as nothing saved. The system
// locale maps by language.
TEST_P(StartLocale, comesFromTheSavedOrTheSystemLocale) {
    Preferences preferences;
    if (GetParam().saved) preferences.store()->setValue("locale", *GetParam().saved);
    LocalizationService service(preferences.store(), QLocale(QString::fromUtf8(GetParam().system)));
    EXPECT_EQ(service.locale(), GetParam().expected) << GetParam().description;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartLocale,
    ::testing::Values(
        StartCase{"an en-US system", std::nullopt, "en_US", enUS},
        StartCase{"any other English system ends at the fallback", std::nullopt, "en_GB", enUS},
        StartCase{"any Spanish system", std::nullopt, "es_MX", es},
        StartCase{"a Spanish system from Spain", std::nullopt, "es_ES", es},
        StartCase{"a saved es wins over an English system", "es", "en_US", es},
        StartCase{"a saved en_US wins over a Spanish system", "en_US", "es_ES", enUS},
        StartCase{"an unsupported saved locale falls back, not to the system", "fr_FR", "es_ES",
                  enUS},
        StartCase{"an unreadable saved value counts as none", "??", "es_AR", es},
        StartCase{"no saved locale and an unsupported system", std::nullopt, "de_DE", enUS},
        StartCase{"the C locale", std::nullopt, "C", enUS}));

TEST(LocalizationService, changingTheLocaleSavesItForTheNextStart) {
    Preferences preferences;
    {
        // The braces end this service before a second one reads the same store, as a new start
        // would.
        LocalizationService service(preferences.store(), QLocale(QStringLiteral("en_US")));
        EXPECT_FALSE(preferences.saved().isValid()) << "nothing is saved before a change";
        service.setLocale(es);
        EXPECT_EQ(service.locale(), es);
        EXPECT_EQ(service.tr("settings"), "Configuración") << "the new texts load at once";
        EXPECT_EQ(preferences.saved().toString(), "es");
    }
    LocalizationService nextRun(preferences.store(), QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(nextRun.locale(), es);

    // en_GB is not supported, so it resolves to en_US, and the resolved form is what gets saved.
    nextRun.setLocale(Locale("en", "GB"));
    EXPECT_EQ(nextRun.locale(), enUS) << "a locale is resolved to a supported one";
    EXPECT_EQ(preferences.saved().toString(), "en_US");
}

// ---- translation ----------------------------------------------------------------------------

LocalizationService serviceIn(const Locale& locale, const Preferences& preferences) {
    // The locale is saved first and the system locale given is C, so the start locale comes only
    // from the saved value.
    preferences.store()->setValue("locale", locale.toText());
    return LocalizationService(preferences.store(), QLocale::c());
}

struct PluralCase {
    Locale locale;
    int n;
    const char* expected;
};

void PrintTo(const PluralCase& c, std::ostream* os) {
    PrintTo(c.locale, os);
    *os << " n=" << c.n;
}

class InstallButtonPlural : public ::testing::TestWithParam<PluralCase> {};

// The number is passed twice, once to choose the form and once as the {} argument.
TEST_P(InstallButtonPlural, picksZeroOneTwoThenTheLanguageRule) {
    Preferences preferences;
    const auto service = serviceIn(GetParam().locale, preferences);
    EXPECT_EQ(
        service.plural("installSelectedPrograms", GetParam().n, {QString::number(GetParam().n)}),
        QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstallButtonPlural,
    ::testing::Values(PluralCase{enUS, 0, "Install (no program selected)"},
                      PluralCase{enUS, 1, "Install 1 program"},
                      PluralCase{enUS, 2, "Install 2 programs"},
                      PluralCase{enUS, 5, "Install 5 programs"},
                      PluralCase{es, 0, "Instalar (ningún programa seleccionado)"},
                      PluralCase{es, 1, "Instalar 1 programa"},
                      PluralCase{es, 2, "Instalar 2 programas"},
                      PluralCase{es, 5, "Instalar 5 programas"},
                      // CLDR gives Spanish "many" here; without a "many" text, "other" is used.
                      PluralCase{es, 1000000, "Instalar 1000000 programas"}));

TEST(LocalizationService, fillsPositionalArgumentsInBothLanguages) {
    Preferences preferences;
    EXPECT_EQ(serviceIn(enUS, preferences).tr("entityAlreadyExists", {"Tools"}),
              "\"Tools\" already exists.");
    EXPECT_EQ(serviceIn(es, preferences).tr("entityAlreadyExists", {"Tools"}),
              QString::fromUtf8("«Tools» ya existe."));
    EXPECT_EQ(serviceIn(es, preferences).tr("installationFinishedMessage", {"3"}),
              QString::fromUtf8("Instalación terminada. Se cierra en 3 s."));
}

// A missing key returns the key itself and logs one warning per lookup, which MessageCapture
// collects.
TEST(LocalizationService, aMissingKeyShowsTheKeyAndWarns) {
    Preferences preferences;
    const auto service = serviceIn(es, preferences);
    testing::MessageCapture messages;
    EXPECT_EQ(service.tr("noSuchKey", {"x"}), "noSuchKey");
    EXPECT_EQ(service.plural("noSuchPlural", 3), "noSuchPlural");
    ASSERT_EQ(messages.warnings().size(), 2);
    EXPECT_TRUE(messages.warnings().at(0).contains("noSuchKey"));
    EXPECT_TRUE(messages.warnings().at(1).contains("noSuchPlural"));
}

/// A translation folder written by the test, for rules the real texts do not exercise.
class FixtureTranslations : public ::testing::Test {
protected:
    // Writes the JSON text as given into the fixture folder under fileName.
    void write(const char* fileName, const char* json) {
        QFile file(m_folder.filePath(QString::fromUtf8(fileName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    }
    // The folder path passed as the third argument replaces the default translations.
    LocalizationService service(const Locale& locale) {
        m_preferences.store()->setValue("locale", locale.toText());
        return LocalizationService(m_preferences.store(), QLocale::c(), m_folder.path());
    }

    QTemporaryDir m_folder;
    Preferences m_preferences;
};

// Placeholders are filled left to right, one argument each. An argument's own braces are not
// filled again, and a key inside a group is reached by joining names with dots.
TEST_F(FixtureTranslations, argumentsFillPlaceholdersInOrderAndAreNotReread) {
    write("en-US.json", R"({"pair": "{} before {}", "group": {"one": "only {}"}})");
    const auto s = service(enUS);
    EXPECT_EQ(s.tr("pair", {"a", "b"}), "a before b");
    EXPECT_EQ(s.tr("pair", {"{}", "b"}), "{} before b") << "an argument is inserted as it is";
    EXPECT_EQ(s.tr("pair", {"a"}), "a before {}") << "missing arguments leave the placeholder";
    EXPECT_EQ(s.tr("pair", {"a", "b", "c"}), "a before b") << "extra arguments are ignored";
    EXPECT_EQ(s.tr("pair"), "{} before {}");
    EXPECT_EQ(s.tr("group.one", {"x"}), "only x") << "nested groups are dotted keys";
}

// An empty form counts as no text, so English 1 uses "other", and 0 finds no zero form and uses
// "other" too. In Spanish, 2000000 picks the "many" form while 2000001 picks "other".
TEST_F(FixtureTranslations, pluralFallsBackToOtherWhenTheChosenFormHasNoText) {
    write("en-US.json", R"({"files": {"one": "", "other": "{} files"}})");
    write("es.json", R"({"files": {"many": "{} de archivos", "other": "{} archivos"}})");
    const auto english = service(enUS);
    EXPECT_EQ(english.plural("files", 0), "0 files") << "no zero form";
    EXPECT_EQ(english.plural("files", 1), "1 files") << "an empty one form";
    EXPECT_EQ(english.plural("files", 1000000), "1000000 files");
    const auto spanish = service(es);
    EXPECT_EQ(spanish.plural("files", 2000000), "2000000 de archivos");
    EXPECT_EQ(spanish.plural("files", 2000001), "2000001 archivos");
}

// A broken file is handled like a missing one, so every lookup returns its key and warnings are
// logged instead of an error being thrown. The two services together must give at least four
// warnings.
TEST_F(FixtureTranslations, aMissingOrBrokenFileShowsKeysInsteadOfFailing) {
    write("es.json", "[not an object");
    testing::MessageCapture messages;
    const auto spanish = service(es);
    EXPECT_EQ(spanish.tr("settings"), "settings");
    const auto english = service(enUS);  // no file at all
    EXPECT_EQ(english.plural("installSelectedPrograms", 2), "installSelectedPrograms");
    EXPECT_GE(messages.warnings().size(), 4);
}

}  // namespace
}  // namespace vantrel
