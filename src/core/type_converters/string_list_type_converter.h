#pragma once

#include <QString>
#include <QStringList>

namespace vantrel {

/// Stores a list of texts as a JSON array of strings without spaces, e.g. ["a","b"].
class StringListTypeConverter {
public:
    [[nodiscard]] static QString toSql(const QStringList& list);
    /// Decodes the array; anything that is not an array of strings throws InvalidDataError.
    [[nodiscard]] static QStringList fromSql(const QString& stored);
};

}  // namespace vantrel
