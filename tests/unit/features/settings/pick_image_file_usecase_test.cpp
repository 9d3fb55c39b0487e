/*
 * Runs PickImageFileUsecase with a scratch working directory, a QueuedFilePicker in place of the
 * open-file dialog, and settings kept in config.yaml. Each test queues the dialog's answers, runs
 * the usecase to completion with blockingWait, and checks the stored Settings and the files under
 * pictures. A picked file is copied into pictures under its own name and stored as a relative
 * native path. Choosing that copy again, however it is written, keeps it as it is. Cancelling, an
 * unreadable settings file or a failed copy leaves the stored state unchanged.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/async/blocking_wait.h"
#include "core/data/data_sources/settings_local_data_source.h"
#include "features/settings/domain/usecases/pick_image_file_usecase.h"
#include "support/scoped_working_directory.h"
#include "unit/features/settings/settings_printers.h"

namespace vantrel {
namespace {

using test::ScopedWorkingDirectory;

/// Answers the open-file dialog with the next queued path (nothing: cancelled).
class QueuedFilePicker : public FilePickerWrapper {
public:
    std::vector<std::optional<QString>> answers;
    std::optional<QStringList> askedExtensions;
    int dialogs = 0;

    QCoro::Task<std::optional<QStringList>> pickFiles(std::optional<QStringList> extensions,
                                                      QString, FileType) override {
        askedExtensions = std::move(extensions);
        // answers.at throws if the usecase opens more dialogs than were queued. dialogs counts the
        // calls so a test can prove none was opened.
        const auto answer = answers.at(dialogs++);
        // A queued nullopt stands for a cancelled dialog. Otherwise the single path is returned as
        // a one-element list.
        co_return answer ? std::optional<QStringList>(QStringList{*answer}) : std::nullopt;
    }
};

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // True only if the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class PickImageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.makeDirectory(QStringLiteral("pictures"));
        ASSERT_TRUE(elsewhere.isValid());
        // Starts each test with a stored flag of true and no picture path.
        blockingWait(store->save(Settings(true, QString())));
    }

    void pick(const std::optional<QString>& answer) {
        picker->answers.push_back(answer);
        blockingWait(usecase.call());
    }
    Settings stored() { return blockingWait(store->fetch()); }
    QString outside(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(elsewhere.path()).filePath(name);
        EXPECT_TRUE(writeFile(path, bytes));
        // Native separators make the path look like one returned by a real dialog.
        return QDir::toNativeSeparators(path);
    }

    ScopedWorkingDirectory folder;
    QTemporaryDir elsewhere;
    // The relative name resolves against the current directory, which the tests also read through
    // relative paths such as "pictures".
    std::shared_ptr<SettingsLocalDataSource> store =
        std::make_shared<SettingsLocalDataSource>(QStringLiteral("config.yaml"));
    std::shared_ptr<QueuedFilePicker> picker = std::make_shared<QueuedFilePicker>();
    PickImageFileUsecase usecase{
        std::make_shared<SelectFileUsecase>(folder.root(), picker,
                                            std::make_shared<NormalizePathUsecase>(folder.root())),
        std::make_shared<FetchSettingsUsecase>(store), std::make_shared<SaveSettingsUsecase>(store),
        QStringLiteral("pictures")};
    // The value the settings should hold after a successful pick: pictures/sea.png, relative, in
    // native separators.
    const QString seaCopy = ScopedWorkingDirectory::native(QStringLiteral("pictures/sea.png"));
};

TEST_F(PickImageFileTest, aPictureFromElsewhereIsCopiedUnderItsNameAndStoredRelative) {
    pick(outside(QStringLiteral("sea.png"), "first sea"));
    // The dialog is limited to these four image extensions, in this order.
    EXPECT_EQ(picker->askedExtensions, (QStringList{"jpg", "jpeg", "bmp", "png"}));
    EXPECT_EQ(stored(), Settings(true, seaCopy));
    EXPECT_EQ(contentsOf(seaCopy), "first sea");

    // Another file of the same name replaces the copy; the flag stays as it was.
    blockingWait(store->save(Settings(false, seaCopy)));
    QTemporaryDir other;
    const QString second = QDir(other.path()).filePath(QStringLiteral("sea.png"));
    ASSERT_TRUE(writeFile(second, "second sea"));
    pick(second);
    EXPECT_EQ(stored(), Settings(false, seaCopy));
    EXPECT_EQ(contentsOf(seaCopy), "second sea");
    // Still one file: the second copy overwrote the first under the same name.
    EXPECT_EQ(QDir(QStringLiteral("pictures")).entryList(QDir::Files), QStringList{"sea.png"});
}

TEST_F(PickImageFileTest, choosingTheCopyItselfKeepsItHoweverItIsSpelled) {
    folder.writeFile(QStringLiteral("pictures/sea.png"), "the copy");
    // A relative path, an absolute one, one through "..", and one with "./" and a doubled
    // separator all name the same copy.
    const QString spellings[] = {
        seaCopy,
        QDir::toNativeSeparators(folder.path() + QStringLiteral("/pictures/sea.png")),
        QDir::toNativeSeparators(folder.path() + QStringLiteral("/pictures/../pictures/sea.png")),
        QDir::toNativeSeparators(QStringLiteral("./pictures//sea.png")),
    };
    for (const QString& spelling : spellings) {
        // The path is cleared before each pick, so the stored value must come from that pick.
        blockingWait(store->save(Settings(true, QString())));
        pick(spelling);
        EXPECT_EQ(stored(), Settings(true, seaCopy)) << spelling.toStdString();
        EXPECT_EQ(contentsOf(seaCopy), "the copy") << spelling.toStdString();
    }
    EXPECT_EQ(QDir(QStringLiteral("pictures")).entryList(QDir::Files), QStringList{"sea.png"});
}

TEST_F(PickImageFileTest, cancellingChangesNothing) {
    const QByteArray before = contentsOf(QStringLiteral("config.yaml"));
    pick(std::nullopt);
    EXPECT_EQ(contentsOf(QStringLiteral("config.yaml")), before);
    EXPECT_TRUE(QDir(QStringLiteral("pictures")).isEmpty());
}

TEST_F(PickImageFileTest, anUnreadableSettingsFileStopsBeforeTheDialog) {
    // An unterminated YAML list, so reading the settings fails.
    folder.writeFile(QStringLiteral("config.yaml"), "not: [valid");
    picker->answers.push_back(outside(QStringLiteral("sea.png"), "sea"));
    EXPECT_THROW(blockingWait(usecase.call()), SettingsFileError);
    // An answer was queued, yet no dialog opened: the usecase reads the settings before it asks
    // for a file.
    EXPECT_EQ(picker->dialogs, 0);
    EXPECT_TRUE(QDir(QStringLiteral("pictures")).isEmpty());
}

TEST_F(PickImageFileTest, aPictureThatCannotBeCopiedLeavesTheSettingsAndTheOldCopy) {
    folder.writeFile(QStringLiteral("pictures/sea.png"), "old copy");
    blockingWait(store->save(Settings(true, seaCopy)));
    const QByteArray before = contentsOf(QStringLiteral("config.yaml"));
    // The file was never written, so the copy fails after a file has been chosen.
    picker->answers.push_back(QDir(elsewhere.path()).filePath(QStringLiteral("sea.png")));
    EXPECT_THROW(blockingWait(usecase.call()), PictureCopyError);
    EXPECT_EQ(contentsOf(QStringLiteral("config.yaml")), before);
    EXPECT_EQ(contentsOf(seaCopy), "old copy");
}

TEST_F(PickImageFileTest, aMissingPicturesFolderIsCreated) {
    // The usecase creates the missing folder before it copies.
    QDir(QStringLiteral("pictures")).removeRecursively();
    pick(outside(QStringLiteral("sea.png"), "sea"));
    EXPECT_EQ(contentsOf(seaCopy), "sea");
}

}  // namespace
}  // namespace vantrel
