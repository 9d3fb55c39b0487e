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

QString Where::clause() const {
    if (m_sql.isEmpty()) return {};
    return QStringLiteral(" WHERE ") + m_sql;
}

}  // namespace vantrel
