#pragma once

// What the parts of the bundle import share: the rows' key column and a raw row insert.

#include <QString>

#include "core/data/database/native_database.h"
#include "core/data/database/table_info.h"

namespace vantrel::bundle_import {

inline const QString kId = QStringLiteral("id");

/// Inserts row into table as it is, with the table's own insert statement.
inline void insertRaw(NativeDatabase& native, const TableInfo& table, const SqlRow& row) {
    auto statement = native.prepare(table.insertSql());
    statement.bindAll(row);
    statement.run();
}

}  // namespace vantrel::bundle_import
