/*
 * Checks pathKindOf against a scratch working directory. Without a PathKindScope every call asks
 * the disk again. Inside a scope, the first answer for each path is kept until the scope ends. A
 * nested scope starts with nothing kept, and leaving it brings back the outer scope's kept
 * answers.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/data/file_system/path_kind.h"
#include "support/scoped_working_directory.h"

namespace vantrel {
namespace {

TEST(PathKind, answersFromDiskEachTimeOutsideAScope) {
    test::ScopedWorkingDirectory cwd;
    const QString path = QStringLiteral("thing");
    EXPECT_EQ(pathKindOf(path), PathKind::missing);
    ASSERT_TRUE(cwd.writeFile(path));
    EXPECT_EQ(pathKindOf(path), PathKind::file);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(cwd.makeDirectory(path));
    EXPECT_EQ(pathKindOf(path), PathKind::directory);
}

TEST(PathKind, aScopeKeepsTheFirstAnswerForEachPathUntilItEnds) {
    test::ScopedWorkingDirectory cwd;
    const QString path = QStringLiteral("thing");
    ASSERT_TRUE(cwd.writeFile(path));
    {
        const PathKindScope reading;
        EXPECT_EQ(pathKindOf(path), PathKind::file);
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(cwd.makeDirectory(path));
        // The path is a directory on disk by now, yet the scope still gives the file answer it
        // kept.
        EXPECT_EQ(pathKindOf(path), PathKind::file) << "looked up on disk again within one reading";
        // A path first asked inside the scope is looked up at that moment, and "other" is missing.
        EXPECT_EQ(pathKindOf(QStringLiteral("other")), PathKind::missing);
        {
            const PathKindScope inner;
            EXPECT_EQ(pathKindOf(path), PathKind::directory) << "a new reading asks the disk";
        }
        // Ending the inner scope restores the outer one, whose kept answer is still file.
        EXPECT_EQ(pathKindOf(path), PathKind::file) << "the outer reading is back in force";
    }
    EXPECT_EQ(pathKindOf(path), PathKind::directory) << "the answer outlived its reading";
}

}  // namespace
}  // namespace vantrel
