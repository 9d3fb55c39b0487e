/*
 * Checks that NormalizePathUsecase removes its root from the front of a path only when the path
 * starts with exactly that text, and otherwise returns the path unchanged. expectAll runs every
 * case through both call overloads, the plain QString one and the optional one. The empty optional
 * must come back empty.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "core/domain/usecases/normalize_path_usecase.h"
#include "core/providers/global_providers.h"

namespace vantrel {
namespace {

struct Case {
    QString path;
    QString expected;
};

void expectAll(const NormalizePathUsecase& usecase, const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(usecase.call(c.path), c.expected);
        EXPECT_EQ(usecase.call(std::optional<QString>(c.path)), std::optional<QString>(c.expected));
    }
}

// The match is exact in letter case and separators, so a lower-case drive, forward slashes and
// C:\Workshop all stay whole. The root without its trailing backslash also stays. Only one leading
// copy is removed, so C:\Work\C:\Work\x becomes C:\Work\x.
TEST(NormalizePathUsecase, windowsRootIsRemovedOnlyFromTheFront) {
    const NormalizePathUsecase usecase(QStringLiteral("C:\\Work\\"));
    expectAll(usecase,
              {
                  {"C:\\Work\\install\\app\\setup.exe", "install\\app\\setup.exe"},
                  {"c:\\work\\install\\app\\setup.exe", "c:\\work\\install\\app\\setup.exe"},
                  {"C:\\Work", "C:\\Work"},
                  {"C:\\Work\\", ""},
                  {"install\\app", "install\\app"},
                  {"D:\\Tools\\app.exe", "D:\\Tools\\app.exe"},
                  // The root in the middle of a path is part of another path and stays.
                  {"D:\\Backup\\C:\\Work\\x", "D:\\Backup\\C:\\Work\\x"},
                  {"C:\\Work\\C:\\Work\\x", "C:\\Work\\x"},
                  {"C:\\Workshop\\x", "C:\\Workshop\\x"},
                  {"C:/Work/install", "C:/Work/install"},
                  {"", ""},
              });
}

// rootDirectoryPathOf gives the root in native form. root.chopped(1), one character short of the
// root, is not matched and is left whole.
TEST(NormalizePathUsecase, nativeRootOfTheWorkingDirectory) {
    const QString root = rootDirectoryPathOf(QStringLiteral("/home/u/work"));
    const QString sep = QDir::separator();
    const NormalizePathUsecase usecase(root);
    expectAll(usecase, {
                           {root + "install" + sep + "x", "install" + sep + "x"},
                           {root, ""},
                           {root.chopped(1), root.chopped(1)},
                           {QDir::toNativeSeparators("/mnt/backup") + root + "x",
                            QDir::toNativeSeparators("/mnt/backup") + root + "x"},
                           {"relative" + sep + "x", "relative" + sep + "x"},
                       });
}

TEST(NormalizePathUsecase, nothingInNothingOut) {
    const NormalizePathUsecase usecase(QStringLiteral("C:\\Work\\"));
    EXPECT_EQ(usecase.call(std::optional<QString>()), std::nullopt);
}

}  // namespace
}  // namespace vantrel
