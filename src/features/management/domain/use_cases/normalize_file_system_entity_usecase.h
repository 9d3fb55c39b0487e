#pragma once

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

}  // namespace vantrel
