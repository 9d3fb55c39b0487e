#pragma once

#include <QHash>
#include <QString>

#include "core/data/entities/file_system_entity.h"

namespace vantrel {

/// Decides, from what is on disk now, whether a path names a file or a directory.
class NormalizeFileSystemEntityUsecase {
public:
    /// A file reference when a file (or a link to one) exists at path, a directory reference
    /// otherwise, nothing at all included. The path text is kept unchanged; a relative path is
    /// looked up against the current working directory.
    [[nodiscard]] FileSystemEntity call(const QString& path) const;
};

/// While one is alive on a thread, each path classified on that thread is looked up on disk
/// once: reading one script asks the same question about the same path many times, and the
/// answer cannot usefully change within that one reading.
class FileClassificationScope {
public:
    FileClassificationScope();
    ~FileClassificationScope();
    FileClassificationScope(const FileClassificationScope&) = delete;
    FileClassificationScope& operator=(const FileClassificationScope&) = delete;

private:
    friend class NormalizeFileSystemEntityUsecase;
    QHash<QString, bool> m_isFile;
    FileClassificationScope* m_outer;
};

}  // namespace vantrel
