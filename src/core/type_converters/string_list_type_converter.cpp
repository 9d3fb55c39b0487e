/*
 * Stores a string list as compact JSON text and reads it back strictly: the whole value must be an
 * array whose elements are all strings.
 */
#include "core/type_converters/string_list_type_converter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include "core/data/database/invalid_data_error.h"

namespace vantrel {

QString StringListTypeConverter::toSql(const QStringList& list) {
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
}

QStringList StringListTypeConverter::fromSql(const QString& stored) {
    // The error message quotes at most the first 200 characters of the stored value, so a huge
    // column does not flood the message.
    const auto fail = [&stored](const QString& problem) {
        return InvalidDataError(
            QStringLiteral("arguments"),
            QStringLiteral("The stored arguments %1 are %2").arg(stored.left(200), problem));
    };
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8(), &error);
    // Text that does not parse, an empty string, or a JSON object such as {} all fail with the
    // same message.
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        throw fail(QStringLiteral("not a JSON array"));
    }
    const QJsonArray array = document.array();
    QStringList list;
    list.reserve(array.size());
    for (const auto& element : array) {
        // A single non-string element, such as 3 in ["a",3], rejects the whole list rather than
        // being skipped.
        if (!element.isString()) throw fail(QStringLiteral("not all texts"));
        list << element.toString();
    }
    return list;
}

}  // namespace vantrel
