#pragma once

#include <QString>

namespace vantrel {

/// Converts the `id` column: an empty id is replaced by a new version-4 UUID on the way in.
class IdToUuidConverter {
public:
    /// The id unchanged, or a new lower-case 36-character UUID when it is empty.
    [[nodiscard]] static QString toSql(const QString& id);
    [[nodiscard]] static QString fromSql(const QString& stored) { return stored; }
};

}  // namespace vantrel
