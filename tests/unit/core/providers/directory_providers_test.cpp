/*
 * Tests the directory providers. The root path is the working directory with exactly one trailing
 * native separator, and the working folders are "install" then "pictures". The use case creates
 * missing folders, keeps existing folders and their contents, and reports a folder it cannot
 * create with one warning while still creating the rest. The InWorkingDirectory fixture moves each
 * test into a fresh, empty working directory before its container is built.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/providers/directory_providers.h"
#include "core/providers/global_providers.h"
#include "support/message_capture.h"
#include "support/scoped_working_directory.h"

namespace vantrel {
namespace {

/// Runs a test inside a fresh, empty working directory.
class InWorkingDirectory : public ::testing::Test {
protected:
    [[nodiscard]] QDir folder() const { return QDir(m_folder.path()); }

    // Declared before m_container, so the working directory is switched before the container
    // exists and is restored only after the container is destroyed.
    test::ScopedWorkingDirectory m_folder;
    ProviderContainer m_container;
};

TEST_F(InWorkingDirectory, rootPathIsTheWorkingDirectoryAndExactlyOneSeparator) {
    const QString root = m_container.read(rootDirectoryPathProvider);
    const QString expected = QDir::toNativeSeparators(QDir::currentPath()) + QDir::separator();
    EXPECT_EQ(root, expected);
    EXPECT_TRUE(root.endsWith(QDir::separator()));
    // chopped(1) drops the final separator; if what remains still ended with one, the path would
    // end in a doubled separator.
    EXPECT_FALSE(root.chopped(1).endsWith(QDir::separator()));
}

TEST(DirectoryProviders, workingFoldersAreInstallThenPictures) {
    ProviderContainer container;
    EXPECT_EQ(container.read(applicationDirectoryPathsProvider),
              (QStringList{"install", "pictures"}));
    EXPECT_EQ(container.read(createProgramDirectoriesUsecaseProvider)->directoryPaths(),
              (QStringList{"install", "pictures"}));
}

TEST_F(InWorkingDirectory, createsTheMissingWorkingFoldersAndKeepsExistingOnes) {
    ASSERT_TRUE(folder().mkdir("pictures"));
    QFile kept(folder().filePath("pictures/sunset.jpg"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();

    m_container.read(createProgramDirectoriesUsecaseProvider)->call();

    EXPECT_TRUE(QFileInfo(folder().filePath("install")).isDir());
    EXPECT_TRUE(QFileInfo(folder().filePath("pictures")).isDir());
    EXPECT_TRUE(QFileInfo::exists(folder().filePath("pictures/sunset.jpg")));
}

TEST_F(InWorkingDirectory, aFolderThatCannotBeCreatedIsReportedAndTheOthersStillAre) {
    // A plain file named "install" makes creating that folder fail.
    QFile blocker(folder().filePath("install"));  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    testing::MessageCapture messages;
    CreateProgramDirectoriesUsecase({"install", "pictures"}).call();

    // Exactly one warning, naming the folder that failed; "pictures" is still created.
    ASSERT_EQ(messages.warnings().size(), 1);
    EXPECT_TRUE(messages.warnings().first().contains("install"));
    EXPECT_TRUE(QFileInfo(folder().filePath("pictures")).isDir());
}

}  // namespace
}  // namespace vantrel
