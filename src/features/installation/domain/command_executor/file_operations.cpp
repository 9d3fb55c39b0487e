#include "features/installation/domain/command_executor/file_operations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "features/installation/domain/failures/installation_error.h"

namespace vantrel {

namespace fs = std::filesystem;

namespace {

fs::path toStdPath(const QString& path) {
#ifdef Q_OS_WIN
    return fs::path(path.toStdWString());
#else
    return fs::path(QFile::encodeName(path).toStdString());
#endif
}

QString fromStdPath(const fs::path& path) {
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

QString describe(const std::error_code& error) {
    return QString::fromLocal8Bit(error.message());
}

[[noreturn]] void fail(const QString& what, const fs::path& path, const std::error_code& error) {
    throw InstallationError(
        QStringLiteral("%1 \"%2\": %3")
            .arg(what, QDir::toNativeSeparators(fromStdPath(path)), describe(error)));
}

[[noreturn]] void failCopy(const fs::path& source, const fs::path& destination,
                           const std::error_code& error) {
    throw InstallationError(QStringLiteral("Cannot copy \"%1\" to \"%2\": %3")
                                .arg(QDir::toNativeSeparators(fromStdPath(source)),
                                     QDir::toNativeSeparators(fromStdPath(destination)),
                                     describe(error)));
}

#ifdef Q_OS_UNIX
std::error_code lastError() {
    return {errno, std::generic_category()};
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
#endif

void copyRegularFile(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    // Copying onto the same file would truncate it before reading it.
    if (fs::equivalent(source, destination, error)) return;
#ifdef Q_OS_UNIX
    // Fewer system calls than std::filesystem::copy_file, which matters for thousands of
    // small files.
    Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.valid()) failCopy(source, destination, lastError());
    struct stat status {};
    if (::fstat(in.get(), &status) != 0) failCopy(source, destination, lastError());
    Descriptor out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                          status.st_mode & 0777));
    if (!out.valid()) failCopy(source, destination, lastError());
    if (!copyContents(in.get(), out.get()) || !out.close()) {
        failCopy(source, destination, lastError());
    }
#else
    fs::copy_file(source, destination, fs::copy_options::overwrite_existing, error);
    if (error) failCopy(source, destination, error);
#endif
}

struct PathHash {
    std::size_t operator()(const fs::path& p) const { return fs::hash_value(p); }
};

/// Collects the paths, relative to the listed root, of every regular file below `directory`.
/// `ancestors` holds the resolved paths of the folders being listed, outermost first, so that
/// a link back into one of them is recognised as a loop.
void listFiles(const fs::path& directory, const fs::path& relative,
               std::vector<fs::path>& ancestors, std::vector<fs::path>& files) {
    std::error_code error;
    fs::directory_iterator it(directory, error);
    if (error) fail(QStringLiteral("Cannot list the folder"), directory, error);
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) fail(QStringLiteral("Cannot list the folder"), directory, error);
        const fs::directory_entry& entry = *it;
        const fs::path name = entry.path().filename();
        const fs::file_type ownType = entry.symlink_status(error).type();
        if (error) fail(QStringLiteral("Cannot read"), entry.path(), error);
        if (ownType == fs::file_type::regular) {
            files.push_back(relative / name);
            continue;
        }
        if (ownType == fs::file_type::directory) {
            ancestors.push_back(ancestors.back() / name);
            listFiles(entry.path(), relative / name, ancestors, files);
            ancestors.pop_back();
            continue;
        }
        // A link (or a junction): follow it; a broken link names nothing to copy.
        const fs::file_type targetType = entry.status(error).type();
        if (error || targetType == fs::file_type::not_found) continue;
        if (targetType == fs::file_type::regular) {
            files.push_back(relative / name);
        } else if (targetType == fs::file_type::directory) {
            fs::path resolved = fs::canonical(entry.path(), error);
            if (error) fail(QStringLiteral("Cannot resolve the link"), entry.path(), error);
            if (std::find(ancestors.begin(), ancestors.end(), resolved) != ancestors.end()) {
                continue;
            }
            ancestors.push_back(std::move(resolved));
            listFiles(entry.path(), relative / name, ancestors, files);
            ancestors.pop_back();
        }
    }
}

}  // namespace

bool FileOperations::exists(const FileSystemEntity& entity) {
    if (entity.path().isEmpty()) return false;
    std::error_code error;
    const fs::file_status status = fs::status(toStdPath(entity.path()), error);
    if (error) return false;
    return entity.isDirectory() ? fs::is_directory(status) : fs::is_regular_file(status);
}

bool FileOperations::isSameFile(const QString& first, const QString& second) {
    if (first.isEmpty() || second.isEmpty()) return false;
    std::error_code error;
    const bool same = fs::equivalent(toStdPath(first), toStdPath(second), error);
    return !error && same;
}

void FileOperations::copyFile(const QString& source, const QString& destination) {
    copyRegularFile(toStdPath(source), toStdPath(destination));
}

void FileOperations::copyDirectoryRecursively(const QString& source, const QString& destination) {
    const fs::path sourceRoot = toStdPath(source);
    const fs::path destinationRoot = toStdPath(destination);
    std::error_code error;
    std::vector<fs::path> ancestors{fs::canonical(sourceRoot, error)};
    if (error) fail(QStringLiteral("Cannot read the folder"), sourceRoot, error);
    std::vector<fs::path> files;
    listFiles(sourceRoot, fs::path(), ancestors, files);

    std::unordered_set<fs::path, PathHash> createdFolders;
    for (const fs::path& relative : files) {
        const fs::path target = destinationRoot / relative;
        fs::path folder = target.parent_path();
        if (!folder.empty() && !createdFolders.contains(folder)) {
            fs::create_directories(folder, error);
            if (error) fail(QStringLiteral("Cannot create the folder"), folder, error);
            createdFolders.insert(std::move(folder));
        }
        copyRegularFile(sourceRoot / relative, target);
    }
}

void FileOperations::remove(const FileSystemEntity& entity) {
    const fs::path path = toStdPath(entity.path());
    std::error_code error;
    if (entity.isDirectory()) {
        fs::remove_all(path, error);
        if (error) fail(QStringLiteral("Cannot delete the folder"), path, error);
    } else {
        fs::remove(path, error);
        if (error) fail(QStringLiteral("Cannot delete the file"), path, error);
    }
}

void FileOperations::makeDirectories(const QString& path) {
    if (path.isEmpty()) {
        throw InstallationError(QStringLiteral("Cannot create a folder: the path is empty"));
    }
    const fs::path target = toStdPath(path);
    std::error_code error;
    const bool created = fs::create_directories(target, error);
    if (error) fail(QStringLiteral("Cannot create the folder"), target, error);
    // Nothing created and no error: something is there already, which must be a folder.
    if (!created && !fs::is_directory(target, error)) {
        fail(QStringLiteral("Cannot create the folder"), target,
             std::make_error_code(std::errc::file_exists));
    }
}

QString FileOperations::childPath(const QString& directory, const QString& name) {
    if (directory.endsWith(QLatin1Char('/')) || directory.endsWith(QDir::separator())) {
        return directory + name;
    }
    return directory + QDir::separator() + name;
}

}  // namespace vantrel
