#pragma once

#include <QString>

#include "core/data/entities/file_system_entity.h"

namespace vantrel {

/// Stores the path of a directory; reads it back as a directory.
class DirectoryConverter {
public:
    [[nodiscard]] static QString toSql(const FileSystemEntity& directory) {
        return directory.path();
    }
    [[nodiscard]] static FileSystemEntity fromSql(const QString& stored) {
        return FileSystemEntity::directory(stored);
    }
};

}  // namespace vantrel
