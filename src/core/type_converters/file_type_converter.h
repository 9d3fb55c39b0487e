#pragma once

#include <QString>

#include "core/data/entities/file_system_entity.h"

namespace vantrel {

/// Stores the path of a file; reads it back as a file.
class FileTypeConverter {
public:
    [[nodiscard]] static QString toSql(const FileSystemEntity& file) { return file.path(); }
    [[nodiscard]] static FileSystemEntity fromSql(const QString& stored) {
        return FileSystemEntity::file(stored);
    }
};

}  // namespace vantrel
