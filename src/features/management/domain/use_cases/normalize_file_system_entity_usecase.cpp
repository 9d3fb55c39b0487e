#include "features/management/domain/use_cases/normalize_file_system_entity_usecase.h"

#include <QFileInfo>

namespace vantrel {

FileSystemEntity NormalizeFileSystemEntityUsecase::call(const QString& path) const {
    if (!path.isEmpty() && QFileInfo(path).isFile()) return FileSystemEntity::file(path);
    return FileSystemEntity::directory(path);
}

}  // namespace vantrel
