#include <QtGlobal>

#ifdef Q_OS_UNIX

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "features/installation/domain/command_executor/file_copy.h"
#include "features/installation/domain/command_executor/file_refusals.h"
#include "features/installation/domain/command_executor/file_system_paths.h"

namespace vantrel::file_copy {

namespace fs = std::filesystem;
using file_system_paths::fail;
using file_system_paths::shown;
using file_system_paths::temporaryBeside;

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

fs::file_type fileTypeOfStatus(const struct stat& status) {
    if (S_ISFIFO(status.st_mode)) return fs::file_type::fifo;
    if (S_ISSOCK(status.st_mode)) return fs::file_type::socket;
    if (S_ISBLK(status.st_mode)) return fs::file_type::block;
    if (S_ISCHR(status.st_mode)) return fs::file_type::character;
    return fs::file_type::unknown;
}

/// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int get() const { return m_fd; }
    [[nodiscard]] bool valid() const { return m_fd >= 0; }
    /// Closes now and reports whether the close succeeded.
    bool close() { return ::close(std::exchange(m_fd, -1)) == 0; }

private:
    int m_fd;
};

/// Copies what is left to read from `in` to `out`; false with errno set on failure.
bool copyContents(int in, int out) {
#ifdef Q_OS_LINUX
    // In-kernel copy; falls back to read and write where the file systems do not offer it.
    for (;;) {
        const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (copied == 0) return true;
        if (copied > 0) continue;
        if (errno == EINTR) continue;
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
            errno == EPERM) {
            break;
        }
        return false;
    }
#endif
    std::vector<char> buffer(1 << 17);
    for (;;) {
        const ssize_t read = ::read(in, buffer.data(), buffer.size());
        if (read == 0) return true;
        if (read < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (ssize_t written = 0; written < read;) {
            const ssize_t n = ::write(out, buffer.data() + written, read - written);
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            written += n;
        }
    }
}

/// Writes the rest of `in` to a temporary file beside `destination` and renames it over
/// whatever is there (a file or a link), so that the destination is replaced whole or not at
/// all. A replaced regular file keeps its permissions and, where allowed, its owner.
void replaceWithCopy(int in, const struct stat& sourceStatus, const fs::path& destination) {
    struct stat old {};
    if (::lstat(destination.c_str(), &old) != 0)
        fail(FileOperation::write, destination, lastError());
    if (S_ISDIR(old.st_mode)) fail(FileOperation::write, destination, std::errc::is_a_directory);
    const bool replacesFile = S_ISREG(old.st_mode);
    // A file the user may not write stays as it is, as it would with a copy in place.
    if (replacesFile && ::access(destination.c_str(), W_OK) != 0) {
        fail(FileOperation::write, destination, lastError());
    }
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = temporaryBeside(destination);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    replacesFile ? 0600 : sourceStatus.st_mode & 0777);
        if (fd < 0 && errno != EEXIST) break;
    }
    Descriptor out(fd);
    if (!out.valid()) fail(FileOperation::write, destination, lastError());
    const auto discard = [&](const std::error_code& error) {
        ::unlink(temporary.c_str());
        fail(FileOperation::write, destination, error);
    };
    if (replacesFile) {
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            // Best effort: only a privileged process may give a file away.
            [[maybe_unused]] const int ignored = ::fchown(out.get(), old.st_uid, old.st_gid);
        }
        if (::fchmod(out.get(), old.st_mode & 07777) != 0) discard(lastError());
    }
    if (!copyContents(in, out.get())) {
        const std::error_code error = lastError();
        out.close();
        discard(error);
    }
    if (!out.close()) discard(lastError());
    if (::rename(temporary.c_str(), destination.c_str()) != 0) discard(lastError());
}

}  // namespace

void copyRegularFile(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    // Copying onto the same file would truncate it before reading it.
    if (fs::equivalent(source, destination, error)) return;
    // Fewer system calls than std::filesystem::copy_file, which matters for thousands of
    // small files.
    // Not blocking: a FIFO put where a file was would otherwise wait for a writer forever.
    Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!in.valid()) {
        // A socket cannot be opened at all: say what it is rather than why opening failed.
        const std::error_code openError = lastError();
        if (::stat(source.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) {
            throw FileRefusalError(
                file_refusals::notRegularFile(shown(source), fs::file_type::socket));
        }
        fail(FileOperation::read, source, openError);
    }
    if (::fstat(in.get(), &status) != 0) fail(FileOperation::read, source, lastError());
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        throw FileRefusalError(
            file_refusals::notRegularFile(shown(source), fileTypeOfStatus(status)));
    }
    // Nothing there yet (the usual case of a tree copy): write in place, and remove the file
    // again if the copy fails, since it holds nothing of anyone's.
    Descriptor out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          status.st_mode & 0777));
    if (!out.valid()) {
        if (errno != EEXIST) fail(FileOperation::write, destination, lastError());
        replaceWithCopy(in.get(), status, destination);
        return;
    }
    if (!copyContents(in.get(), out.get())) {
        const std::error_code copyError = lastError();
        out.close();
        ::unlink(destination.c_str());
        fail(FileOperation::write, destination, copyError);
    }
    if (!out.close()) {
        const std::error_code closeError = lastError();
        ::unlink(destination.c_str());
        fail(FileOperation::write, destination, closeError);
    }
}

}  // namespace vantrel::file_copy

#endif
