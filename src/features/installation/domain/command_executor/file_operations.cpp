#include "features/installation/domain/command_executor/file_operations.h"

#include <QDir>
#include <filesystem>
#include <system_error>
#include <utility>

#include "features/installation/domain/command_executor/file_copy.h"
#include "features/installation/domain/command_executor/file_system_paths.h"
#include "features/installation/domain/failures/installation_error.h"

namespace vantrel {

namespace fs = std::filesystem;

namespace {

using file_copy::copyRegularFile;
using file_system_paths::describe;
using file_system_paths::fail;
using file_system_paths::systemPath;
using file_system_paths::toStdPath;

bool isSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QDir::separator();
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
