/*
 * Maps ScriptFile records to rows of the script_files table: an id, the owning program and the
 * script's path, written and read in that column order.
 */
#include "core/data/entities/tables/script_files.h"

#include "core/data/entities/tables/command_columns.h"
#include "core/type_converters/file_type_converter.h"
#include "core/type_converters/id_to_uuid_converter.h"

namespace vantrel {

const TableInfo& ScriptFiles::info() {
    // fk_program references programs, so a program's script rows are deleted along with the
    // program.
    static const TableInfo table(
        QStringLiteral("script_files"),
        {command_columns::id(),
         {QStringLiteral("fk_program"), QStringLiteral("fkProgram"), ColumnInfo::Type::text, false,
          QStringLiteral("REFERENCES programs (id) ON DELETE CASCADE"), true},
         {QStringLiteral("path"),
          QStringLiteral("path"),
          ColumnInfo::Type::text,
          false,
          {},
          false}},
        true);
    return table;
}

SqlRow ScriptFiles::toRow(const ScriptFile& scriptFile) {
    return {IdToUuidConverter::toSql(scriptFile.id()), scriptFile.fkProgram(),
            FileTypeConverter::toSql(scriptFile.path())};
}

ScriptFile ScriptFiles::fromRow(const Statement& row) {
    // The text at index 2 goes back through FileTypeConverter, the same converter toRow() uses for
    // the path.
    return {IdToUuidConverter::fromSql(row.text(0)), row.text(1),
            FileTypeConverter::fromSql(row.text(2))};
}

}  // namespace vantrel
