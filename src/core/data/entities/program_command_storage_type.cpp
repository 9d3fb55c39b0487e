/*
 * Names a storage type for display; any value other than script is written as persistent.
 */
#include "core/data/entities/program_command_storage_type.h"

namespace vantrel {

QString toString(ProgramCommandStorageType type) {
    return type == ProgramCommandStorageType::script
               ? QStringLiteral("ProgramCommandStorageType.script")
               : QStringLiteral("ProgramCommandStorageType.persistent");
}

}  // namespace vantrel
