/*
 * Declares the static mapping between CommandDelete records and commands_delete rows: schema,
 * record to row, and row back to record.
 */
#pragma once

#include "core/data/database/sql_value.h"
#include "core/data/database/statement.h"
#include "core/data/database/table_info.h"
#include "core/data/entities/commands/command_delete.h"

namespace vantrel {

/// The `commands_delete` table, holding CommandDelete records.
class CommandsDelete {
public:
    using Record = CommandDelete;
    [[nodiscard]] static const TableInfo& info();
    [[nodiscard]] static SqlRow toRow(const CommandDelete& command);
    [[nodiscard]] static CommandDelete fromRow(const Statement& row);
};

}  // namespace vantrel
