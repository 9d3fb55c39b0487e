#pragma once

#include <QString>
#include <vector>

#include "core/data/database/column_info.h"
#include "core/data/database/sql_value.h"

namespace vantrel {

/// The declaration of one catalogue table: its name, its columns in order and whether `id`
/// is its primary key, with the SQL texts built from them.
class TableInfo {
public:
    TableInfo(QString name, std::vector<ColumnInfo> columns, bool hasPrimaryKey);

    [[nodiscard]] const QString& name() const { return m_name; }
    [[nodiscard]] const std::vector<ColumnInfo>& columns() const { return m_columns; }
    [[nodiscard]] bool hasPrimaryKey() const { return m_hasPrimaryKey; }

    /// "CREATE TABLE IF NOT EXISTS" with every column and the primary key clause.
    [[nodiscard]] const QString& createStatement() const { return m_create; }
    /// SELECT of every column, in column order, without a where-clause.
    [[nodiscard]] const QString& selectSql() const { return m_select; }
    /// INSERT of a full row, one parameter per column.
    [[nodiscard]] const QString& insertSql() const { return m_insert; }
    /// INSERT of a full row that updates every column when the primary key exists.
    [[nodiscard]] const QString& insertOrUpdateSql() const;
    /// INSERT of a full row that gives the stored row back.
    [[nodiscard]] const QString& insertReturningSql() const { return m_insertReturning; }
    /// UPDATE of every column, without a where-clause.
    [[nodiscard]] const QString& updateSql() const { return m_update; }
    /// DELETE without a where-clause.
    [[nodiscard]] const QString& deleteSql() const { return m_delete; }
    /// "ALTER TABLE … ADD COLUMN" with the column's definition as the CREATE statement has it.
    [[nodiscard]] QString addColumnSql(const ColumnInfo& column) const;
    /// The columns the table has in a catalogue of schema version `version`, in order.
    [[nodiscard]] std::vector<ColumnInfo> columnsOfVersion(int version) const;

    /// Checks the columns written without a converter; throws InvalidDataError naming the
    /// field of the first value that does not fit.
    void validate(const SqlRow& row) const;

    /// The name in double quotes, as SQL text.
    [[nodiscard]] static QString quoted(const QString& name);
    /// A column's definition: quoted name, type, NULL or NOT NULL, constraint.
    [[nodiscard]] static QString definition(const ColumnInfo& column);

private:
    QString m_name;
    std::vector<ColumnInfo> m_columns;
    bool m_hasPrimaryKey;
    QString m_create;
    QString m_select;
    QString m_insert;
    QString m_insertOrUpdate;
    QString m_insertReturning;
    QString m_update;
    QString m_delete;
};

}  // namespace vantrel
