#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "core/data/database/native_database.h"
#include "core/data/database/where.h"
#include "core/data/entities/commands/base_command.h"

namespace vantrel {

/// Reads of the five command tables together.
namespace command_rows {

/// The stored commands that match one where, from the five tables read as one reading (each
/// path looked up on disk once), in index order.
[[nodiscard]] QList<BaseCommand> select(NativeDatabase& native, const Where& where);

/// The stored commands that match one where, by program id, each program's list in index
/// order: one read of each table.
[[nodiscard]] QHash<QString, QList<BaseCommand>> selectByProgram(NativeDatabase& native,
                                                                 const Where& where);

/// How many stored commands each program has, by program id; a program without any is not
/// in the table. Reads the program column of each table only.
[[nodiscard]] QHash<QString, qsizetype> countByProgram(NativeDatabase& native);

}  // namespace command_rows

}  // namespace vantrel
