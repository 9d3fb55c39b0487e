/*
 * Maps CommandExecute records to and from commands_execute_table. info builds the column list
 * once, and toRow writes a record's values in that same order. fromRow reads them back by position
 * through helpers that turn each stored value into its type or throw InvalidDataError naming the
 * column. A bad row therefore fails on read instead of producing a command with a value it cannot
 * hold. Adding or moving a column means changing info, toRow and fromRow together.
 */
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
        // The 2 sits where continuesOnFailure passes kContinuesOnFailureSince, the schema version
        // that added a column, so this column and success_exit_codes date from version 2. The
        // CHECK only keeps zero and negatives out; a value over a day passes it and is refused
        // when timeLimitFromSql reads it.
        columns.push_back({QStringLiteral("time_limit_seconds"), QStringLiteral("timeLimit"),
                           Type::integer, true,
                           QStringLiteral("CHECK (\"time_limit_seconds\" > 0)"), true, 2});
        columns.push_back({QStringLiteral("success_exit_codes"),
                           QStringLiteral("successExitCodes"),
                           Type::text,
                           true,
                           {},
                           false,
                           2});
        columns.push_back(command_columns::continuesOnFailure());
        return TableInfo(QStringLiteral("commands_execute_table"), std::move(columns), true);
    }();
    return table;
}

SqlRow CommandsExecuteTable::toRow(const CommandExecute& command) {
    // Codes are stored as their unsigned value, 0 to 4294967295, so a code written as -1 goes into
    // the column as 4294967295.
    const auto code = command.expectedExitCode();
    // A missing expected code or time limit is stored as NULL, and so is an empty success list;
    // successExitCodesFromSql turns that NULL back into the empty list.
    return {IdToUuidConverter::toSql(command.id()),
            command.fkProgramId(),
            qint64{command.index()},
            FileTypeConverter::toSql(command.executableFile()),
            sqlInteger(code ? std::optional<qint64>(*code) : std::nullopt),
            StringListTypeConverter::toSql(command.arguments()),
            sqlInteger(command.timeLimit() ? std::optional<qint64>(command.timeLimit()->count())
                                           : std::nullopt),
            command.successExitCodes().isEmpty()
                ? SqlValue()
                : SqlValue(exit_codes::listText(command.successExitCodes())),
            command_columns::continuesOnFailureToSql(command.continuesOnFailure())};
}

std::optional<std::chrono::seconds> CommandsExecuteTable::timeLimitFromSql(
    std::optional<qint64> stored) {
    // A missing limit stays missing; any stored number outside 1 to 86400 seconds, zero included,
    // throws.
    if (!stored) return std::nullopt;
    const std::chrono::seconds limit{*stored};
    if (!time_limits::isValid(limit)) {
        const QString column = QStringLiteral("time_limit_seconds");
        throw InvalidDataError(
            column, QStringLiteral("Cannot read column %1: %2 is not a time "
                                   "limit in seconds (%3)")
                        .arg(column, QString::number(*stored), time_limits::rangeText()));
    }
    return limit;
}

QList<ExitCode> CommandsExecuteTable::successExitCodesFromSql(
    const std::optional<QString>& stored) {
    if (!stored) return {};
    QString why;
    // Any text parseList refuses throws with parseList's reason; a stored "3010,3010" throws as a
    // duplicate.
    const std::optional<QList<ExitCode>> codes = exit_codes::parseList(*stored, &why);
    if (!codes) {
        const QString column = QStringLiteral("success_exit_codes");
        // Only the first 200 characters of the stored text go into the message, so a huge value
        // cannot swamp it.
        throw InvalidDataError(column, QStringLiteral("Cannot read column %1: \"%2\" is not a list "
                                                      "of exit codes: %3")
                                           .arg(column, stored->left(200), why));
    }
    return *codes;
}

std::optional<ExitCode> CommandsExecuteTable::exitCodeFromSql(std::optional<qint64> stored) {
    if (!stored) return std::nullopt;
    // Older builds stored the code as a signed 32-bit value, newer ones the unsigned value:
    // both are the same code.
    const std::optional<ExitCode> code = exit_codes::fromInteger(*stored);
    // Values from -2147483648 to 4294967295 are accepted: -1 and 4294967295 both read as
    // 4294967295, while 4294967296 throws.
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
    // Positions follow the order in info: 4 is expected_exit_code, 6 time_limit_seconds and 7
    // success_exit_codes.
    CommandExecute command(
        IdToUuidConverter::fromSql(row.text(0)), row.text(1), static_cast<int>(row.integer(2)),
        FileTypeConverter::fromSql(row.text(3)), exitCodeFromSql(row.optionalInteger(4)),
        StringListTypeConverter::fromSql(row.text(5)), timeLimitFromSql(row.optionalInteger(6)),
        successExitCodesFromSql(row.optionalText(7)));
    // Position 8 is continues_on_failure, the last column info adds.
    command.setContinuesOnFailure(
        command_columns::continuesOnFailureFromSql(row.optionalInteger(8)));
    return command;
}

}  // namespace vantrel
