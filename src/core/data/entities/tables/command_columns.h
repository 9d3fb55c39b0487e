#pragma once

#include <optional>
#include <vector>

#include "core/data/database/column_info.h"
#include "core/data/database/sql_value.h"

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

/// The schema version that added continues_on_failure to every command table.
constexpr int kContinuesOnFailureSince = 3;

/// Whether the command lets its program go on when it fails: the last column of every command
/// table. NULL (every row of an older catalogue) and 0 are a command that ends its program.
[[nodiscard]] inline ColumnInfo continuesOnFailure() {
    return {QStringLiteral("continues_on_failure"),
            QStringLiteral("continuesOnFailure"),
            ColumnInfo::Type::integer,
            true,
            QStringLiteral("CHECK (\"continues_on_failure\" IN (0, 1))"),
            true,
            kContinuesOnFailureSince};
}

/// columns with continuesOnFailure() after them.
[[nodiscard]] inline std::vector<ColumnInfo> endingWithContinuesOnFailure(
    std::vector<ColumnInfo> columns) {
    columns.push_back(continuesOnFailure());
    return columns;
}

/// The stored value of the mark: 1 when set, NULL otherwise (as a command never marked).
[[nodiscard]] inline SqlValue continuesOnFailureToSql(bool continues) {
    return continues ? SqlValue(qint64{1}) : SqlValue();
}

/// The mark of a stored value: NULL or 0 is unmarked, 1 marked; InvalidDataError naming the
/// column for any other value.
[[nodiscard]] bool continuesOnFailureFromSql(std::optional<qint64> stored);

}  // namespace vantrel::command_columns
