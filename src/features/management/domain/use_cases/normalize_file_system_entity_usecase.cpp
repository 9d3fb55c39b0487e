/*
 * Sorts a path into file or directory. An empty path counts as a directory without asking the
 * disk, and so does anything pathKindOf does not report as a file.
 */
#include "features/management/domain/use_cases/normalize_file_system_entity_usecase.h"

#include "core/data/file_system/path_kind.h"

namespace vantrel {

FileSystemEntity NormalizeFileSystemEntityUsecase::call(const QString& path) const {
    if (path.isEmpty()) return FileSystemEntity::directory(path);
    return pathKindOf(path) == PathKind::file ? FileSystemEntity::file(path)
                                              : FileSystemEntity::directory(path);
}

}  // namespace vantrel
