#pragma once

#include <QString>
#include <QStringList>

#include "core/data/database/sql_value.h"

namespace vantrel {

/// A where-clause: SQL text with "?" placeholders and the values bound to them. Column
/// names come from the code; values are always bound, never pasted into the text.
class Where {
public:
    /// No condition: every row.
    [[nodiscard]] static Where all() { return {}; }
    /// The column equals the value (SQLite's plain, case-sensitive equality).
    [[nodiscard]] static Where equals(const QString& column, SqlValue value);
    /// The column's text is one of the values. The list is bound as one JSON array, so the
    /// statement text is the same whatever its length.
    [[nodiscard]] static Where isIn(const QString& column, const QStringList& values);

    /// The same condition, with the rows in the order the table stores them (the order they
    /// were first written in, which an update keeps), whatever index the lookup goes through.
    /// For reads only.
    [[nodiscard]] Where inStoredOrder() const;

    [[nodiscard]] bool isAll() const { return m_sql.isEmpty(); }
    /// " WHERE …" (and " ORDER BY …") to append to a statement; empty for all() unordered.
    [[nodiscard]] QString clause() const;
    [[nodiscard]] const SqlRow& arguments() const { return m_arguments; }

private:
    QString m_sql;
    SqlRow m_arguments;
    bool m_inStoredOrder = false;
};

}  // namespace vantrel
