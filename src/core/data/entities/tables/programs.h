/*
 * Declares the programs table mapping between Program records and rows: its column layout and
 * conversions in both directions.
 */
#pragma once

#include "core/data/database/sql_value.h"
#include "core/data/database/statement.h"
#include "core/data/database/table_info.h"
#include "core/data/entities/program.h"

namespace vantrel {

/// The `programs` table, holding Program records.
class Programs {
public:
    using Record = Program;
    // Built once and shared by every call.
    [[nodiscard]] static const TableInfo& info();
    [[nodiscard]] static SqlRow toRow(const Program& program);
    [[nodiscard]] static Program fromRow(const Statement& row);
};

}  // namespace vantrel
