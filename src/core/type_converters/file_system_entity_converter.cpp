#include "core/type_converters/file_system_entity_converter.h"

#include <QFileInfo>

namespace vantrel {

FileSystemEntity FileSystemEntityConverter::fromSql(const QString& stored) {
    if (!stored.isEmpty() && QFileInfo(stored).isDir()) return FileSystemEntity::directory(stored);
    return FileSystemEntity::file(stored);
}

}  // namespace vantrel
