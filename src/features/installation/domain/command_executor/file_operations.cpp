#include "features/installation/domain/command_executor/file_operations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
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

QString shown(const fs::path& path) {
    return QDir::toNativeSeparators(fromStdPath(path));
}

[[noreturn]] void fail(FileOperation operation, const fs::path& path,
                       const std::error_code& error) {
    throw FileOperationError(operation, shown(path), describe(error));
}

[[noreturn]] void fail(FileOperation operation, const fs::path& path, std::errc error) {
    fail(operation, path, std::make_error_code(error));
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

/// A name for a temporary file beside `destination`, unlikely to be taken.
fs::path temporaryBeside(const fs::path& destination) {
    const QString name =
        QStringLiteral(".vantrel-%1.tmp").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
    return destination.parent_path() / toStdPath(name);
}

#ifdef Q_OS_UNIX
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
#endif

void copyRegularFile(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    // Copying onto the same file would truncate it before reading it.
    if (fs::equivalent(source, destination, error)) return;
#ifdef Q_OS_UNIX
    // Fewer system calls than std::filesystem::copy_file, which matters for thousands of
    // small files.
    Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.valid()) fail(FileOperation::read, source, lastError());
    struct stat status {};
    if (::fstat(in.get(), &status) != 0) fail(FileOperation::read, source, lastError());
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
#else
    const fs::file_status old = fs::symlink_status(destination, error);
    if (fs::is_directory(old)) fail(FileOperation::write, destination, std::errc::is_a_directory);
    if (!fs::exists(old)) {
        // Nothing there: copy in place, and remove the partial file if the copy fails.
        if (fs::copy_file(source, destination, fs::copy_options::none, error)) return;
        if (error != std::errc::file_exists) {
            std::error_code ignored;
            if (!fs::exists(fs::symlink_status(destination, ignored))) {
                fail(FileOperation::write, destination, error);
            }
            fs::remove(destination, ignored);
            fail(FileOperation::write, destination, error);
        }
    }
    // Something there: copy beside it and rename over it (MoveFileEx replacing the target),
    // so that it is replaced whole or not at all.
    const fs::path temporary = temporaryBeside(destination);
    std::error_code ignored;
    if (!fs::copy_file(source, temporary, fs::copy_options::none, error)) {
        fs::remove(temporary, ignored);
        fail(FileOperation::write, destination, error);
    }
    fs::rename(temporary, destination, error);
    if (error) {
        fs::remove(temporary, ignored);
        fail(FileOperation::write, destination, error);
    }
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
    if (error) fail(FileOperation::read, directory, error);
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) fail(FileOperation::read, directory, error);
        const fs::directory_entry& entry = *it;
        const fs::path name = entry.path().filename();
        const fs::file_type ownType = entry.symlink_status(error).type();
        if (error) fail(FileOperation::read, entry.path(), error);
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
            if (error) fail(FileOperation::read, entry.path(), error);
            if (std::find(ancestors.begin(), ancestors.end(), resolved) != ancestors.end()) {
                continue;
            }
            ancestors.push_back(std::move(resolved));
            listFiles(entry.path(), relative / name, ancestors, files);
            ancestors.pop_back();
        }
    }
}

/// The path as the system takes it; the empty path is the working folder.
fs::path systemPath(const QString& path) {
    return path.isEmpty() ? fs::path(".") : toStdPath(path);
}

bool isSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QDir::separator();
}

/// Whether `ancestor` is `path` or one of the folders that hold it; both absolute and
/// normalised.
bool isSameOrAncestor(const fs::path& ancestor, const fs::path& path) {
    auto a = ancestor.begin();
    auto p = path.begin();
    for (; a != ancestor.end(); ++a, ++p) {
        if (a->empty()) break;  // a trailing separator, which ends the path
        if (p == path.end()) return false;
#ifdef Q_OS_WIN
        if (QString::compare(fromStdPath(*a), fromStdPath(*p), Qt::CaseInsensitive) != 0) {
            return false;
        }
#else
        if (*a != *p) return false;
#endif
    }
    return true;
}

/// The entry that deleting `path` acts on: the folders on its way resolved as the system
/// resolves them (links followed), its last name not, trailing separators and "." dropped.
/// A path ending in ".." names the real folder it leads to.
fs::path entryOf(const QString& path, std::error_code& error) {
    fs::path absolute = fs::absolute(systemPath(path), error);
    if (error) return {};
    while (absolute.has_relative_path() &&
           (absolute.filename().empty() || absolute.filename() == ".")) {
        absolute = absolute.parent_path();
    }
    if (!absolute.has_relative_path()) return absolute;  // a root
    if (absolute.filename() == "..") return fs::weakly_canonical(absolute, error);
    const fs::path folder = fs::weakly_canonical(absolute.parent_path(), error);
    if (error) return {};
    return folder / absolute.filename();
}

}  // namespace

FileOperationError::FileOperationError(FileOperation operation, QString path, QString reason)
    : InstallationError(QStringLiteral("Cannot %1 \"%2\": %3")
                            .arg(FailureFileOperation::operationName(operation), path, reason)),
      m_operation(operation),
      m_path(std::move(path)),
      m_reason(std::move(reason)) {}

bool FileOperations::exists(const FileSystemEntity& entity) {
    if (entity.path().isEmpty()) return false;
    std::error_code error;
    const fs::file_status status = fs::status(toStdPath(entity.path()), error);
    if (error) return false;
    return entity.isDirectory() ? fs::is_directory(status) : fs::is_regular_file(status);
}

FileOperations::Kind FileOperations::kindOf(const QString& path) {
    std::error_code error;
    const fs::file_status status = fs::status(systemPath(path), error);
    if (error) return Kind::missing;
    if (fs::is_directory(status)) return Kind::directory;
    if (fs::exists(status)) return Kind::file;
    return Kind::missing;
}

QString FileOperations::reasonText(std::errc error) {
    return describe(std::make_error_code(error));
}

bool FileOperations::writtenAsFolder(const QString& path) {
    return !path.isEmpty() && isSeparator(path.back());
}

bool FileOperations::isSameFile(const QString& first, const QString& second) {
    if (first.isEmpty() || second.isEmpty()) return false;
    std::error_code error;
    const bool same = fs::equivalent(toStdPath(first), toStdPath(second), error);
    return !error && same;
}

void FileOperations::copyFile(const QString& source, const QString& destination) {
    copyRegularFile(systemPath(source), systemPath(destination));
}

void FileOperations::copyDirectoryRecursively(const QString& source, const QString& destination) {
    const fs::path sourceRoot = systemPath(source);
    const fs::path destinationRoot = systemPath(destination);
    std::error_code error;
    std::vector<fs::path> ancestors{fs::canonical(sourceRoot, error)};
    if (error) fail(FileOperation::read, sourceRoot, error);
    std::vector<fs::path> files;
    listFiles(sourceRoot, fs::path(), ancestors, files);

    fs::create_directories(destinationRoot, error);
    if (error || !fs::is_directory(destinationRoot)) {
        fail(FileOperation::createFolder, destinationRoot,
             error ? error : std::make_error_code(std::errc::not_a_directory));
    }
    std::unordered_set<fs::path, PathHash> createdFolders;
    for (const fs::path& relative : files) {
        const fs::path target = destinationRoot / relative;
        fs::path folder = target.parent_path();
        if (!folder.empty() && !createdFolders.contains(folder)) {
            fs::create_directories(folder, error);
            if (error) fail(FileOperation::createFolder, folder, error);
            createdFolders.insert(std::move(folder));
        }
        copyRegularFile(sourceRoot / relative, target);
    }
}

std::optional<RefusalReason> FileOperations::protectionOf(const QString& path) {
    std::error_code error;
    const fs::path entry = entryOf(path, error);
    // What cannot be resolved cannot be told apart from the working folder.
    if (error || entry.empty()) return RefusalReason::workingFolder;
    const fs::path workingFolder = fs::weakly_canonical(fs::current_path(error), error);
    if (error) return RefusalReason::workingFolder;
    if (isSameOrAncestor(entry, workingFolder)) return RefusalReason::workingFolder;
    const struct {
        const char* name;
        RefusalReason reason;
    } kept[] = {{"data/vantrel_db.sqlite", RefusalReason::catalogue},
                {"config.yaml", RefusalReason::settings}};
    for (const auto& file : kept) {
        // Both where the working folder names it and where it really is, through links.
        const fs::path named = (workingFolder / file.name).lexically_normal();
        if (isSameOrAncestor(entry, named)) return file.reason;
        const fs::path real = fs::weakly_canonical(named, error);
        if (!error && isSameOrAncestor(entry, real)) return file.reason;
    }
    return std::nullopt;
}

bool FileOperations::remove(const QString& path) {
    std::error_code error;
    const fs::path entry = entryOf(path, error);
    if (error) fail(FileOperation::remove, systemPath(path), error);
    const fs::file_status own = fs::symlink_status(entry, error);
    if (error || !fs::exists(own)) return false;
    if (fs::is_directory(own)) {
        fs::remove_all(entry, error);
        if (error) fail(FileOperation::remove, entry, error);
        return true;
    }
    // A file, or a link or junction: the entry itself goes. A path written as a folder names
    // no file, but does name a link to a folder.
    if (writtenAsFolder(path) && fs::is_regular_file(own)) return false;
    fs::remove(entry, error);
    if (error) fail(FileOperation::remove, entry, error);
    return true;
}

void FileOperations::makeDirectories(const QString& path) {
    const fs::path target = systemPath(path);
    std::error_code error;
    const bool created = fs::create_directories(target, error);
    if (error) fail(FileOperation::createFolder, target, error);
    // Nothing created and no error: something is there already, which must be a folder.
    if (!created && !fs::is_directory(target, error)) {
        fail(FileOperation::createFolder, target, std::errc::file_exists);
    }
}

QString FileOperations::childPath(const QString& directory, const QString& name) {
    if (directory.isEmpty()) return name;
    if (isSeparator(directory.back())) return directory + name;
    return directory + QDir::separator() + name;
}

}  // namespace vantrel
