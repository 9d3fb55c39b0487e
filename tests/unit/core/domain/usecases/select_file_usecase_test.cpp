/*
 * Drives SelectFileUsecase against FakeFilePicker, which returns whatever the test sets and
 * records what it was asked for. The usecase opens the file dialog, or the folder dialog when its
 * second argument is true. It then passes the first chosen path through a NormalizePathUsecase
 * built on the same root. blockingWait runs each coroutine task to its end, so results compare
 * directly.
 */
#include <gtest/gtest.h>

#include "core/async/blocking_wait.h"
#include "core/domain/usecases/select_file_usecase.h"

namespace vantrel {
namespace {

/// Stands in for the native dialogs: answers with what the test set and records the request.
class FakeFilePicker : public FilePickerWrapper {
public:
    // These are the answers the next dialogs give. nullopt stands for a cancelled dialog.
    std::optional<QStringList> pickedFiles;
    std::optional<QString> pickedDirectory;

    // These members are filled from the last pickFiles call.
    std::optional<QStringList> askedExtensions;
    QString askedInitialDirectory;
    std::optional<FileType> askedType;
    // The counters show which dialog the usecase opened and how often.
    int fileDialogs = 0;
    int directoryDialogs = 0;

    QCoro::Task<std::optional<QStringList>> pickFiles(std::optional<QStringList> allowedExtensions,
                                                      QString initialDirectory,
                                                      FileType type) override {
        ++fileDialogs;
        askedExtensions = std::move(allowedExtensions);
        askedInitialDirectory = std::move(initialDirectory);
        askedType = type;
        co_return pickedFiles;
    }
    QCoro::Task<std::optional<QString>> getDirectoryPath() override {
        ++directoryDialogs;
        co_return pickedDirectory;
    }
};

class SelectFileUsecaseTest : public ::testing::Test {
protected:
    const QString root = QStringLiteral("C:\\Work\\");
    std::shared_ptr<FakeFilePicker> picker = std::make_shared<FakeFilePicker>();
    SelectFileUsecase usecase{root, picker, std::make_shared<NormalizePathUsecase>(root)};
};

TEST_F(SelectFileUsecaseTest, pickedFileUnderTheRootComesBackRelative) {
    picker->pickedFiles = QStringList{QStringLiteral("C:\\Work\\install\\app\\setup.exe"),
                                      QStringLiteral("C:\\Work\\other.exe")};
    // Of the two picked files only the first comes back, with the root removed.
    EXPECT_EQ(blockingWait(usecase.call(QStringList{"exe", "msi"})),
              QStringLiteral("install\\app\\setup.exe"));
    EXPECT_EQ(picker->askedExtensions, (QStringList{"exe", "msi"}));
    EXPECT_EQ(picker->askedInitialDirectory, root);
    EXPECT_EQ(picker->askedType, FilePickerWrapper::FileType::custom);
    EXPECT_EQ(picker->directoryDialogs, 0);
}

TEST_F(SelectFileUsecaseTest, fileElsewhereKeepsItsFullPathAndNoExtensionsMeansAnyType) {
    picker->pickedFiles = QStringList{QStringLiteral("D:\\Tools\\tool.exe")};
    EXPECT_EQ(blockingWait(usecase.call(std::nullopt)), QStringLiteral("D:\\Tools\\tool.exe"));
    // A nullopt extension list makes the usecase ask for FileType::any instead of custom.
    EXPECT_EQ(picker->askedType, FilePickerWrapper::FileType::any);
}

TEST_F(SelectFileUsecaseTest, pickDirectoryUsesTheFolderDialogAndNormalises) {
    picker->pickedDirectory = QStringLiteral("C:\\Work\\install");
    // With the second argument true, the extensions go unused and only the folder dialog opens.
    EXPECT_EQ(blockingWait(usecase.call(QStringList{"exe"}, true)), QStringLiteral("install"));
    EXPECT_EQ(picker->directoryDialogs, 1);
    EXPECT_EQ(picker->fileDialogs, 0);
}

TEST_F(SelectFileUsecaseTest, cancellingEitherDialogGivesTheEmptyText) {
    picker->pickedFiles = std::nullopt;
    picker->pickedDirectory = std::nullopt;
    EXPECT_EQ(blockingWait(usecase.call(QStringList{"exe"})), QString());
    EXPECT_EQ(blockingWait(usecase.call(std::nullopt, true)), QString());
    // An empty list of picked files gives the empty text, just as a cancel does.
    picker->pickedFiles = QStringList{};
    EXPECT_EQ(blockingWait(usecase.call(std::nullopt)), QString());
}

}  // namespace
}  // namespace vantrel
