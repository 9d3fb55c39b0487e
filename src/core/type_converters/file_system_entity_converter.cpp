/*
 * Decides a stored path's kind by checking the file system at read time.
 */
#include "core/type_converters/file_system_entity_converter.h"

#include "core/data/file_system/path_kind.h"

namespace vantrel {

FileSystemEntity FileSystemEntityConverter::fromSql(const QString& stored) {
    // An empty path skips the check and is read back as a file.
    if (!stored.isEmpty() && pathKindOf(stored) == PathKind::directory) {
        return FileSystemEntity::directory(stored);
    }
    return FileSystemEntity::file(stored);
}

}  // namespace vantrel
