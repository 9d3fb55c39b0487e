#pragma once

#include <QString>

namespace vantrel {

/// Where a program's commands come from. The ordinal is what the database stores.
enum class ProgramCommandStorageType : int { script = 0, persistent = 1 };

/// "ProgramCommandStorageType.script" or "ProgramCommandStorageType.persistent".
QString toString(ProgramCommandStorageType type);

}  // namespace vantrel
