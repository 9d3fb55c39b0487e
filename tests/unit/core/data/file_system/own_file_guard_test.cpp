// The guard over Vantrel's own files that a run keeps from one command to the next: what
// changes on disk between two looks is seen at once, however quickly it follows.

#include "core/data/file_system/own_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <chrono>
#include <filesystem>
#include <thread>

#include "support/scoped_working_directory.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

/// Lets the folders' time stamps grow old enough to be trusted, and looks, so that the next look
/// is one the guard may answer from what it kept.
void settle() {
    static_cast<void>(OwnFileGuard::current());
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_FALSE(OwnFileGuard::current().writing(std::filesystem::path("install/setup.ini")));
}

void makeFile(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

TEST(OwnFileGuardKept, seesFilesAndLinksThatAppearRightAfterALook) {
    const vantrel::test::ScopedWorkingDirectory cwd;
    makeFile(QStringLiteral("data/vantrel_db.sqlite"));
    makeFile(QStringLiteral("install/setup.ini"));

    // Looked at again and again, as a run of quick commands does.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(OwnFileGuard::current().writing(fs::path("install/setup.ini")));
    }
    EXPECT_TRUE(OwnFileGuard::current().writing(fs::path("data/vantrel_db.sqlite-journal")));

    // A journal that appears is still refused, now as the file it is, through a hard link too.
    settle();
    makeFile(QStringLiteral("data/vantrel_db.sqlite-journal"));
    fs::create_hard_link("data/vantrel_db.sqlite-journal", "install/journal-link");
    const auto journal = OwnFileGuard::current().writing(fs::path("install/journal-link"));
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->relation, OwnFileRelation::is);

    // Settings replaced by a new file (as an atomic save does), then linked to at once.
    settle();
    makeFile(QStringLiteral("config.yaml"));
    EXPECT_TRUE(OwnFileGuard::current().writing(fs::path("config.yaml")));
    settle();
    makeFile(QStringLiteral("config.yaml.new"));
    fs::rename("config.yaml.new", "config.yaml");
    fs::create_hard_link("config.yaml", "install/settings-link");
    EXPECT_TRUE(OwnFileGuard::current().writing(fs::path("install/settings-link")));

    // The data folder made a link to elsewhere: the catalogue is where it leads now.
    settle();
    fs::rename("data", "data-old");
    makeFile(QStringLiteral("elsewhere/vantrel_db.sqlite"));
    fs::create_directory_symlink(fs::absolute("elsewhere"), "data");
    EXPECT_TRUE(OwnFileGuard::current().writing(fs::path("elsewhere/vantrel_db.sqlite")));
    EXPECT_FALSE(OwnFileGuard::current().writing(fs::path("data-old/vantrel_db.sqlite")));
}

}  // namespace
}  // namespace vantrel
