#pragma once

#include <vector>

#include "core/data/database/column_info.h"

namespace vantrel::command_columns {

// The columns every table starts with, shared by the table declarations.

[[nodiscard]] inline ColumnInfo id() {
    return {QStringLiteral("id"), QStringLiteral("id"), ColumnInfo::Type::text, false, {}, false};
}

/// id, fk_program_id and index: the first three columns of every command table.
[[nodiscard]] inline std::vector<ColumnInfo> leading() {
    return {id(),
            {QStringLiteral("fk_program_id"), QStringLiteral("fkProgramId"), ColumnInfo::Type::text,
             false, QStringLiteral("REFERENCES programs (id) ON DELETE CASCADE"), true},
            {QStringLiteral("index"),
             QStringLiteral("index"),
             ColumnInfo::Type::integer,
             false,
             {},
             true}};
}

/// The columns of commands_copy and commands_move.
[[nodiscard]] inline std::vector<ColumnInfo> sourceAndDestination() {
    auto columns = leading();
    columns.push_back({QStringLiteral("source_file"),
                       QStringLiteral("sourceFile"),
                       ColumnInfo::Type::text,
                       false,
                       {},
                       false});
    columns.push_back({QStringLiteral("destination_file"),
                       QStringLiteral("destinationFile"),
                       ColumnInfo::Type::text,
                       false,
                       {},
                       false});
    return columns;
}

}  // namespace vantrel::command_columns
