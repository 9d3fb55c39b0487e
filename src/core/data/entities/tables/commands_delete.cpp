/*
 * Maps CommandDelete records to and from the commands_delete table. info builds the schema once:
 * the three leading command columns, then the target, the recursive flag and continues_on_failure
 * last. toRow and fromRow depend on that column order by position, so all three must change
 * together.
 */
#include "core/data/entities/tables/commands_delete.h"

#include "core/data/entities/tables/command_columns.h"
#include "core/type_converters/file_system_entity_converter.h"
#include "core/type_converters/id_to_uuid_converter.h"

namespace vantrel {

const TableInfo& CommandsDelete::info() {
    static const TableInfo table = [] {
        auto columns = command_columns::leading();
        columns.push_back({QStringLiteral("target_entity"),
                           QStringLiteral("targetEntity"),
                           ColumnInfo::Type::text,
                           false,
                           {},
                           false});
        columns.push_back({QStringLiteral("recursive"), QStringLiteral("recursive"),
                           ColumnInfo::Type::integer, false,
                           QStringLiteral("CHECK (\"recursive\" IN (0, 1))"), true});
        // Kept last, at position 5, which is where toRow writes the flag and fromRow reads it with
        // optionalInteger(5).
        columns.push_back(command_columns::continuesOnFailure());
        return TableInfo(QStringLiteral("commands_delete"), std::move(columns), true);
    }();
    return table;
}

SqlRow CommandsDelete::toRow(const CommandDelete& command) {
    return {IdToUuidConverter::toSql(command.id()),
            command.fkProgramId(),
            qint64{command.index()},
            FileSystemEntityConverter::toSql(command.targetEntity()),
            sqlFlag(command.recursive()),
            command_columns::continuesOnFailureToSql(command.continuesOnFailure())};
}

CommandDelete CommandsDelete::fromRow(const Statement& row) {
    // Any nonzero recursive value reads as true; the CHECK in info lets only 0 or 1 be stored.
    CommandDelete command(IdToUuidConverter::fromSql(row.text(0)), row.text(1),
                          static_cast<int>(row.integer(2)),
                          FileSystemEntityConverter::fromSql(row.text(3)), row.integer(4) != 0);
    command.setContinuesOnFailure(
        command_columns::continuesOnFailureFromSql(row.optionalInteger(5)));
    return command;
}

}  // namespace vantrel
