/*
 * Checks the translation JSON files against the keys the code and the QML pages use. A test run
 * once per supported locale loads that locale's file and checks that each key in namedKeys has
 * non-blank text with the expected number of "{}" placeholders. A second test checks that English
 * and Spanish hold the same keys with equal placeholder counts. Two more tests read every QML page
 * from the resources through pageFiles. One finds the quoted keys passed to Localization.text or
 * .plural and checks each exists in both languages, and the other reports any quoted visible text
 * that is not a translation.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "core/localization/localization_service.h"
#include "core/localization/translation_table.h"
#include "support/printers.h"

namespace vantrel {
namespace {

/// Every translation key the screens and services name, with the number of positional
/// arguments each is given. Plural keys are listed with their sub-keys.
const QList<QPair<QString, int>>& namedKeys() {
    // Built once on first call and returned by reference. Each count must equal the number of "{}"
    // in that key's text in every locale, so changing a message's arguments means updating this
    // list and both JSON files together.
    static const QList<QPair<QString, int>> keys{
        // shared validation and failures
        {"errorThisFieldIsRequired", 0},
        {"errorYouMustSelectACategory", 0},
        {"emptyFieldFailure", 0},
        {"entityAlreadyExists", 1},
        {"managementFailureFileNotFound", 1},
        {"invalidField", 0},
        // command forms
        {"arguments", 0},
        {"argument", 0},
        {"filePath", 0},
        {"exitCode", 0},
        {"timeLimit", 0},
        {"successCodes", 0},
        {"errorInvalidTimeLimit", 0},
        {"errorInvalidSuccessCodes", 0},
        {"continueProgramIfCommandFails", 0},
        {"commandContinuesIfItFails", 0},
        {"sourcePath", 0},
        {"destinationPath", 0},
        {"targetPath", 0},
        {"cancelCommandEditing", 0},
        {"updateCommandInformation", 0},
        {"addNewCommand", 0},
        // command kinds and their descriptions
        {"commandNames.execute", 0},
        {"commandNames.copy", 0},
        {"commandNames.delete", 0},
        {"commandNames.move", 0},
        {"commandNames.makedir", 0},
        {"commandDescriptionHeaders.executable", 0},
        {"commandDescriptionHeaders.origin", 0},
        {"commandDescriptionHeaders.destination", 0},
        {"commandDescriptionHeaders.target", 0},
        {"commandDescriptionHeaders.timeLimit", 0},
        {"commandDescriptionHeaders.successCodes", 0},
        {"commandDescriptionHeaders.timeLimitAndSuccessCodes", 0},
        // installation page
        {"installingPrograms", 0},
        {"pause", 0},
        {"resume", 0},
        {"abort", 0},
        {"installationFinishedMessage", 1},
        {"cancel_installation", 0},
        {"cancel_installation_confirmation", 0},
        {"no", 0},
        {"yes", 0},
        {"executionState.executing", 0},
        {"executionState.executed", 0},
        {"executionState.failed", 0},
        {"executionState.paused", 0},
        {"executionState.aborted", 0},
        {"copy.from", 1},
        {"move.from", 1},
        {"move.to", 1},
        {"delete_target", 1},
        {"executable", 1},
        {"makedir_target", 1},
        // home page and feed
        {"editProgramList", 0},
        {"selectProgramsToInstall", 0},
        {"edit", 0},
        {"failureMessages.emptyProgramList", 0},
        {"installSelectedPrograms.zero", 1},
        {"installSelectedPrograms.one", 1},
        {"installSelectedPrograms.two", 1},
        {"installSelectedPrograms.other", 1},
        {"deleteCategoryTitle", 0},
        {"deleteCategoryConfirmationMessage", 1},
        {"deleteCategoryWarningMessage", 0},
        {"deleteProgramTitle", 0},
        {"deleteProgramConfirmationMessage", 1},
        {"deleteProgramWarningMessage", 0},
        {"cancel", 0},
        {"delete", 0},
        // program information and categories
        {"programName", 0},
        {"descriptionOptional", 0},
        {"forced", 0},
        {"installByDefault", 0},
        {"commandSource.script", 0},
        {"commandSource.persistent", 0},
        {"addNewEntry", 0},
        {"updateProgramInformation", 0},
        {"category", 0},
        {"createCategory", 0},
        {"newCategoryName", 0},
        {"update", 0},
        {"create", 0},
        // commands pane
        {"scriptPath", 0},
        {"failureMessages.fileNotFound", 0},
        {"failureMessages.commandListEmpty", 0},
        // settings
        {"settings", 0},
        {"settingsLanguageTitle", 0},
        {"settingsLanguageSubtitle", 0},
        {"settingsBackgroundTitle", 0},
        {"settingsBackgroundSubtitle", 0},
        {"settingsBackgroundActionPicture", 0},
        {"settingsBackgroundActionChooseAPicture", 0},
        {"change_language_confirmation_title", 0},
        {"change_language_confirmation_message", 0},
        {"change_language_confirm", 0}};
    return keys;
}

// The zero form may leave the count out ("no program selected").
bool mayOmitArgument(const QString& key) {
    // Only this key skips the placeholder check, so its text may hold any number of "{}",
    // including none.
    return key == "installSelectedPrograms.zero";
}

TranslationTable fileOf(const Locale& locale) {
    // The path is the default translations folder, then a slash, the locale's base file name and
    // ".json"; the locale's fileBaseName decides which file is read.
    return TranslationTable::fromFile(LocalizationService::defaultTranslationsFolder() + "/" +
                                      locale.fileBaseName() + ".json");
}

int placeholders(const QString& text) {
    // Counts non-overlapping literal "{}" pairs, so "Copying {} to {}" gives 2; a numbered form
    // such as "{0}" counts as none.
    return int(text.count(QStringLiteral("{}")));
}

class TranslationFile : public ::testing::TestWithParam<Locale> {};

TEST_P(TranslationFile, holdsEveryNamedKeyWithATextAndItsArguments) {
    const auto table = fileOf(GetParam());
    // Stops this locale's test at once when the file yields no entries, instead of reporting every
    // key as missing.
    ASSERT_FALSE(table.isEmpty());
    for (const auto& [key, arguments] : namedKeys()) {
        const auto text = table.text(key);
        // ASSERT rather than EXPECT, because the lines below dereference the optional; the missing
        // key is printed with the failure.
        ASSERT_TRUE(text.has_value()) << key.toStdString();
        // Text that is only whitespace counts as missing.
        EXPECT_FALSE(text->trimmed().isEmpty()) << key.toStdString();
        if (!mayOmitArgument(key)) {
            EXPECT_EQ(placeholders(*text), arguments) << key.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SupportedLocales, TranslationFile,
                         ::testing::ValuesIn(LocalizationService::supportedLocales()),
                         [](const auto& info) {
                             // GoogleTest parameter names may hold only letters, digits and
                             // underscores, so hyphens are removed from the base name to form each
                             // instance's name.
                             return info.param.fileBaseName().remove('-').toStdString();
                         });

TEST(TranslationFiles, bothLanguagesHoldTheSameKeysWithTheSamePlaceholders) {
    const auto english = fileOf(Locale("en", "US"));
    const auto spanish = fileOf(Locale("es"));
    // Once the two key lists are equal, text(key) below has a value in both tables, which the
    // unchecked dereferences rely on.
    ASSERT_EQ(english.keys(), spanish.keys());
    for (const QString& key : english.keys()) {
        // Only the number of placeholders is compared, not the wording, so translations may
        // reorder text around the arguments.
        EXPECT_EQ(placeholders(*english.text(key)), placeholders(*spanish.text(key)))
            << key.toStdString();
    }
}

/// Every page file of the window, by name, with its text.
QList<QPair<QString, QString>> pageFiles() {
    QList<QPair<QString, QString>> files;
    // Walks the resource folder and all its subfolders, keeping only files that match *.qml.
    QDirIterator it(QStringLiteral(":/qt/qml/Vantrel"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // A file that cannot be opened is silently left out; the size check in the test that uses
        // this list catches a wholly missing resource folder.
        if (file.open(QIODevice::ReadOnly)) {
            // fileName() carries no directory, so two pages with the same name in different
            // subfolders look alike in failure messages.
            files.append({it.fileName(), QString::fromUtf8(file.readAll())});
        }
    }
    return files;
}

TEST(TranslationFiles, everyKeyThePagesNameIsInBothLanguages) {
    const auto files = pageFiles();
    // Expecting more than 20 pages keeps the test from passing with nothing checked if the
    // resource prefix or file pattern stops matching.
    ASSERT_GT(files.size(), 20) << "the page files were not found";
    // The first argument of Localization.text or .plural, up to its end or the arguments that
    // follow: a key, or a choice between keys.
    const QRegularExpression call(
        QStringLiteral(R"re(Localization\.(?:text|plural)\(([^,\[\)]*))re"));
    // A literal compared with (=== "exec") is no key; an empty one is read so that the quotes
    // after it pair up.
    const QRegularExpression literal(QStringLiteral(R"re((?:[!=]==?\s*)?"([^"]*)")re"));
    // The scan is repeated for each language, with the named counter starting again from zero for
    // each.
    for (const Locale& locale : {Locale("en", "US"), Locale("es")}) {
        const auto table = fileOf(locale);
        const QStringList keys = table.keys();
        int named = 0;
        for (const auto& [name, text] : files) {
            for (auto calls = call.globalMatch(text); calls.hasNext();) {
                // Group 1 is the text before the first comma, '[' or ')'. For
                // `Localization.text(isCopy ? "copy.from" : "move.from", path)` it is `isCopy ?
                // "copy.from" : "move.from"`, so both quoted keys are checked.
                const QString argument = calls.next().captured(1);
                // In `kind === "exec" ? "a" : "b"` the first match is `=== "exec"`, which starts
                // with '=' and is skipped by the check below, while "a" and "b" are checked as
                // keys.
                for (auto found = literal.globalMatch(argument); found.hasNext();) {
                    const auto match = found.next();
                    const QString key = match.captured(1);
                    // Compared, empty, or the start of a key made at run time ("kinds." + k).
                    if (!match.captured(0).startsWith('"') || key.isEmpty() || key.endsWith('.'))
                        continue;
                    // Counts only the literals actually checked, for the floor asserted after the
                    // loop.
                    ++named;
                    // A plural key holds its forms below it.
                    const bool known = table.text(key).has_value() ||
                                       std::any_of(keys.begin(), keys.end(), [&](const QString& k) {
                                           // Appending '.' makes "installSelectedPrograms" match
                                           // "installSelectedPrograms.one" but not a longer key
                                           // that merely begins with the same letters.
                                           return k.startsWith(key + '.');
                                       });
                    EXPECT_TRUE(known) << name.toStdString() << " names \"" << key.toStdString()
                                       << "\", missing in " << locale.fileBaseName().toStdString();
                }
            }
        }
        // Fewer than 101 checked keys means the patterns no longer find the calls, so a pass would
        // prove nothing.
        EXPECT_GT(named, 100);
    }
}

// The ^ anchor with MultilineOption matches only property assignments that begin a line. The
// quoted value must contain two adjacent ASCII letters, so values such as "", ":" or "x" are not
// reported.
TEST(TranslationFiles, noPageShowsAWrittenInText) {
    // A text, title, label, placeholder or accessible name given as a word in quotes is shown
    // in one language whatever the page's language; the product's name is the one exception.
    const QRegularExpression written(
        QStringLiteral(
            R"re(^\s*(text|title|label|placeholderText|Accessible\.name|Accessible\.description)\s*:\s*"([^"]*[A-Za-z]{2}[^"]*)")re"),
        QRegularExpression::MultilineOption);
    // Every finding is collected first, so one failure lists them all as "file: property: "text""
    // lines.
    QStringList found;
    for (const auto& [name, text] : pageFiles()) {
        for (auto it = written.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            // Only the exact text "Vantrel" is exempt; any longer text containing it is still
            // reported.
            if (match.captured(2) == QLatin1String("Vantrel")) continue;
            found << name + QStringLiteral(": ") + match.captured(1) + QStringLiteral(": \"") +
                         match.captured(2) + QLatin1Char('"');
        }
    }
    // Comparing with an empty list makes GoogleTest print every finding when the test fails.
    EXPECT_EQ(found, QStringList());
}

}  // namespace
}  // namespace vantrel
