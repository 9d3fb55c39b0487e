/*
 * Declares the commands_make_dir table mapping: its column layout and the conversion of
 * CommandMakeDir records to and from rows.
 */
#pragma once

#include "core/data/database/sql_value.h"
#include "core/data/database/statement.h"
#include "core/data/database/table_info.h"
#include "core/data/entities/commands/command_make_dir.h"

namespace vantrel {

/// The `commands_make_dir` table, holding CommandMakeDir records.
class CommandsMakeDir {
public:
    using Record = CommandMakeDir;
    // The same TableInfo object on every call.
    [[nodiscard]] static const TableInfo& info();
    [[nodiscard]] static SqlRow toRow(const CommandMakeDir& command);
    [[nodiscard]] static CommandMakeDir fromRow(const Statement& row);
};

}  // namespace vantrel
