#pragma once

#include <QString>

#include "core/data/entities/file_system_entity.h"

namespace vantrel {

/// Stores a path whose kind is decided when it is read: a directory when a directory exists
/// at that path at that moment (relative paths against the current directory), else a file.
class FileSystemEntityConverter {
public:
    [[nodiscard]] static QString toSql(const FileSystemEntity& entity) { return entity.path(); }
    [[nodiscard]] static FileSystemEntity fromSql(const QString& stored);
};

}  // namespace vantrel
