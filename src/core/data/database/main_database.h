#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "core/async/stream.h"
#include "core/data/database/catalogue_schema.h"
#include "core/data/database/native_database.h"
#include "core/data/database/state_error.h"
#include "core/data/database/table_info.h"
#include "core/data/database/table_rows.h"
#include "core/data/database/table_update_notifier.h"
#include "core/data/database/watched_query.h"
#include "core/data/database/where.h"
#include "core/data/entities/commands/base_command.h"
#include "core/data/entities/tables/categories.h"
#include "core/data/entities/tables/commands_copy.h"
#include "core/data/entities/tables/commands_delete.h"
#include "core/data/entities/tables/commands_execute_table.h"
#include "core/data/entities/tables/commands_make_dir.h"
#include "core/data/entities/tables/commands_move.h"
#include "core/data/entities/tables/programs.h"
#include "core/data/entities/tables/script_files.h"

namespace vantrel {

/// The catalogue database: the eight tables over one NativeDatabase connection, typed reads
/// and full-row writes, transactions, and watched queries that run again after every
/// committed write to a table they read. The schema is created when the file is first
/// opened. Every value reaches SQLite as a bound parameter.
class MainDatabase {
public:
    static constexpr int kSchemaVersion = CatalogueSchema::kVersion;

    explicit MainDatabase(std::shared_ptr<NativeDatabase> native);
    ~MainDatabase();
    MainDatabase(const MainDatabase&) = delete;
    MainDatabase& operator=(const MainDatabase&) = delete;

    [[nodiscard]] NativeDatabase& native() const { return *m_native; }

    /// The declarations of the eight tables, in creation order.
    [[nodiscard]] static const std::vector<const TableInfo*>& tables() {
        return CatalogueSchema::tables();
    }
    [[nodiscard]] const Categories& categories() const;
    [[nodiscard]] const Programs& programs() const;
    [[nodiscard]] const ScriptFiles& scriptFiles() const;
    [[nodiscard]] const CommandsExecuteTable& commandsExecuteTable() const;
    [[nodiscard]] const CommandsCopy& commandsCopy() const;
    [[nodiscard]] const CommandsDelete& commandsDelete() const;
    [[nodiscard]] const CommandsMove& commandsMove() const;
    [[nodiscard]] const CommandsMakeDir& commandsMakeDir() const;

    /// The rows that match, in SQLite's table order.
    template <typename Table>
    [[nodiscard]] QList<typename Table::Record> select(const Table&,
                                                       const Where& where = Where::all()) {
        return selectRows<Table>(*m_native, where);
    }

    /// The stored commands of one program, from the five command tables, in index order.
    [[nodiscard]] QList<BaseCommand> selectCommandsOfProgram(const QString& programId);
    /// The stored commands of each of the programs by program id (a program without any is
    /// left out); each program's list in index order. One read of each table for the whole
    /// list.
    [[nodiscard]] QHash<QString, QList<BaseCommand>> selectCommandsOfPrograms(
        const QStringList& programIds);
    /// How many stored commands each program has, by program id (a program without any is
    /// left out): one grouped count of each command table, which reads no command itself.
    [[nodiscard]] QHash<QString, qsizetype> countCommandsByProgram();

    /// Starts counting what countCommandsByProgram() returns on a worker thread, through a
    /// connection of its own, while this thread goes on (at start-up: building the window).
    /// When this connection has not opened the file yet, the worker opens it first, with the
    /// opening steps (the file check, the schema); this connection then opens after it without
    /// checking the file again. The next countCommandsByProgram() waits for the counting and
    /// returns it, unless it failed or something has been written through this connection
    /// since it started; then it counts again, and an error of the file is reported there as
    /// for any statement. Every write waits until the counting has ended.
    void prefetchCommandCounts();

    /// The one matching row, or none; more than one is a StateError.
    template <typename Table>
    [[nodiscard]] std::optional<typename Table::Record> selectSingleOrNull(const Table& table,
                                                                           const Where& where) {
        auto rows = select(table, where);
        if (rows.size() > 1) {
            throw StateError(QStringLiteral("%1 rows of %2 match where at most one is expected")
                                 .arg(rows.size())
                                 .arg(Table::info().name()));
        }
        if (rows.isEmpty()) return std::nullopt;
        return rows.first();
    }

    /// The rows that match, when first listened to and again after every committed write
    /// that changes the table. Runs are posted to the event loop; several writes before a
    /// run give one run. A failing run delivers its error on the stream.
    template <typename Table>
    [[nodiscard]] Stream<QList<typename Table::Record>> watch(const Table&,
                                                              Where where = Where::all()) {
        return watchedQuery<QList<typename Table::Record>>(
            m_native, m_notifier, {Table::info().name()},
            [where = std::move(where)](NativeDatabase& native) {
                return selectRows<Table>(native, where);
            });
    }

    /// Inserts the full row.
    template <typename Table>
    void insert(const Table&, const typename Table::Record& record) {
        runWrite(Table::info(), Table::info().insertSql(), Table::toRow(record));
    }

    /// Inserts the full row, or updates every column of the row with the same primary key.
    template <typename Table>
    void insertOrUpdate(const Table&, const typename Table::Record& record) {
        runWrite(Table::info(), Table::info().insertOrUpdateSql(), Table::toRow(record));
    }

    /// Inserts the full row and returns it as stored (with its generated id, if any).
    template <typename Table>
    typename Table::Record insertReturning(const Table&, const typename Table::Record& record) {
        settlePrefetch();
        const TableInfo& info = Table::info();
        SqlRow row = Table::toRow(record);
        info.validate(row);
        auto statement = m_native->prepare(info.insertReturningSql());
        statement.bindAll(row);
        if (!statement.step()) {
            throw StateError(
                QStringLiteral("No row came back from inserting into %1").arg(info.name()));
        }
        auto stored = Table::fromRow(statement);
        statement.run();
        written(info, false);
        return stored;
    }

    /// Sets every column of the matching rows to the record's values; returns the number
    /// of rows changed.
    template <typename Table>
    int update(const Table&, const typename Table::Record& record, const Where& where) {
        const TableInfo& info = Table::info();
        SqlRow row = Table::toRow(record);
        const int firstWhereParameter = int(row.size()) + 1;
        return runWrite(info, info.updateSql() + where.clause(), row, &where, firstWhereParameter);
    }

    /// Deletes the matching rows; returns the number deleted.
    template <typename Table>
    int deleteWhere(const Table&, const Where& where) {
        return runDelete(Table::info(), where);
    }

    /// Plain inserts of every record, in list order, with one prepared statement. Use it
    /// inside transaction() to make the whole list one batch.
    template <typename Table>
    void insertAll(const Table&, const QList<typename Table::Record>& records) {
        if (records.isEmpty()) return;
        settlePrefetch();
        const TableInfo& info = Table::info();
        auto statement = m_native->prepare(info.insertSql());
        for (const auto& record : records) {
            const SqlRow row = Table::toRow(record);
            info.validate(row);
            statement.bindAll(row);
            statement.run();
            statement.reset();
        }
        written(info, false);
    }

    /// Runs body inside one transaction: everything it writes is committed together, or
    /// rolled back when it throws (the exception is passed on). Watched queries hear of the
    /// writes after the commit, and not at all after a rollback. Inside another transaction it
    /// is a part of that one that is undone alone when body throws.
    void transaction(const std::function<void()>& body);
    /// The same in three steps, for work that awaits between its writes: every statement of
    /// this connection from begin to commit or rollback belongs to the transaction. The
    /// outermost begin takes the write lock at once (waiting for a busy file as any statement).
    void beginTransaction();
    void commitTransaction();
    /// Undoes what was written since the matching begin; never throws.
    void rollbackTransaction() noexcept;

private:
    using CommandCounts = QHash<QString, qsizetype>;
    struct Prefetch {
        std::future<std::optional<CommandCounts>> result;
        qint64 changesAtStart = 0;
    };
    /// The counting ahead, on its own connection to filePath; openFile: whether it opens the
    /// file first with the opening steps. Tells through opened whether it opened and checked
    /// the file, as soon as it knows. None when anything failed.
    static std::optional<CommandCounts> readAhead(
        const QString& filePath, int busyTimeoutMs, bool openFile,
        const std::shared_ptr<std::promise<bool>>& opened);
    /// Waits until a running prefetch has ended; no write may run alongside its reading.
    void settlePrefetch();

    /// What the connection's opening needs to know of a worker that opens the file first.
    struct OpeningGate {
        /// Whether the worker opened and checked the file; set once its opening has ended.
        std::optional<std::shared_future<bool>> checkedByWorker;
    };
    /// Validates and writes one row; returns the number of rows changed.
    int runWrite(const TableInfo& table, const QString& sql, const SqlRow& row,
                 const Where* where = nullptr, int firstWhereParameter = 0);
    int runDelete(const TableInfo& table, const Where& where);
    /// Records that a write changed `table`; watchers hear of it now, or at the commit.
    void written(const TableInfo& table, bool isDelete);

    std::shared_ptr<NativeDatabase> m_native;
    std::shared_ptr<TableUpdateNotifier> m_notifier;
    std::optional<QSet<QString>> m_changedInTransaction;
    int m_transactionDepth = 0;
    std::optional<Prefetch> m_prefetch;
    std::shared_ptr<OpeningGate> m_openingGate = std::make_shared<OpeningGate>();
};

}  // namespace vantrel
