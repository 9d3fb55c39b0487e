/*
 * Tests rootDirectoryPathOf and the provider built on it. The function converts a path to native
 * separators and ends it with exactly one separator. The provider reads the working directory on
 * first use and keeps that value afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "core/providers/global_providers.h"
#include "support/scoped_working_directory.h"

namespace vantrel {
namespace {

TEST(RootDirectoryPath, endsWithExactlyOneNativeSeparator) {
    const QString sep = QDir::separator();
    EXPECT_EQ(rootDirectoryPathOf(QStringLiteral("/home/u/work")),
              QDir::toNativeSeparators(QStringLiteral("/home/u/work")) + sep);
    // A file-system or drive root already ends with the separator.
    EXPECT_EQ(rootDirectoryPathOf(QStringLiteral("/")), QDir::toNativeSeparators("/"));
#ifdef Q_OS_WIN
    EXPECT_EQ(rootDirectoryPathOf(QStringLiteral("C:/Work")), QStringLiteral("C:\\Work\\"));
    // A drive root such as "C:/" becomes "C:\" with no second separator added.
    EXPECT_EQ(rootDirectoryPathOf(QStringLiteral("C:/")), QStringLiteral("C:\\"));
#endif
}

TEST(RootDirectoryPath, providerIsTheWorkingDirectoryReadAtFirstUse) {
    test::ScopedWorkingDirectory cwd;
    ProviderContainer container;
    const QString root = container.read(rootDirectoryPathProvider);
    EXPECT_EQ(root, cwd.root());
    {
        test::ScopedWorkingDirectory other;
        // The working directory has changed inside this scope, yet the container still returns the
        // value cached at its first read.
        EXPECT_EQ(container.read(rootDirectoryPathProvider), root);
    }
}

}  // namespace
}  // namespace vantrel
