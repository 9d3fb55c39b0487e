/*
 * Declares the script_files table mapping: its column layout and the conversion of ScriptFile
 * records to and from rows.
 */
#pragma once

#include "core/data/database/sql_value.h"
#include "core/data/database/statement.h"
#include "core/data/database/table_info.h"
#include "core/data/entities/script_file.h"

namespace vantrel {

/// The `script_files` table, holding ScriptFile records.
class ScriptFiles {
public:
    using Record = ScriptFile;
    // The same TableInfo object on every call.
    [[nodiscard]] static const TableInfo& info();
    [[nodiscard]] static SqlRow toRow(const ScriptFile& scriptFile);
    [[nodiscard]] static ScriptFile fromRow(const Statement& row);
};

}  // namespace vantrel
