/*
 * Maps Program records to rows of the programs table and back. info() lays out the columns once;
 * toRow() writes them and fromRow() reads them by position, so adding or moving a column means
 * changing all three together.
 */
#include "core/data/entities/tables/programs.h"

#include "core/data/entities/tables/command_columns.h"
#include "core/type_converters/id_to_uuid_converter.h"
#include "core/type_converters/program_command_storage_type_converter.h"

namespace vantrel {

const TableInfo& Programs::info() {
    using Type = ColumnInfo::Type;
    // fk_category_id ties each program to a category and deletes it along with that category;
    // description is the only nullable column spelled out here, and the two flags are held to 0 or
    // 1 by CHECK constraints.
    static const TableInfo table(
        QStringLiteral("programs"),
        {command_columns::id(),
         {QStringLiteral("fk_category_id"), QStringLiteral("fkCategoryId"), Type::text, false,
          QStringLiteral("REFERENCES categories (id) ON DELETE CASCADE"), true},
         {QStringLiteral("name"), QStringLiteral("name"), Type::text, false, {}, true},
         {QStringLiteral("description"), QStringLiteral("description"), Type::text, true, {}, true},
         {QStringLiteral("selected_by_default"), QStringLiteral("selectedByDefault"), Type::integer,
          false, QStringLiteral("CHECK (\"selected_by_default\" IN (0, 1))"), true},
         {QStringLiteral("force_install"), QStringLiteral("forceInstall"), Type::integer, false,
          QStringLiteral("CHECK (\"force_install\" IN (0, 1))"), true},
         {QStringLiteral("program_command_storage_type"),
          QStringLiteral("programCommandStorageType"),
          Type::integer,
          false,
          {},
          false}},
        true);
    return table;
}

SqlRow Programs::toRow(const Program& program) {
    return {IdToUuidConverter::toSql(program.id()),
            program.fkCategoryId(),
            program.name(),
            sqlText(program.description()),
            sqlFlag(program.selectedByDefault()),
            sqlFlag(program.forceInstall()),
            ProgramCommandStorageTypeConverter::toSql(program.programCommandStorageType())};
}

Program Programs::fromRow(const Statement& row) {
    // Any nonzero flag reads as true, so a stored 1 gives true and 0 gives false; a NULL
    // description arrives as an empty optional.
    return {IdToUuidConverter::fromSql(row.text(0)),
            row.text(1),
            row.text(2),
            row.optionalText(3),
            row.integer(4) != 0,
            row.integer(5) != 0,
            ProgramCommandStorageTypeConverter::fromSql(row.integer(6))};
}

}  // namespace vantrel
