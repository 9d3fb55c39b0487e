/*
 * Declares the static mapping between Category records and categories rows; Record names the
 * record type the table holds.
 */
#pragma once

#include "core/data/database/sql_value.h"
#include "core/data/database/statement.h"
#include "core/data/database/table_info.h"
#include "core/data/entities/category.h"

namespace vantrel {

/// The `categories` table, holding Category records.
class Categories {
public:
    using Record = Category;
    [[nodiscard]] static const TableInfo& info();
    [[nodiscard]] static SqlRow toRow(const Category& category);
    [[nodiscard]] static Category fromRow(const Statement& row);
};

}  // namespace vantrel
