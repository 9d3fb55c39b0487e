#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

#include "core/data/database/statement.h"

struct sqlite3;

namespace vantrel {

/// The one connection to the catalogue's SQLite file. The file is opened by the first
/// statement, not when the object is made; prepared statements are cached per SQL text.
/// Not thread-safe: everything runs on the GUI thread, one statement at a time.
class NativeDatabase {
public:
    /// Run once each time the file has been opened, before any other statement; an error
    /// thrown here closes the file again and fails the statement that caused the opening.
    using OpeningSteps = std::function<void(NativeDatabase&)>;

    explicit NativeDatabase(QString filePath);
    ~NativeDatabase();
    NativeDatabase(const NativeDatabase&) = delete;
    NativeDatabase& operator=(const NativeDatabase&) = delete;

    /// Where the catalogue lies below the working folder, with "/" separators.
    static constexpr char kRelativeFilePath[] = "data/vantrel_db.sqlite";
    /// <current directory>/data/vantrel_db.sqlite, with native separators.
    [[nodiscard]] static QString defaultFilePath();

    /// How long a statement waits for a catalogue that another connection (or process) has
    /// locked before it fails with SQLITE_BUSY. The command line waits this long.
    static constexpr int kDefaultBusyTimeoutMs = 5000;
    /// What the window's connection waits: its statements run on the interface thread, so a
    /// busy catalogue fails them soon and the feed tries again later instead.
    static constexpr int kInterfaceBusyTimeoutMs = 250;

    [[nodiscard]] const QString& filePath() const { return m_filePath; }
    [[nodiscard]] bool isOpen() const { return m_handle != nullptr; }
    /// Takes effect at once, and on every later opening.
    void setBusyTimeout(int milliseconds);
    [[nodiscard]] int busyTimeout() const { return m_busyTimeoutMs; }
    /// Whether the open file can only be read (its file or folder cannot be written). Such a
    /// catalogue is listed and installed from; a write to it fails.
    [[nodiscard]] bool isReadOnly() const;
    void setOpeningSteps(OpeningSteps steps) { m_openingSteps = std::move(steps); }

    /// The prepared statement for sql, ready to bind; opens the file first when needed.
    [[nodiscard]] Statement prepare(const QString& sql);
    /// Runs a statement that takes no parameters; result rows are ignored.
    void execute(const QString& sql);
    /// Rows changed by the last INSERT, UPDATE or DELETE.
    [[nodiscard]] int changes() const;
    /// Rows written through this connection since it was opened; grows with every write.
    [[nodiscard]] qint64 totalChanges() const;
    /// Whether a transaction is open on the connection.
    [[nodiscard]] bool inTransaction() const;

    /// Called after each statement of any connection has run to its end, with its SQL text.
    /// For tests that end the process between two statements; none is set otherwise.
    using StatementDoneHook = void (*)(const char* sql);
    static void setStatementDoneHook(StatementDoneHook hook);
    [[nodiscard]] static StatementDoneHook statementDoneHook();

    /// Throws the DatabaseError for SQLite result code rc met while running sql.
    [[noreturn]] void throwError(int rc, const QString& sql) const;

private:
    struct CachedStatement {
        sqlite3_stmt* handle = nullptr;
        bool inUse = false;
    };

    sqlite3* connection();
    void open();
    void close();
    [[nodiscard]] QString describe(int rc, const QString& detail) const;

    QString m_filePath;
    sqlite3* m_handle = nullptr;
    int m_busyTimeoutMs = kDefaultBusyTimeoutMs;
    OpeningSteps m_openingSteps;
    /// Held by pointer so that a flag's address stays valid while the table grows.
    QHash<QString, std::shared_ptr<CachedStatement>> m_cache;
};

}  // namespace vantrel
