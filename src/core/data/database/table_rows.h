#pragma once

#include <QList>

#include "core/data/database/native_database.h"
#include "core/data/database/where.h"

namespace vantrel {

/// The rows of Table that match, read into its records, in the order the where asks for
/// (SQLite's table order when it asks for none).
template <typename Table>
[[nodiscard]] QList<typename Table::Record> selectRows(NativeDatabase& native, const Where& where) {
    auto statement = native.prepare(Table::info().selectSql() + where.clause());
    statement.bindAll(where.arguments());
    QList<typename Table::Record> rows;
    while (statement.step()) rows.push_back(Table::fromRow(statement));
    return rows;
}

}  // namespace vantrel
