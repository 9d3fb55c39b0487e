// What is neither a file nor a folder (a FIFO, a socket) is refused by copy and move before
// anything is copied, and never waited on.
#include <QtGlobal>

#ifdef Q_OS_UNIX

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "core/async/blocking_wait.h"
#include "features/installation/domain/command_executor/executors/command_executor_copy.h"
#include "features/installation/domain/command_executor/executors/command_executor_delete.h"
#include "features/installation/domain/command_executor/executors/command_executor_move.h"
#include "features/installation/domain/failures/failure_refused.h"
#include "support/install_test_files.h"
#include "support/scoped_working_directory.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// Returns the failure of a copy between the two entities, or null when the copy succeeded.
InstallFailurePtr copyNonRegular(const FileSystemEntity& source,
                                 const FileSystemEntity& destination) {
    CommandExecutorCopy executor;
    const auto result =
        blockingWait(executor.call(CommandCopy("id", "program", 0, source, destination)));
    return result.isFailure() ? result.failureValue() : nullptr;
}

// Same as copyNonRegular but for a move between two files.
InstallFailurePtr moveNonRegular(const QString& source, const QString& destination) {
    CommandExecutorMove executor(std::make_shared<CommandExecutorCopy>(),
                                 std::make_shared<CommandExecutorDelete>());
    const auto result = blockingWait(executor.call(CommandMove(
        "id", "program", 0, FileSystemEntity::file(source), FileSystemEntity::file(destination))));
    return result.isFailure() ? result.failureValue() : nullptr;
}

/// Should a copy open a FIFO for reading, it would wait for a writer forever: while the test
/// runs, this plays that writer every few seconds, so that such a fault fails the test (the copy
/// then reads nothing and succeeds) instead of hanging it. Without a reader it does nothing.
class FifoUnblocker {
public:
    // m_thread is declared last, so the list, mutex, condition variable and m_done are already
    // built when watch() starts on the new thread.
    explicit FifoUnblocker(QStringList fifos)
        : m_fifos(std::move(fifos)), m_thread([this] { watch(); }) {}
    // m_done is set under the lock and the thread woken at once, so destruction does not wait out
    // the five-second pause; join ends before any member is destroyed.
    ~FifoUnblocker() {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    FifoUnblocker(const FifoUnblocker&) = delete;
    FifoUnblocker& operator=(const FifoUnblocker&) = delete;

private:
    void watch() {
        std::unique_lock lock(m_mutex);
        // wait_for with the predicate returns true once m_done is set and false on timeout, so the
        // loop body runs once every five seconds until destruction.
        while (!m_wake.wait_for(lock, std::chrono::seconds(5), [this] { return m_done; })) {
            for (const QString& fifo : m_fifos) {
                // With O_NONBLOCK, opening a FIFO for writing fails at once when no reader has it
                // open, so nothing happens then. When a reader waits, the open succeeds and the
                // close gives that reader end of file.
                const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
        }
    }

    const QStringList m_fifos;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Guarded by m_mutex; read only through the wait predicate.
    bool m_done = false;
    std::thread m_thread;
};

/// A listening unix socket at a relative path, closed and removed at the end.
class ListeningUnixSocket {
public:
    // The address is zeroed and at most sizeof(sun_path) - 1 bytes are copied, so the path stays
    // NUL-terminated.
    explicit ListeningUnixSocket(const char* path) : m_path(path) {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path, sizeof(address.sun_path) - 1);
        // bind creates the socket file at the path; m_bound stays false if the socket or bind
        // failed.
        m_bound =
            m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    // The file is unlinked even when bind failed. m_path is not copied, so the string passed in
    // must live as long as this object.
    ~ListeningUnixSocket() {
        if (m_fd >= 0) ::close(m_fd);
        ::unlink(m_path);
    }
    [[nodiscard]] bool bound() const { return m_bound; }

private:
    const char* m_path;
    int m_fd = -1;
    bool m_bound = false;
};

// text is the path as the command spelled it; detail names the type found, such as "fifo" or
// "socket".
void expectNotRegularFile(const InstallFailurePtr& failure, const QString& text,
                          const QString& type, const std::string& where) {
    const auto* refused = dynamic_cast<const FailureRefused*>(failure.get());
    // An ASSERT in this helper returns only from the helper, not from the calling test.
    ASSERT_NE(refused, nullptr) << where;
    EXPECT_EQ(refused->reason(), RefusalReason::notRegularFile) << where;
    EXPECT_EQ(refused->text(), text) << where;
    EXPECT_EQ(refused->detail(), type) << where;
}

class NonRegularFilesTest : public ::testing::Test {
protected:
    vantrel::test::ScopedWorkingDirectory cwd;
};

TEST_F(NonRegularFilesTest, aFifoOrSocketIsRefusedAsTheSourceOfACopyOrMove) {
    QDir().mkpath("install");
    QDir().mkpath("out");
    ASSERT_EQ(::mkfifo("install/pipe", 0600), 0);
    // The link's target is relative, so it resolves inside install/ to the FIFO.
    ASSERT_TRUE(QFile::link("pipe", "install/to-pipe"));
    const ListeningUnixSocket socket("install/sock");
    ASSERT_TRUE(socket.bound());
    // An absolute path keeps the watcher's open independent of the working folder.
    const FifoUnblocker unblocker({QDir::current().absoluteFilePath("install/pipe")});

    // Each source is tried both to a new file path and into an existing folder.
    for (const QString& destination : {QStringLiteral("out/copied"), QStringLiteral("out")}) {
        const std::string where = "to " + destination.toStdString();
        expectNotRegularFile(copyNonRegular(FileSystemEntity::file("install/pipe"),
                                            FileSystemEntity::file(destination)),
                             "install/pipe", "fifo", where);
        // A link to the FIFO is named as spelled, but its detail is the type of what it leads to.
        expectNotRegularFile(copyNonRegular(FileSystemEntity::file("install/to-pipe"),
                                            FileSystemEntity::file(destination)),
                             "install/to-pipe", "fifo", where);
        expectNotRegularFile(copyNonRegular(FileSystemEntity::file("install/sock"),
                                            FileSystemEntity::file(destination)),
                             "install/sock", "socket", where);
        expectNotRegularFile(moveNonRegular("install/pipe", destination), "install/pipe", "fifo",
                             where);
        expectNotRegularFile(moveNonRegular("install/sock", destination), "install/sock", "socket",
                             where);
    }

    // No refused copy or move left anything in the destination folder.
    EXPECT_TRUE(filesBelow("out").isEmpty());
    struct stat status {};
    // lstat does not follow links, so this checks that the FIFO itself is still in place after the
    // moves.
    ASSERT_EQ(::lstat("install/pipe", &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "a refused move leaves its source";
    // Deleting one is no copy: it goes as any file does.
    CommandExecutorDelete remover;
    // Deleting the link to the FIFO succeeds, since a delete never reads the file.
    EXPECT_TRUE(
        blockingWait(remover.call(CommandDelete("id", "program", 0,
                                                FileSystemEntity::file("install/to-pipe"), false)))
            .isSuccess());
}

TEST_F(NonRegularFilesTest, aTreeHoldingAFifoIsRefusedBeforeAnyFileIsCopied) {
    writeFile("tree/a.txt", "first");
    writeFile("tree/sub/b.txt", "second");
    ASSERT_EQ(::mkfifo("tree/sub/pipe", 0600), 0);
    writeFile("linked/a.txt", "first");
    // An absolute link, so it leads to the FIFO from any folder.
    ASSERT_TRUE(QFile::link(QDir::current().absoluteFilePath("tree/sub/pipe"), "linked/to-pipe"));
    const FifoUnblocker unblocker({QDir::current().absoluteFilePath("tree/sub/pipe")});

    // The refusal names the FIFO deep in the tree even though other files come before it, and no
    // "out" folder is made.
    expectNotRegularFile(
        copyNonRegular(FileSystemEntity::directory("tree"), FileSystemEntity::directory("out")),
        "tree/sub/pipe", "fifo", "a FIFO in the tree");
    // The trailing slash on the source does not appear in the reported path.
    expectNotRegularFile(
        copyNonRegular(FileSystemEntity::directory("linked/"), FileSystemEntity::directory("out")),
        "linked/to-pipe", "fifo", "a link to a FIFO in the tree");

    EXPECT_FALSE(QFileInfo::exists("out"));

    // Without it, the tree copies as before, links to files included.
    ASSERT_TRUE(QFile::remove("tree/sub/pipe"));
    // A link to a regular file is added to the tree so the copy below shows how such links are
    // handled.
    ASSERT_TRUE(QFile::link(QDir::current().absoluteFilePath("tree/a.txt"), "tree/sub/link"));
    EXPECT_EQ(
        copyNonRegular(FileSystemEntity::directory("tree"), FileSystemEntity::directory("out")),
        nullptr);
    EXPECT_EQ(filesBelow("out"), (QStringList{"a.txt", "sub/b.txt", "sub/link"}));
    EXPECT_EQ(readFile("out/sub/link"), "first");
    // The link was copied as the contents it leads to, as a regular file rather than as a link.
    EXPECT_FALSE(QFileInfo("out/sub/link").isSymLink());
}

}  // namespace

#endif
