#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/data/database/sql_value.h"

struct sqlite3_stmt;

namespace vantrel {

class NativeDatabase;

/// A prepared statement borrowed from a NativeDatabase. Parameters are bound by position
/// (from 1), result columns are read by position (from 0). On destruction the statement is
/// reset and handed back to the connection's cache.
class Statement {
public:
    Statement(const NativeDatabase& database, sqlite3_stmt* handle, bool* inUse);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    void bind(int position, const SqlValue& value);
    /// Binds the values to consecutive positions starting at firstPosition.
    void bindAll(const SqlRow& values, int firstPosition = 1);

    /// Runs to the next result row: true when a row is ready, false when done.
    bool step();
    /// Runs to the end, ignoring result rows.
    void run();
    /// Makes the statement ready to run again (bindings stay until replaced).
    void reset();

    /// The column's INTEGER; a NULL or a value of another type fails the read.
    [[nodiscard]] qint64 integer(int column) const;
    [[nodiscard]] std::optional<qint64> optionalInteger(int column) const;
    /// The column's TEXT; a NULL fails the read. A value equal to the one this statement last
    /// read from the same column shares that one's memory (a program id repeated on each of
    /// its commands is kept once).
    [[nodiscard]] QString text(int column) const;
    [[nodiscard]] std::optional<QString> optionalText(int column) const;

private:
    [[nodiscard]] bool isNull(int column) const;
    [[noreturn]] void failRead(int column, const QString& problem) const;

    const NativeDatabase* m_database;
    sqlite3_stmt* m_handle;
    bool* m_inUse;  ///< the cache's flag, or nullptr for a statement the cache does not hold
    mutable QList<QString> m_lastText;  ///< by column: the text last read there
};

}  // namespace vantrel
