#include "core/data/entities/tables/commands_execute_table.h"

#include "core/data/database/invalid_data_error.h"
#include "core/data/entities/tables/command_columns.h"
#include "core/type_converters/file_type_converter.h"
#include "core/type_converters/id_to_uuid_converter.h"
#include "core/type_converters/string_list_type_converter.h"

namespace vantrel {

const TableInfo& CommandsExecuteTable::info() {
    static const TableInfo table = [] {
        using Type = ColumnInfo::Type;
        auto columns = command_columns::leading();
        columns.push_back({QStringLiteral("executable_file"),
                           QStringLiteral("executableFile"),
                           Type::text,
                           false,
                           {},
                           false});
        columns.push_back({QStringLiteral("expected_exit_code"),
                           QStringLiteral("expectedExitCode"),
                           Type::integer,
                           true,
                           {},
                           true});
        columns.push_back({QStringLiteral("arguments"),
                           QStringLiteral("arguments"),
                           Type::text,
                           false,
                           {},
                           false});
        return TableInfo(QStringLiteral("commands_execute_table"), std::move(columns), true);
    }();
    return table;
}

SqlRow CommandsExecuteTable::toRow(const CommandExecute& command) {
    const auto code = command.expectedExitCode();
    return {IdToUuidConverter::toSql(command.id()),
            command.fkProgramId(),
            qint64{command.index()},
            FileTypeConverter::toSql(command.executableFile()),
            sqlInteger(code ? std::optional<qint64>(*code) : std::nullopt),
            StringListTypeConverter::toSql(command.arguments())};
}

std::optional<ExitCode> CommandsExecuteTable::exitCodeFromSql(std::optional<qint64> stored) {
    if (!stored) return std::nullopt;
    // Older builds stored the code as a signed 32-bit value, newer ones the unsigned value:
    // both are the same code.
    const std::optional<ExitCode> code = exit_codes::fromInteger(*stored);
    if (!code) {
        const QString column = QStringLiteral("expected_exit_code");
        throw InvalidDataError(column,
                               QStringLiteral("Cannot read column %1: %2 is not an exit "
                                              "code (%3)")
                                   .arg(column, QString::number(*stored), exit_codes::rangeText()));
    }
    return code;
}

CommandExecute CommandsExecuteTable::fromRow(const Statement& row) {
    return {IdToUuidConverter::fromSql(row.text(0)), row.text(1),
            static_cast<int>(row.integer(2)),        FileTypeConverter::fromSql(row.text(3)),
            exitCodeFromSql(row.optionalInteger(4)), StringListTypeConverter::fromSql(row.text(5))};
}

}  // namespace vantrel
