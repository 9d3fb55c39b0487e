/*
 * Maps CommandMove records to rows of the commands_move table and back. The shared source and
 * destination columns are followed by the continues-on-failure column, and toRow() writes and
 * fromRow() reads them by index in that order.
 */
#include "core/data/entities/tables/commands_move.h"

#include "core/data/entities/tables/command_columns.h"
#include "core/type_converters/file_system_entity_converter.h"
#include "core/type_converters/id_to_uuid_converter.h"

namespace vantrel {

const TableInfo& CommandsMove::info() {
    // The third argument is false here, where commands_make_dir passes true.
    static const TableInfo table(
        QStringLiteral("commands_move"),
        command_columns::endingWithContinuesOnFailure(command_columns::sourceAndDestination()),
        false);
    return table;
}

SqlRow CommandsMove::toRow(const CommandMove& command) {
    return {IdToUuidConverter::toSql(command.id()),
            command.fkProgramId(),
            qint64{command.index()},
            FileSystemEntityConverter::toSql(command.sourceFile()),
            FileSystemEntityConverter::toSql(command.destinationFile()),
            command_columns::continuesOnFailureToSql(command.continuesOnFailure())};
}

CommandMove CommandsMove::fromRow(const Statement& row) {
    // Indices 3 and 4 are the source and destination files; index 5, read as optional, lets a NULL
    // reach continuesOnFailureFromSql.
    CommandMove command(IdToUuidConverter::fromSql(row.text(0)), row.text(1),
                        static_cast<int>(row.integer(2)),
                        FileSystemEntityConverter::fromSql(row.text(3)),
                        FileSystemEntityConverter::fromSql(row.text(4)));
    command.setContinuesOnFailure(
        command_columns::continuesOnFailureFromSql(row.optionalInteger(5)));
    return command;
}

}  // namespace vantrel
