#pragma once

#include <QString>

namespace vantrel {

/// The declaration of one column of a catalogue table.
struct ColumnInfo {
    enum class Type { text, integer };

    QString name;       ///< SQL name, written in double quotes
    QString fieldName;  ///< the record field it holds
    Type type = Type::text;
    bool nullable = false;
    QString constraint;  ///< e.g. a REFERENCES or CHECK clause; empty for none
    /// Whether the value is written as it is (no type converter) and so is checked against
    /// the column before a write.
    bool validated = true;
    /// The catalogue schema version that added the column to its table; an older catalogue
    /// gains it when it is upgraded.
    int sinceVersion = 1;
};

}  // namespace vantrel
