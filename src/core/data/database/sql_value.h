#pragma once

#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace vantrel {

/// One value as SQLite stores it: NULL (monostate), an INTEGER or a TEXT.
using SqlValue = std::variant<std::monostate, qint64, QString>;
/// The values of one row, in the table's column order.
using SqlRow = std::vector<SqlValue>;

[[nodiscard]] inline SqlValue sqlText(std::optional<QString> text) {
    if (!text) return std::monostate{};
    return std::move(*text);
}
[[nodiscard]] inline SqlValue sqlInteger(std::optional<qint64> value) {
    if (!value) return std::monostate{};
    return *value;
}
/// Flags are stored as 1 (true) and 0 (false).
[[nodiscard]] inline SqlValue sqlFlag(bool flag) {
    return qint64{flag ? 1 : 0};
}

}  // namespace vantrel
