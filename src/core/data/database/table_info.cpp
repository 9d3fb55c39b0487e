/*
 * Builds the SQL text for one table from its column list. The constructor composes the create,
 * select, insert, insert-or-update, insert-returning, update and delete statements once, quoting
 * every name. columnsOfVersion and addColumnSql work from each column's sinceVersion. validate
 * checks a row's length, nulls and value types against the columns.
 */
#include "core/data/database/table_info.h"

#include <QStringList>
#include <stdexcept>

#include "core/data/database/invalid_data_error.h"

namespace vantrel {

namespace {

QString typeName(ColumnInfo::Type type) {
    return type == ColumnInfo::Type::text ? QStringLiteral("TEXT") : QStringLiteral("INTEGER");
}

}  // namespace

QString TableInfo::quoted(const QString& name) {
    QString inner = name;
    // Inner quotes are doubled, so a"b becomes "a""b".
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString TableInfo::definition(const ColumnInfo& column) {
    QString text = quoted(column.name) + QLatin1Char(' ') + typeName(column.type) +
                   (column.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
    if (!column.constraint.isEmpty()) text += QLatin1Char(' ') + column.constraint;
    return text;
}

QString TableInfo::addColumnSql(const ColumnInfo& column) const {
    return QStringLiteral("ALTER TABLE ") + quoted(m_name) + QStringLiteral(" ADD COLUMN ") +
           definition(column);
}

std::vector<ColumnInfo> TableInfo::columnsOfVersion(int version) const {
    std::vector<ColumnInfo> columns;
    for (const ColumnInfo& column : m_columns) {
        // A column with sinceVersion 3 is included for versions 3 and above, and left out for
        // version 2.
        if (column.sinceVersion <= version) columns.push_back(column);
    }
    return columns;
}

TableInfo::TableInfo(QString name, std::vector<ColumnInfo> columns, bool hasPrimaryKey)
    : m_name(std::move(name)), m_columns(std::move(columns)), m_hasPrimaryKey(hasPrimaryKey) {
    const QString table = quoted(m_name);
    QStringList definitions;
    QStringList names;
    QStringList placeholders;
    QStringList assignments;
    QStringList fromExcluded;
    for (const auto& column : m_columns) {
        const QString quotedName = quoted(column.name);
        definitions << definition(column);
        names << quotedName;
        placeholders << QStringLiteral("?");
        assignments << quotedName + QStringLiteral(" = ?");
        fromExcluded << quotedName + QStringLiteral(" = excluded.") + quotedName;
    }
    // The key is always the column named "id"; no other column can be chosen.
    if (m_hasPrimaryKey) definitions << QStringLiteral("PRIMARY KEY (\"id\")");

    const QString columnList = names.join(QStringLiteral(", "));
    // IF NOT EXISTS makes running this on a file that already has the table do nothing.
    m_create = QStringLiteral("CREATE TABLE IF NOT EXISTS ") + table + QStringLiteral(" (") +
               definitions.join(QStringLiteral(", ")) + QLatin1Char(')');
    // The select, update and delete texts end without a WHERE clause.
    m_select = QStringLiteral("SELECT ") + columnList + QStringLiteral(" FROM ") + table;
    m_insert = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columnList +
               QStringLiteral(") VALUES (") + placeholders.join(QStringLiteral(", ")) +
               QLatin1Char(')');
    if (m_hasPrimaryKey) {
        // excluded names the row that failed to insert, so every column, including "id", is
        // overwritten with the new values.
        m_insertOrUpdate = m_insert + QStringLiteral(" ON CONFLICT (\"id\") DO UPDATE SET ") +
                           fromExcluded.join(QStringLiteral(", "));
    }
    // RETURNING gives back the row as SQLite stored it, in the same column order as the select.
    m_insertReturning = m_insert + QStringLiteral(" RETURNING ") + columnList;
    m_update = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
               assignments.join(QStringLiteral(", "));
    m_delete = QStringLiteral("DELETE FROM ") + table;
}

const QString& TableInfo::insertOrUpdateSql() const {
    // Only tables built with a primary key have this text; asking for it on any other table
    // throws.
    if (!m_hasPrimaryKey) {
        throw std::logic_error("table " + m_name.toStdString() +
                               " has no primary key to update on conflict");
    }
    return m_insertOrUpdate;
}

void TableInfo::validate(const SqlRow& row) const {
    // For example, 4 values for a 5-column table gives "must have 5 values, not 4".
    if (row.size() != m_columns.size()) {
        throw InvalidDataError(m_name, QStringLiteral("A row of %1 must have %2 values, not %3")
                                           .arg(m_name)
                                           .arg(m_columns.size())
                                           .arg(row.size()));
    }
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const auto& column = m_columns[i];
        // A column marked not validated is skipped entirely, including its null check.
        if (!column.validated) continue;
        const auto& value = row[i];
        if (std::holds_alternative<std::monostate>(value)) {
            if (column.nullable) continue;
            throw InvalidDataError(column.fieldName,
                                   QStringLiteral("%1 must not be null").arg(column.fieldName));
        }
        const bool isText = std::holds_alternative<QString>(value);
        // Only TEXT versus INTEGER is checked. An integer in a text column fails, as does text in
        // an integer column.
        if (isText != (column.type == ColumnInfo::Type::text)) {
            throw InvalidDataError(column.fieldName,
                                   QStringLiteral("%1 must be of type %2")
                                       .arg(column.fieldName, typeName(column.type)));
        }
    }
}

}  // namespace vantrel
