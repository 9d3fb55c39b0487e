/*
 * Binds parameters, steps through results and reads columns of one sqlite3_stmt lent by a
 * NativeDatabase. The destructor either returns a cached statement (reset, bindings cleared, flag
 * lowered) or finalizes an uncached one. A move hands the handle over, so only one destructor acts
 * on it. Errors are raised through the owning connection's throwError. Column reads check SQLite's
 * storage type and throw InvalidDataError on a mismatch.
 */
#include "core/data/database/statement.h"

#include <sqlite3.h>

#include "core/data/database/invalid_data_error.h"
#include "core/data/database/native_database.h"

namespace vantrel {

Statement::Statement(const NativeDatabase& database, sqlite3_stmt* handle, bool* inUse)
    : m_database(&database), m_handle(handle), m_inUse(inUse) {}

// The moved-from object is left with a null handle, so its destructor returns at once.
Statement::Statement(Statement&& other) noexcept
    : m_database(other.m_database),
      m_handle(std::exchange(other.m_handle, nullptr)),
      m_inUse(std::exchange(other.m_inUse, nullptr)),
      m_lastText(std::move(other.m_lastText)) {}

Statement::~Statement() {
    if (!m_handle) return;
    if (m_inUse) {
        sqlite3_reset(m_handle);
        // Bindings are cleared so the next borrower of the cached statement starts with none left
        // over.
        sqlite3_clear_bindings(m_handle);
        *m_inUse = false;
    } else {
        sqlite3_finalize(m_handle);
    }
}

void Statement::bind(int position, const SqlValue& value) {
    int rc = SQLITE_OK;
    if (const auto* text = std::get_if<QString>(&value)) {
        const QByteArray utf8 = text->toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is destroyed when this block
        // ends.
        rc = sqlite3_bind_text(m_handle, position, utf8.constData(), int(utf8.size()),
                               SQLITE_TRANSIENT);
    } else if (const auto* integer = std::get_if<qint64>(&value)) {
        rc = sqlite3_bind_int64(m_handle, position, *integer);
    } else {
        rc = sqlite3_bind_null(m_handle, position);
    }
    if (rc != SQLITE_OK) m_database->throwError(rc, QString::fromUtf8(sqlite3_sql(m_handle)));
}

void Statement::bindAll(const SqlRow& values, int firstPosition) {
    for (const auto& value : values) bind(firstPosition++, value);
}

bool Statement::step() {
    const int rc = sqlite3_step(m_handle);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
        // The hook runs once per execution, at SQLITE_DONE, not once per row.
        if (const auto hook = NativeDatabase::statementDoneHook()) hook(sqlite3_sql(m_handle));
        return false;
    }
    const QString sql = QString::fromUtf8(sqlite3_sql(m_handle));
    // The failed statement is reset so it can run again; the SQL text is read first for the
    // message.
    sqlite3_reset(m_handle);
    m_database->throwError(rc, sql);
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    sqlite3_reset(m_handle);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_handle, column) == SQLITE_NULL;
}

void Statement::failRead(int column, const QString& problem) const {
    const QString name = QString::fromUtf8(sqlite3_column_name(m_handle, column));
    throw InvalidDataError(name, QStringLiteral("Cannot read column %1: %2").arg(name, problem));
}

qint64 Statement::integer(int column) const {
    const int type = sqlite3_column_type(m_handle, column);
    if (type == SQLITE_NULL) failRead(column, QStringLiteral("it is NULL"));
    // No conversion is done: a TEXT value such as "5" fails the read.
    if (type != SQLITE_INTEGER) failRead(column, QStringLiteral("it is not an INTEGER"));
    return sqlite3_column_int64(m_handle, column);
}

std::optional<qint64> Statement::optionalInteger(int column) const {
    if (isNull(column)) return std::nullopt;
    return integer(column);
}

QString Statement::text(int column) const {
    if (isNull(column)) failRead(column, QStringLiteral("it is NULL"));
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_handle, column));
    // The byte count is taken after sqlite3_column_text, which is the call that produces the UTF-8
    // text being measured.
    const QUtf8StringView bytes(data, sqlite3_column_bytes(m_handle, column));
    if (column >= m_lastText.size()) m_lastText.resize(column + 1);
    QString& last = m_lastText[column];
    // The isNull test makes the first read convert: an empty value would otherwise compare equal
    // to the default null QString and be returned as null. For example, reading "p1", "p1", "p2"
    // converts twice, and the second "p1" shares the first one's data.
    if (last.isNull() || !QAnyStringView::equal(bytes, last)) last = bytes.toString();
    return last;
}

std::optional<QString> Statement::optionalText(int column) const {
    if (isNull(column)) return std::nullopt;
    return text(column);
}

}  // namespace vantrel
