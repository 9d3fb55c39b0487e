/*
 * Tests the restart use case with a fake starter and a fake exit function, each of which writes
 * into one shared Recorder, and with the use case's call awaited through blockingWait. The fixture
 * builds a LocalizationService over an INI preferences file in a fresh temporary folder. The fake
 * starter reads that file back at the moment it is called, so a test can see whether the language
 * was already stored before the new instance would start. The tests expect one of three outcomes:
 * start then exit with code 0; on a failed start, a start with no exit and one warning; and, with
 * no language given, a start that leaves the stored language alone. The last test runs the real
 * detached starter.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "core/async/blocking_wait.h"
#include "features/settings/domain/usecases/restart_application_usecase.h"
#include "support/message_capture.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;

/// Records what the application asks of the operating system.
struct Recorder {
    // The tests compare the whole list, so a missing call, an extra call or a swapped order all
    // show up.
    QStringList events;
    QString program;
    // Starts as a one-item list, so the empty-arguments check can pass only if the starter really
    // replaced it with an empty list.
    QStringList arguments{QStringLiteral("unset")};
    QString workingDirectory;
    QString savedLocaleAtStart;
    // Stays -1 while exit has not been called; the failed-start test relies on that.
    int exitCode = -1;
};

class RestartApplicationTest : public ::testing::Test {
protected:
    RestartApplicationUsecase restarter(bool startSucceeds) {
        // The lambdas hold a raw pointer to the fixture's recorder, so the returned use case must
        // not outlive the fixture.
        auto* seen = &recorder;
        auto preferencesFile = preferencesPath();
        return RestartApplicationUsecase(
            localization,
            [seen, startSucceeds, preferencesFile](const QString& program,
                                                   const QStringList& arguments,
                                                   const QString& workingDirectory) {
                seen->events << QStringLiteral("start");
                seen->program = program;
                seen->arguments = arguments;
                seen->workingDirectory = workingDirectory;
                // What a new instance would read from the disk at this moment.
                seen->savedLocaleAtStart = QSettings(preferencesFile, QSettings::IniFormat)
                                               .value(LocalizationService::localeKey)
                                               .toString();
                // Returning false is how a test makes the start fail.
                return startSucceeds;
            },
            [seen](int code) {
                seen->events << QStringLiteral("exit");
                seen->exitCode = code;
            },
            1ms);
    }
    [[nodiscard]] QString preferencesPath() const {
        return QDir(folder.path()).filePath(QStringLiteral("preferences.ini"));
    }

    // Declared before preferences and localization because their initializers call
    // preferencesPath(), which needs the folder to exist already.
    QTemporaryDir folder;
    std::shared_ptr<QSettings> preferences =
        std::make_shared<QSettings>(preferencesPath(), QSettings::IniFormat);
    std::shared_ptr<LocalizationService> localization =
        std::make_shared<LocalizationService>(preferences, QLocale(QStringLiteral("en_US")));
    Recorder recorder;
};

TEST_F(RestartApplicationTest, savesTheLanguageThenStartsItsOwnExecutableThenEndsWithZero) {
    EXPECT_TRUE(blockingWait(restarter(true).call(Locale(QStringLiteral("es")))));
    EXPECT_EQ(recorder.events, (QStringList{"start", "exit"}));
    EXPECT_EQ(recorder.program, QCoreApplication::applicationFilePath());
    EXPECT_TRUE(QDir::isAbsolutePath(recorder.program));
    EXPECT_TRUE(recorder.arguments.isEmpty());
    EXPECT_EQ(recorder.workingDirectory, QDir::currentPath());
    EXPECT_EQ(recorder.savedLocaleAtStart, QStringLiteral("es"));
    EXPECT_EQ(recorder.exitCode, 0);
    EXPECT_EQ(localization->locale(), Locale(QStringLiteral("es")));
}

TEST_F(RestartApplicationTest, aFailedStartKeepsTheApplicationOpenInTheChosenLanguage) {
    testing::MessageCapture messages;
    EXPECT_FALSE(blockingWait(restarter(false).call(Locale(QStringLiteral("es")))));
    EXPECT_EQ(recorder.events, QStringList{"start"});
    EXPECT_EQ(recorder.exitCode, -1);
    EXPECT_EQ(localization->locale(), Locale(QStringLiteral("es")));
    // The language stays on disk even though the restart failed, so the next launch would use it.
    EXPECT_EQ(QSettings(preferencesPath(), QSettings::IniFormat)
                  .value(LocalizationService::localeKey)
                  .toString(),
              QStringLiteral("es"));
    EXPECT_EQ(messages.warnings().size(), 1);
}

TEST_F(RestartApplicationTest, withoutAChosenLanguageTheSavedOneIsLeftAlone) {
    // With nullopt nothing is written, so the file holds no locale key and toString gives an empty
    // string.
    EXPECT_TRUE(blockingWait(restarter(true).call(std::nullopt)));
    EXPECT_TRUE(recorder.savedLocaleAtStart.isEmpty());
    EXPECT_EQ(recorder.events, (QStringList{"start", "exit"}));
}

// A path inside a new, empty temporary folder cannot name a program, so the static starter must
// report false.
TEST(RestartApplication, theRealStarterReportsAProgramThatCannotStart) {
    QTemporaryDir folder;
    EXPECT_FALSE(RestartApplicationUsecase::startDetached(
        QDir(folder.path()).filePath(QStringLiteral("no-such-program")), {}, folder.path()));
}

}  // namespace
}  // namespace vantrel
