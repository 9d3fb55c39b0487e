/*
 * Declares the static mapping between CommandCopy records and commands_copy rows: the schema, a
 * record to a row, and a row back to a record.
 */
#pragma once

#include "core/data/database/sql_value.h"
#include "core/data/database/statement.h"
#include "core/data/database/table_info.h"
#include "core/data/entities/commands/command_copy.h"

namespace vantrel {

/// The `commands_copy` table, holding CommandCopy records.
class CommandsCopy {
public:
    using Record = CommandCopy;
    [[nodiscard]] static const TableInfo& info();
    [[nodiscard]] static SqlRow toRow(const CommandCopy& command);
    [[nodiscard]] static CommandCopy fromRow(const Statement& row);
};

}  // namespace vantrel
