#pragma once

#include "core/data/database/sql_value.h"
#include "core/data/database/statement.h"
#include "core/data/database/table_info.h"
#include "core/data/entities/commands/command_execute.h"

namespace vantrel {

/// The `commands_execute_table` table, holding CommandExecute records.
class CommandsExecuteTable {
public:
    using Record = CommandExecute;
    [[nodiscard]] static const TableInfo& info();
    [[nodiscard]] static SqlRow toRow(const CommandExecute& command);
    [[nodiscard]] static CommandExecute fromRow(const Statement& row);
    /// A stored expected exit code: the unsigned value this build writes, or the signed one
    /// older builds wrote. InvalidDataError for a value no 32-bit code has.
    [[nodiscard]] static std::optional<ExitCode> exitCodeFromSql(std::optional<qint64> stored);
    /// A stored time limit in seconds; InvalidDataError for one no command may carry.
    [[nodiscard]] static std::optional<std::chrono::seconds> timeLimitFromSql(
        std::optional<qint64> stored);
    /// Stored further success codes, as exit_codes::listText writes them (NULL or empty: none);
    /// InvalidDataError for any other text.
    [[nodiscard]] static QList<ExitCode> successExitCodesFromSql(
        const std::optional<QString>& stored);
};

}  // namespace vantrel
