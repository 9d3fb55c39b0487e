/*
 * Tests that NormalizeFileSystemEntityUsecase classifies a path by what exists at that path at the
 * moment of the call, and keeps the path text unchanged. An existing file, or a link to one,
 * becomes a file entity. Anything else becomes a directory entity. A scoped working directory
 * holding dir/file.txt and dir/sub gives the relative paths something to resolve against.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "features/management/domain/use_cases/normalize_file_system_entity_usecase.h"
#include "support/scoped_working_directory.h"

namespace vantrel {
namespace {

class NormalizeFileSystemEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(cwd.writeFile(QStringLiteral("dir/file.txt"), "x"));
        ASSERT_TRUE(cwd.makeDirectory(QStringLiteral("dir/sub")));
    }

    test::ScopedWorkingDirectory cwd;
    NormalizeFileSystemEntityUsecase usecase;
};

TEST_F(NormalizeFileSystemEntityTest, classifiesByWhatExistsKeepingThePathText) {
    const QString file = cwd.native(QStringLiteral("dir/file.txt"));
    const QString folder = cwd.native(QStringLiteral("dir/sub"));
    const QString nothing = cwd.native(QStringLiteral("dir/missing.txt"));
    const QString absoluteFile = cwd.root() + file;
    // A missing path and the empty string both count as directories. Only an existing file yields
    // a file entity, whether given as a relative or an absolute path.
    const struct {
        QString path;
        FileSystemEntity expected;
    } cases[] = {
        {file, FileSystemEntity::file(file)},
        {absoluteFile, FileSystemEntity::file(absoluteFile)},
        {folder, FileSystemEntity::directory(folder)},
        {nothing, FileSystemEntity::directory(nothing)},
        {QString(), FileSystemEntity::directory(QString())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(usecase.call(c.path), c.expected);
    }
}

TEST_F(NormalizeFileSystemEntityTest, followsSymbolicLinks) {
    // The links are created in the working directory. If the platform refuses any of them, the
    // test is skipped rather than failed.
    if (!QFile::link(cwd.path() + QStringLiteral("/dir/file.txt"), QStringLiteral("to-file")) ||
        !QFile::link(cwd.path() + QStringLiteral("/dir/sub"), QStringLiteral("to-folder")) ||
        !QFile::link(cwd.path() + QStringLiteral("/dir/gone.txt"), QStringLiteral("dangling"))) {
        GTEST_SKIP() << "cannot create symbolic links here";
    }
    EXPECT_EQ(usecase.call(QStringLiteral("to-file")), FileSystemEntity::file("to-file"));
    EXPECT_EQ(usecase.call(QStringLiteral("to-folder")), FileSystemEntity::directory("to-folder"));
    // A link whose target is gone counts as a directory, like any missing path.
    EXPECT_EQ(usecase.call(QStringLiteral("dangling")), FileSystemEntity::directory("dangling"));
}

TEST_F(NormalizeFileSystemEntityTest, decidesAtTheMomentOfTheCall) {
    const QString path = QStringLiteral("later.txt");
    // Before the file exists, the same path is a directory, and the second call sees the new file,
    // so the classification is not kept between calls.
    EXPECT_TRUE(usecase.call(path).isDirectory());
    ASSERT_TRUE(cwd.writeFile(path));
    EXPECT_TRUE(usecase.call(path).isFile());
}

}  // namespace
}  // namespace vantrel
