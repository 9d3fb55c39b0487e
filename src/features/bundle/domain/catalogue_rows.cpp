/*
 * Reads catalogue tables straight from the native database, with no type conversion, for bundle
 * import planning, and names the command tables.
 */
#include "features/bundle/domain/catalogue_rows.h"

#include "core/data/database/main_database.h"
#include "core/data/database/native_database.h"

namespace vantrel {

// Reads each table in MainDatabase::tables() order, cell by cell in declared column order, so each
// SqlRow lines up with the table's columns by index: integer columns through the integer reader,
// all others as text.
QMap<QString, bundle_format::TableRows> readAllCatalogueRows(NativeDatabase& native) {
    QMap<QString, bundle_format::TableRows> result;
    for (const TableInfo* table : MainDatabase::tables()) {
        auto statement = native.prepare(table->selectSql() + Where::all().inStoredOrder().clause());
        bundle_format::TableRows rows;
        while (statement.step()) {
            SqlRow row;
            for (size_t i = 0; i < table->columns().size(); ++i) {
                if (table->columns()[i].type == ColumnInfo::Type::integer) {
                    row.push_back(sqlInteger(statement.optionalInteger(int(i))));
                } else {
                    row.push_back(sqlText(statement.optionalText(int(i))));
                }
            }
            rows.append(std::move(row));
        }
        // QMap::insert copies; assigning through operator[] moves the rows in.
        result[table->name()] = std::move(rows);
    }
    return result;
}

// Built once, on the first call, and shared afterwards.
const QStringList& commandTableNames() {
    static const QStringList names = {CommandsExecuteTable::info().name(),
                                      CommandsCopy::info().name(), CommandsDelete::info().name(),
                                      CommandsMove::info().name(), CommandsMakeDir::info().name()};
    return names;
}

}  // namespace vantrel
