/*
 * Writes a path with its kind, the path shown unchanged between single quotes.
 */
#include "core/data/entities/file_system_entity.h"

namespace vantrel {

QString FileSystemEntity::toString() const {
    return (m_kind == Kind::File ? QStringLiteral("File: '") : QStringLiteral("Directory: '")) +
           m_path + QLatin1Char('\'');
}

}  // namespace vantrel
