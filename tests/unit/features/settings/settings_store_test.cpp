/*
 * Tests SettingsLocalDataSource over config.yaml inside a ScopedWorkingDirectory, together with
 * the settings provider and controller built on it. A saved file holds exactly showBackgroundImage
 * then backgroundImagePath, with the path single-quoted, and other content is dropped. parse
 * accepts only a mapping with a boolean flag and a string path, and throws SettingsFileError of
 * kind invalid otherwise; fetch of an absent file throws kind missing. The provider turns a
 * missing file into silent defaults and a rejected one into defaults plus one warning. A failed
 * save leaves the old file and the controller's settings untouched.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/async/blocking_wait.h"
#include "core/data/data_sources/settings_local_data_source.h"
#include "features/settings/presentation/providers/controller_providers.h"
#include "support/message_capture.h"
#include "support/scoped_working_directory.h"
#include "unit/features/settings/settings_printers.h"

namespace vantrel {
namespace {

using test::ScopedWorkingDirectory;

// Gives an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SettingsFileTest : public ::testing::Test {
protected:
    // Declared before the store so the relative path is resolved inside the temporary folder.
    ScopedWorkingDirectory folder;
    SettingsLocalDataSource store{QStringLiteral("config.yaml")};
};

TEST_F(SettingsFileTest, firstStartHasTheDefaultsAndSwitchingOnCreatesTheFile) {
    ProviderContainer container;
    EXPECT_EQ(container.read(settingsProvider), Settings(false, QString()));
    EXPECT_FALSE(QFile::exists(QStringLiteral("config.yaml")));

    auto controller = container.read(settingsControllerProvider);
    // copyWith(true) changes only the flag, and the empty path is kept.
    blockingWait(controller->updateSettings(controller->settings().copyWith(true)));

    EXPECT_EQ(blockingWait(store.fetch()), Settings(true, QString()));
    EXPECT_EQ(container.read(settingsProvider), Settings(true, QString()));
}

TEST_F(SettingsFileTest, writesTheTwoKeysInOrderAndDropsEverythingElse) {
    // This file has a comment, an extra key and the keys in reverse order; fetch still reads the
    // two keys, and save rewrites it without the rest.
    folder.writeFile(QStringLiteral("config.yaml"),
                     "# my notes\nextra: 1\nbackgroundImagePath: old.png\n"
                     "showBackgroundImage: false\n");
    EXPECT_EQ(blockingWait(store.fetch()), Settings(false, QStringLiteral("old.png")));

    blockingWait(store.save(Settings(true, QStringLiteral("pictures\\sea.png"))));

    const QByteArray text = readAll(QStringLiteral("config.yaml"));
    // The C++ text holds one backslash. Single-quoted YAML has no escape sequences, so the
    // backslash is written as it stands.
    EXPECT_EQ(text, "showBackgroundImage: true\nbackgroundImagePath: 'pictures\\sea.png'\n");
    EXPECT_EQ(blockingWait(store.fetch()), Settings(true, QStringLiteral("pictures\\sea.png")));
}

TEST_F(SettingsFileTest, everyPathReadsBackAsWritten) {
    for (const QString& path :
         {QString(), QStringLiteral("123"), QStringLiteral("true"), QStringLiteral("~"),
          QStringLiteral("it's.png"), QStringLiteral("#hash: colon.png"),
          QStringLiteral(" spaced "), QStringLiteral("line\nbreak"),
          QString::fromUtf8("C:\\Fotos\\ñandú \"x\".jpg")}) {
        for (const bool show : {false, true}) {
            blockingWait(store.save(Settings(show, path)));
            EXPECT_EQ(blockingWait(store.fetch()), Settings(show, path)) << path.toStdString();
        }
    }
}

struct AcceptedCase {
    const char* yaml;
    bool show;
    const char* path;
};

TEST_F(SettingsFileTest, acceptsBooleansAndStringsInTheirYamlSpellings) {
    // Capitalised booleans, a double-quoted string, a bare path with a backslash, a flow mapping
    // with explicit !!str and !!bool tags, and an ignored extra key are all accepted.
    const AcceptedCase cases[] = {
        {"showBackgroundImage: True\nbackgroundImagePath: \"a.png\"\n", true, "a.png"},
        {"showBackgroundImage: FALSE\nbackgroundImagePath: pictures\\sea.png\n", false,
         "pictures\\sea.png"},
        {"{backgroundImagePath: !!str 123, showBackgroundImage: !!bool true}", true, "123"},
        {"showBackgroundImage: false\nbackgroundImagePath: ''\nother: [1, 2]\n", false, ""},
    };
    for (const auto& c : cases) {
        const Settings parsed = store.parse(c.yaml);
        EXPECT_EQ(parsed, Settings(c.show, QString::fromUtf8(c.path))) << c.yaml;
    }
}

TEST_F(SettingsFileTest, rejectsWhatIsNotTheTwoTypedKeys) {
    // Bare yes and 1 are refused as well as the quoted "yes": only true and false spellings count
    // as the flag.
    const char* const cases[] = {
        "showBackgroundImage: \"yes\"\nbackgroundImagePath: ''\n",  // a string, not a boolean
        "showBackgroundImage: yes\nbackgroundImagePath: ''\n",
        "showBackgroundImage: 1\nbackgroundImagePath: ''\n",
        "showBackgroundImage: true\n",                           // path missing
        "backgroundImagePath: a.png\n",                          // flag missing
        "showBackgroundImage: true\nbackgroundImagePath:\n",     // null
        "showBackgroundImage: true\nbackgroundImagePath: 12\n",  // a number
        "showBackgroundImage: true\nbackgroundImagePath: [a]\n",
        "showBackgroundImage: [true]\nbackgroundImagePath: a\n",
        "- showBackgroundImage\n- true\n",  // not a mapping
        "",
        "showBackgroundImage: true\n  backgroundImagePath: : :\n\t[",  // not YAML
    };
    for (const char* yaml : cases) {
        // An exception of any other type escapes the catch and fails the test. A parse that
        // returns at all is reported by ADD_FAILURE.
        try {
            (void)store.parse(yaml);
            ADD_FAILURE() << "accepted: " << yaml;
        } catch (const SettingsFileError& error) {
            EXPECT_EQ(error.kind(), SettingsFileError::Kind::invalid) << yaml;
        }
    }
}

TEST_F(SettingsFileTest, aRejectedFileAtStartKeepsTheDefaultsAndIsReportedOnceWithItsPath) {
    folder.writeFile(QStringLiteral("config.yaml"),
                     "showBackgroundImage: \"yes\"\nbackgroundImagePath: pictures\\a.png\n");
    testing::MessageCapture messages;
    ProviderContainer container;
    // Reading the provider twice still produces one warning, so a rejected file is reported once
    // per container. The warning names the file's full path and the offending key.
    EXPECT_EQ(container.read(settingsProvider), Settings());
    EXPECT_EQ(container.read(settingsProvider), Settings());
    ASSERT_EQ(messages.warnings().size(), 1);
    EXPECT_TRUE(messages.warnings().front().contains(folder.root() + "config.yaml"));
    EXPECT_TRUE(messages.warnings().front().contains("showBackgroundImage"));
}

TEST_F(SettingsFileTest, aMissingFileAtStartIsNoFault) {
    testing::MessageCapture messages;
    ProviderContainer container;
    EXPECT_EQ(container.read(settingsProvider), Settings());
    // A missing file is the normal first start, so the provider gives defaults without a warning,
    // even though fetch itself throws with kind missing.
    EXPECT_TRUE(messages.warnings().isEmpty());
    try {
        (void)blockingWait(store.fetch());
        ADD_FAILURE() << "a missing file was read";
    } catch (const SettingsFileError& error) {
        EXPECT_EQ(error.kind(), SettingsFileError::Kind::missing);
    }
}

TEST_F(SettingsFileTest, anInterruptedSaveLeavesTheOldFileWhole) {
    const QByteArray old = "showBackgroundImage: true\nbackgroundImagePath: 'pictures\\a.png'\n";
    folder.writeFile(QStringLiteral("config.yaml"), old);
    // The injected writer either reports failure with -1 or throws, each after writing half the
    // bytes.
    const std::vector<SettingsLocalDataSource::Writer> failures{
        // The disk fills up half-way.
        [](QIODevice& device, const QByteArray& bytes) -> qint64 {
            device.write(bytes.left(bytes.size() / 2));
            return -1;
        },
        // The writer dies half-way.
        [](QIODevice& device, const QByteArray& bytes) -> qint64 {
            device.write(bytes.left(bytes.size() / 2));
            throw std::runtime_error("crash");
        },
    };
    for (const auto& failure : failures) {
        SettingsLocalDataSource failing(QStringLiteral("config.yaml"), failure);
        EXPECT_ANY_THROW(blockingWait(failing.save(Settings(false, QStringLiteral("b.png")))));
        EXPECT_EQ(readAll(QStringLiteral("config.yaml")), old);
        // Hidden entries are listed too, so no leftover temporary file of any kind can go
        // unnoticed; only config.yaml may remain.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"config.yaml"});
    }
}

TEST_F(SettingsFileTest, aSaveThatCannotWriteFailsAndTheControllerKeepsItsSettings) {
    folder.writeFile(QStringLiteral("config.yaml"),
                     "showBackgroundImage: true\nbackgroundImagePath: ''\n");
    ProviderContainer container;
    auto controller = container.read(settingsControllerProvider);
    ASSERT_EQ(controller->settings(), Settings(true, QString()));
    // A folder where the file should be cannot be replaced by a file.
    QFile::remove(QStringLiteral("config.yaml"));
    folder.makeDirectory(QStringLiteral("config.yaml"));
    EXPECT_THROW(blockingWait(controller->updateSettings(Settings(false, QString()))),
                 SettingsFileError);
    EXPECT_EQ(container.read(settingsProvider), Settings(true, QString()));
}

TEST(SettingsRecord, picturePresentOnlyWhenItsFileExists) {
    ScopedWorkingDirectory folder;
    folder.writeFile(QStringLiteral("pictures/sea.png"), "png");
    // backgroundImageFile gives the absolute path only when the path names an existing file. A
    // missing file, a folder and an empty path all give nullopt.
    EXPECT_EQ(Settings(true, QStringLiteral("pictures/sea.png")).backgroundImageFile(),
              QDir(folder.path()).absoluteFilePath(QStringLiteral("pictures/sea.png")));
    EXPECT_EQ(Settings(true, QStringLiteral("pictures/gone.png")).backgroundImageFile(),
              std::nullopt);
    EXPECT_EQ(Settings(true, QStringLiteral("pictures")).backgroundImageFile(), std::nullopt);
    EXPECT_EQ(Settings(true, QString()).backgroundImageFile(), std::nullopt);
    EXPECT_EQ(Settings(true, QStringLiteral("p.png")).toString(),
              QStringLiteral("Settings(showBackgroundImage: true, backgroundImagePath: p.png)"));
}

}  // namespace
}  // namespace vantrel
