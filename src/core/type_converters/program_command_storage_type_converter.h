#pragma once

#include <QtGlobal>

#include "core/data/entities/program_command_storage_type.h"

namespace vantrel {

/// Stores a ProgramCommandStorageType as its ordinal: script 0, persistent 1.
class ProgramCommandStorageTypeConverter {
public:
    [[nodiscard]] static qint64 toSql(ProgramCommandStorageType type) {
        return static_cast<qint64>(type);
    }
    /// The value with that ordinal; any other number throws InvalidDataError.
    [[nodiscard]] static ProgramCommandStorageType fromSql(qint64 ordinal);
};

}  // namespace vantrel
