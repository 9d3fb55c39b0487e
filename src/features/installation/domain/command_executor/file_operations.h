#pragma once

#include <QString>
#include <system_error>

#include "core/data/entities/file_system_entity.h"
#include "features/installation/domain/failures/failure_file_operation.h"
#include "features/installation/domain/failures/installation_error.h"

namespace vantrel {

/// A file-system step that the system refused (access denied, disk full, not a folder, ...).
/// It fails the one command that asked for it; the run goes on.
class FileOperationError : public InstallationError {
public:
    FileOperationError(FileOperation operation, QString path, QString reason);

    [[nodiscard]] FileOperation operation() const { return m_operation; }
    /// The path the step acted on, in native separators.
    [[nodiscard]] const QString& path() const { return m_path; }
    /// The system's reason ("Permission denied").
    [[nodiscard]] const QString& reason() const { return m_reason; }

private:
    FileOperation m_operation;
    QString m_path;
    QString m_reason;
};

/// The blocking file-system steps of the executors. Relative paths are resolved against the
/// current working directory, and the empty path names that folder. What the system refuses
/// is thrown as a FileOperationError naming the path.
class FileOperations {
public:
    /// What a path names on disk right now, links followed.
    enum class Kind { missing, file, directory };

    /// Whether something of the entity's kind is at its path: a file for a file reference, a
    /// folder for a directory reference. An empty path never exists.
    [[nodiscard]] static bool exists(const FileSystemEntity& entity);

    /// What is at the path now, links followed; the empty path is the working folder.
    [[nodiscard]] static Kind kindOf(const QString& path);

    /// The system's text for an error ("Not a directory").
    [[nodiscard]] static QString reasonText(std::errc error);

    /// Whether the path is written as a folder: it ends with a separator.
    [[nodiscard]] static bool writtenAsFolder(const QString& path);

    /// Whether both paths name the same existing file, however they are spelled.
    [[nodiscard]] static bool isSameFile(const QString& first, const QString& second);

    /// Copies a file to the destination path, replacing whatever file or link is there whole
    /// or not at all: a copy that fails leaves the old file as it was and no partial or
    /// temporary file. The destination's folder must exist. A replaced file keeps its
    /// permissions; a new one gets the source's. Copying a file onto itself leaves it as it is.
    /// A source that is neither a regular file nor a folder throws FileRefusalError and is never
    /// waited on or read.
    static void copyFile(const QString& source, const QString& destination);

    /// Creates the destination folder and copies every file below the source folder, at every
    /// depth and through symbolic links, to the same relative place below it, creating the
    /// parent folders a file needs. The whole source is listed before anything is copied; a
    /// link that leads back to a folder being listed is not followed again. Throws
    /// FileRefusalError, before anything is written, when the source holds something that is
    /// neither a file nor a folder (a FIFO, a socket, a device) or when a file or folder would
    /// land on one of Vantrel's own files.
    static void copyDirectoryRecursively(const QString& source, const QString& destination);

    /// Deletes a file, or a folder with everything in it. A link (or junction) is deleted
    /// itself, never what it points to, with or without a trailing separator. Returns false
    /// when nothing of that spelling is there (a path written as a folder that names a file
    /// included).
    static bool remove(const QString& path);

    /// Creates the folder together with all missing ancestors; a folder already there is fine.
    static void makeDirectories(const QString& path);

    /// The path of the entry named `name` inside the folder `directory`; inside the working
    /// folder when `directory` is empty.
    [[nodiscard]] static QString childPath(const QString& directory, const QString& name);
};

}  // namespace vantrel
