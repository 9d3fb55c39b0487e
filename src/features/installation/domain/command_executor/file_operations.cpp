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

#include "features/installation/domain/command_executor/file_copy.h"
#include "features/installation/domain/command_executor/file_system_paths.h"
#include "features/installation/domain/failures/installation_error.h"

namespace vantrel {

namespace fs = std::filesystem;

namespace {

using file_copy::copyRegularFile;
using file_system_paths::describe;
using file_system_paths::fail;
using file_system_paths::fromStdPath;
using file_system_paths::toStdPath;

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
    // Mostly the parent is there already: one system call makes the folder. Otherwise (or
    // when anything else stands in the way) the whole chain is made, or the failure found.
    if (fs::create_directory(target, error) && !error) return;
    error.clear();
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
