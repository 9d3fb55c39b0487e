/*
 * Wraps one SQLite connection. connection() opens the file on the first prepare, setting the busy
 * timeout and extended result codes, then running any opening steps. prepare hands out prepared
 * statements cached by SQL text, or an uncached one when the cached copy is still borrowed.
 * Failures become DatabaseError with a message chosen by the primary result code. A hook shared by
 * the whole process is read by each Statement when it runs to its end.
 */
#include "core/data/database/native_database.h"

#include <sqlite3.h>
#include <QDir>
#include <QFileInfo>
#include <atomic>

#include "core/data/database/database_error.h"

namespace vantrel {

namespace {
// Atomic because statements of connections on other threads, such as the read-ahead's own
// connection, load it.
std::atomic<NativeDatabase::StatementDoneHook> g_statementDoneHook{nullptr};
}  // namespace

void NativeDatabase::setStatementDoneHook(StatementDoneHook hook) {
    g_statementDoneHook = hook;
}

NativeDatabase::StatementDoneHook NativeDatabase::statementDoneHook() {
    return g_statementDoneHook.load(std::memory_order_relaxed);
}

NativeDatabase::NativeDatabase(QString filePath) : m_filePath(std::move(filePath)) {}

NativeDatabase::~NativeDatabase() {
    // close() finalizes every cached statement before closing the handle.
    close();
}

QString NativeDatabase::defaultFilePath() {
    return QDir::toNativeSeparators(QDir::currentPath() + QLatin1Char('/') +
                                    QLatin1String(kRelativeFilePath));
}

QString NativeDatabase::describe(int rc, const QString& detail) const {
    const QString file = QStringLiteral("The catalogue database \"%1\"").arg(m_filePath);
    // Extended result codes are switched on in open(), and their low byte is the primary code. For
    // example, SQLITE_READONLY_DBMOVED & 0xff gives SQLITE_READONLY.
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return QStringLiteral("%1 is damaged or is not a database: %2").arg(file, detail);
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return QStringLiteral("%1 cannot be written: %2").arg(file, detail);
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return QStringLiteral("%1 is busy (another program is writing to it): %2")
                .arg(file, detail);
        case SQLITE_CANTOPEN:
            return QStringLiteral("%1 cannot be opened: %2").arg(file, detail);
        default:
            return QStringLiteral("%1 reports an error: %2").arg(file, detail);
    }
}

void NativeDatabase::throwError(int rc, const QString& sql) const {
    // With no open handle there is no connection message, so the generic text for rc is used.
    const QString message = m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle))
                                     : QString::fromUtf8(sqlite3_errstr(rc));
    QString detail = message;
    if (!sql.isEmpty()) detail += QStringLiteral(" (while running: %1)").arg(sql);
    throw DatabaseError(m_filePath, rc, describe(rc, detail));
}

sqlite3* NativeDatabase::connection() {
    if (!m_handle) open();
    return m_handle;
}

void NativeDatabase::open() {
    const QFileInfo file(m_filePath);
    const QString folder = file.absolutePath();
    // A missing folder is created so SQLite can create the file in it. This error is not from
    // SQLite, so it carries code 0 but is worded as a cannot-open failure.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        throw DatabaseError(
            m_filePath, 0,
            describe(SQLITE_CANTOPEN, QStringLiteral("the folder \"%1\" cannot be created")
                                          .arg(QDir::toNativeSeparators(folder))));
    }
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(m_filePath.toUtf8().constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails. The message is read from it,
        // and then it is closed; closing a null handle does nothing.
        const QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                                       : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(handle);
        throw DatabaseError(m_filePath, rc, describe(SQLITE_CANTOPEN, message));
    }
    // A file that cannot be written is opened for reading (SQLite falls back to that by
    // itself): it can be listed and installed from, and a write to it fails with its reason.
    sqlite3_busy_timeout(handle, m_busyTimeoutMs);
    // These extended codes are why describe() masks rc down to its low byte.
    sqlite3_extended_result_codes(handle, 1);
    // The handle is stored before the opening steps run. Their own prepare calls then use it
    // instead of calling open() again.
    m_handle = handle;
    if (!m_openingSteps) return;
    try {
        m_openingSteps(*this);
    } catch (...) {
        // Closing here means the next statement opens the file again and reruns the steps.
        close();
        throw;
    }
}

void NativeDatabase::setBusyTimeout(int milliseconds) {
    m_busyTimeoutMs = milliseconds;
    if (m_handle) sqlite3_busy_timeout(m_handle, m_busyTimeoutMs);
}

bool NativeDatabase::isReadOnly() const {
    return m_handle && sqlite3_db_readonly(m_handle, "main") == 1;
}

void NativeDatabase::close() {
    // Cached statements must be finalized before the connection is closed, because sqlite3_close
    // refuses to close while statements remain.
    for (const auto& cached : std::as_const(m_cache)) sqlite3_finalize(cached->handle);
    m_cache.clear();
    if (m_handle) sqlite3_close(m_handle);
    m_handle = nullptr;
}

Statement NativeDatabase::prepare(const QString& sql) {
    sqlite3* db = connection();
    const auto found = m_cache.constFind(sql);
    // A cached statement is lent out only while no other Statement holds it. Its flag stays raised
    // until that Statement's destructor lowers it.
    if (found != m_cache.constEnd() && !(*found)->inUse) {
        (*found)->inUse = true;
        return Statement(*this, (*found)->handle, &(*found)->inUse);
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* handle = nullptr;
    const int rc = sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &handle, nullptr);
    if (rc != SQLITE_OK) throwError(rc, sql);
    if (found != m_cache.constEnd()) {
        // When the same SQL is already borrowed, for example by a nested read, a fresh statement
        // is returned with no flag. Its Statement finalizes it instead of returning it to the
        // cache.
        return Statement(*this, handle, nullptr);  // the cached one is busy
    }
    // The shared_ptr keeps the flag at a fixed address that the Statement can point to.
    auto cached = std::make_shared<CachedStatement>(CachedStatement{handle, true});
    m_cache.insert(sql, cached);
    return Statement(*this, handle, &cached->inUse);
}

void NativeDatabase::execute(const QString& sql) {
    prepare(sql).run();
}

qint64 NativeDatabase::totalChanges() const {
    // Before the first opening there is no connection, so 0 is returned.
    return m_handle ? sqlite3_total_changes64(m_handle) : 0;
}

int NativeDatabase::changes() const {
    return m_handle ? sqlite3_changes(m_handle) : 0;
}

bool NativeDatabase::inTransaction() const {
    return m_handle && sqlite3_get_autocommit(m_handle) == 0;
}

}  // namespace vantrel
