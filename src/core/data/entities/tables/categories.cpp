/*
 * Maps Category records to and from the categories table. info gives the two-column schema, toRow
 * writes the id and name in column order, and fromRow reads them back by position.
 */
#include "core/data/entities/tables/categories.h"

#include "core/data/entities/tables/command_columns.h"
#include "core/type_converters/id_to_uuid_converter.h"

namespace vantrel {

const TableInfo& Categories::info() {
    // Built once on the first call as a function-local static and shared by every later call.
    static const TableInfo table(QStringLiteral("categories"),
                                 {command_columns::id(),
                                  {QStringLiteral("category_name"),
                                   QStringLiteral("categoryName"),
                                   ColumnInfo::Type::text,
                                   false,
                                   {},
                                   true}},
                                 true);
    return table;
}

SqlRow Categories::toRow(const Category& category) {
    return {IdToUuidConverter::toSql(category.id()), category.categoryName()};
}

Category Categories::fromRow(const Statement& row) {
    return {IdToUuidConverter::fromSql(row.text(0)), row.text(1)};
}

}  // namespace vantrel
