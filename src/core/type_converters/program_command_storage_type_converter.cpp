/*
 * Maps stored ordinals back to storage types; the cases must match the ordinals that toSql's cast
 * produces.
 */
#include "core/type_converters/program_command_storage_type_converter.h"

#include "core/data/database/invalid_data_error.h"

namespace vantrel {

ProgramCommandStorageType ProgramCommandStorageTypeConverter::fromSql(qint64 ordinal) {
    switch (ordinal) {
        case 0:
            return ProgramCommandStorageType::script;
        case 1:
            return ProgramCommandStorageType::persistent;
        default:
            // Any other number, such as 2 or -1, is refused here rather than cast into an enum
            // value with no named member.
            throw InvalidDataError(
                QStringLiteral("programCommandStorageType"),
                QStringLiteral("%1 is not a program command storage type").arg(ordinal));
    }
}

}  // namespace vantrel
