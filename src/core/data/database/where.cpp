#include "core/data/database/where.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "core/data/database/table_info.h"

namespace vantrel {

Where Where::equals(const QString& column, SqlValue value) {
    Where where;
    where.m_sql = TableInfo::quoted(column) + QStringLiteral(" = ?");
    where.m_arguments.push_back(std::move(value));
    return where;
}

Where Where::isIn(const QString& column, const QStringList& values) {
    Where where;
    where.m_sql =
        TableInfo::quoted(column) + QStringLiteral(" IN (SELECT \"value\" FROM json_each(?))");
    where.m_arguments.emplace_back(QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact)));
    return where;
}

Where Where::inStoredOrder() const {
    Where where = *this;
    where.m_inStoredOrder = true;
    return where;
}

QString Where::clause() const {
    // A whole-table read walks the table in this order anyway, so asking for it costs
    // nothing there; a lookup by id goes through the id index and would follow the ids.
    QString order = m_inStoredOrder ? QStringLiteral(" ORDER BY rowid") : QString();
    if (m_sql.isEmpty()) return order;
    return QStringLiteral(" WHERE ") + m_sql + order;
}

}  // namespace vantrel
