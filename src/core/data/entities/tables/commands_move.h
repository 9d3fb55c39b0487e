#pragma once

#include "core/data/database/sql_value.h"
#include "core/data/database/statement.h"
#include "core/data/database/table_info.h"
#include "core/data/entities/commands/command_move.h"

namespace vantrel {

/// The `commands_move` table, holding CommandMove records. It has no primary key: rows
/// with the same id are told apart only by SQLite's row id.
class CommandsMove {
public:
    using Record = CommandMove;
    [[nodiscard]] static const TableInfo& info();
    [[nodiscard]] static SqlRow toRow(const CommandMove& command);
    [[nodiscard]] static CommandMove fromRow(const Statement& row);
};

}  // namespace vantrel
