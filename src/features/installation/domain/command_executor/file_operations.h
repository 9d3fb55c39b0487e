#pragma once

#include <QString>

#include "core/data/entities/file_system_entity.h"

namespace vantrel {

/// The blocking file-system steps of the executors. Relative paths are resolved against the
/// current working directory; every unforeseen error is thrown as an InstallationError whose
/// text names the path.
class FileOperations {
public:
    /// Whether something of the entity's kind is at its path: a file for a file reference, a
    /// folder for a directory reference. An empty path never exists.
    [[nodiscard]] static bool exists(const FileSystemEntity& entity);

    /// Whether both paths name the same existing file, however they are spelled.
    [[nodiscard]] static bool isSameFile(const QString& first, const QString& second);

    /// Copies a file to the destination path, replacing a file there. The destination's
    /// folder must exist. Copying a file onto itself leaves it as it is.
    static void copyFile(const QString& source, const QString& destination);

    /// Copies every file below the source folder, at every depth and through symbolic links,
    /// to the same relative place below the destination, creating the parent folders a file
    /// needs. The whole source is listed before anything is copied; a link that leads back
    /// to a folder being listed is not followed again.
    static void copyDirectoryRecursively(const QString& source, const QString& destination);

    /// Deletes a file, or a folder with everything in it. A symbolic link is deleted itself,
    /// never what it points to.
    static void remove(const FileSystemEntity& entity);

    /// Creates the folder together with all missing ancestors.
    static void makeDirectories(const QString& path);

    /// The path of the entry named `name` inside the folder `directory`.
    [[nodiscard]] static QString childPath(const QString& directory, const QString& name);
};

}  // namespace vantrel
