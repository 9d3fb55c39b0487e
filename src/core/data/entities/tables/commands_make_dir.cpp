/*
 * Maps CommandMakeDir records to rows of the commands_make_dir table and back. info() fixes the
 * column order once, and toRow() and fromRow() must write values and read indices in that same
 * order.
 */
#include "core/data/entities/tables/commands_make_dir.h"

#include "core/data/entities/tables/command_columns.h"
#include "core/type_converters/directory_converter.h"
#include "core/type_converters/id_to_uuid_converter.h"

namespace vantrel {

const TableInfo& CommandsMakeDir::info() {
    // Built once, on the first call; the lambda appends this table's own columns after the shared
    // leading ones.
    static const TableInfo table = [] {
        auto columns = command_columns::leading();
        columns.push_back({QStringLiteral("target_directory"),
                           QStringLiteral("targetDirectory"),
                           ColumnInfo::Type::text,
                           false,
                           {},
                           false});
        columns.push_back(command_columns::continuesOnFailure());
        return TableInfo(QStringLiteral("commands_make_dir"), std::move(columns), true);
    }();
    return table;
}

SqlRow CommandsMakeDir::toRow(const CommandMakeDir& command) {
    // The index is widened to qint64 for the integer column; fromRow() narrows it back to int.
    return {IdToUuidConverter::toSql(command.id()), command.fkProgramId(), qint64{command.index()},
            DirectoryConverter::toSql(command.targetDirectory()),
            command_columns::continuesOnFailureToSql(command.continuesOnFailure())};
}

CommandMakeDir CommandsMakeDir::fromRow(const Statement& row) {
    CommandMakeDir command(IdToUuidConverter::fromSql(row.text(0)), row.text(1),
                           static_cast<int>(row.integer(2)),
                           DirectoryConverter::fromSql(row.text(3)));
    // Column 4 is read as optional, so a NULL there reaches continuesOnFailureFromSql as an empty
    // value.
    command.setContinuesOnFailure(
        command_columns::continuesOnFailureFromSql(row.optionalInteger(4)));
    return command;
}

}  // namespace vantrel
