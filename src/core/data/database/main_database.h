#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "core/async/stream.h"
#include "core/data/database/native_database.h"
#include "core/data/database/state_error.h"
#include "core/data/database/table_info.h"
#include "core/data/database/table_update_notifier.h"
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
#include "core/data/file_system/path_kind.h"
#include "core/data/models/interactable_command.h"

namespace vantrel {

/// The catalogue database: the eight tables over one NativeDatabase connection, typed reads
/// and full-row writes, transactions, and watched queries that run again after every
/// committed write to a table they read. The schema is created when the file is first
/// opened. Every value reaches SQLite as a bound parameter.
class MainDatabase {
public:
    /// 2: execute commands gained a time limit and further success codes.
    static constexpr int kSchemaVersion = 2;

    explicit MainDatabase(std::shared_ptr<NativeDatabase> native);
    ~MainDatabase();
    MainDatabase(const MainDatabase&) = delete;
    MainDatabase& operator=(const MainDatabase&) = delete;

    [[nodiscard]] NativeDatabase& native() const { return *m_native; }

    /// The declarations of the eight tables, in creation order.
    [[nodiscard]] static const std::vector<const TableInfo*>& tables();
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
    /// Every stored command of the five command tables as a feed node, by program id; each
    /// program's list in index order.
    [[nodiscard]] QHash<QString, QList<InteractableCommandPtr>> selectAllCommandNodesByProgram();

    /// Starts reading what selectAllCommandNodesByProgram() returns on a worker thread,
    /// through a connection of its own, while this thread goes on (at start-up: building the
    /// window). When this connection has not opened the file yet, the worker opens it first,
    /// with the opening steps (the file check, the schema); this connection then opens after
    /// it without checking the file again. The next selectAllCommandNodesByProgram() waits for
    /// the reading and returns it, unless it failed or something has been written through this
    /// connection since it started; then it reads again, and an error of the file or of its
    /// rows is reported there as for any statement. Every write waits until the reading has
    /// ended.
    void prefetchAllCommandsByProgram();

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
        return watchQuery<QList<typename Table::Record>>(
            {Table::info().name()}, [where = std::move(where)](NativeDatabase& native) {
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
        return runWrite(info, info.updateSql() + where.clause(), std::move(row), &where,
                        firstWhereParameter);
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
    using CommandNodesByProgram = QHash<QString, QList<InteractableCommandPtr>>;
    struct Prefetch {
        std::future<std::optional<CommandNodesByProgram>> result;
        qint64 changesAtStart = 0;
    };
    static CommandNodesByProgram selectAllCommandNodesByProgram(NativeDatabase& native);
    /// The reading ahead, on its own connection to filePath; openFile: whether it opens the
    /// file first with the opening steps. Tells through opened whether it opened and checked
    /// the file, as soon as it knows. None when anything failed.
    static std::optional<CommandNodesByProgram> readAhead(
        const QString& filePath, int busyTimeoutMs, bool openFile,
        const std::shared_ptr<std::promise<bool>>& opened);
    /// The rows of the five command tables that match one where, read as one reading (each
    /// path looked up on disk once), in table order.
    struct CommandRows {
        QList<CommandExecute> executes;
        QList<CommandCopy> copies;
        QList<CommandDelete> deletes;
        QList<CommandMove> moves;
        QList<CommandMakeDir> makeDirs;

        [[nodiscard]] qsizetype size() const {
            return executes.size() + copies.size() + deletes.size() + moves.size() +
                   makeDirs.size();
        }
        /// Calls visit on every row, in table order.
        template <typename Visit>
        void forEach(Visit visit) const {
            for (const auto& row : executes) visit(row);
            for (const auto& row : copies) visit(row);
            for (const auto& row : deletes) visit(row);
            for (const auto& row : moves) visit(row);
            for (const auto& row : makeDirs) visit(row);
        }
        /// Hands every row to take as a command, in table order, emptying the lists.
        template <typename Take>
        void takeEach(Take take) {
            const auto from = [&](auto& rows) {
                for (auto& row : rows) take(BaseCommand(std::move(row)));
                rows = {};
            };
            from(executes);
            from(copies);
            from(deletes);
            from(moves);
            from(makeDirs);
        }
    };
    static CommandRows selectCommandRows(NativeDatabase& native, const Where& where) {
        const PathKindScope oneReading;
        return {selectRows<CommandsExecuteTable>(native, where),
                selectRows<CommandsCopy>(native, where), selectRows<CommandsDelete>(native, where),
                selectRows<CommandsMove>(native, where),
                selectRows<CommandsMakeDir>(native, where)};
    }
    static void sortByIndex(QList<BaseCommand>& commands);
    /// Waits until a running prefetch has ended; no write may run alongside its reading.
    void settlePrefetch();

    template <typename Table>
    static QList<typename Table::Record> selectRows(NativeDatabase& native, const Where& where) {
        auto statement = native.prepare(Table::info().selectSql() + where.clause());
        statement.bindAll(where.arguments());
        QList<typename Table::Record> rows;
        while (statement.step()) rows.push_back(Table::fromRow(statement));
        return rows;
    }

    template <typename T>
    Stream<T> watchQuery(QSet<QString> tables, std::function<T(NativeDatabase&)> query);

    /// checkFile: whether to check the file's pages first (skipped only when another
    /// connection of this process has just checked it).
    static void runOpeningSteps(NativeDatabase& native, bool checkFile);
    /// The names of the file's own tables, indexes, views and triggers, in creation order.
    static QStringList schemaObjectNames(NativeDatabase& native);
    /// Throws a DatabaseError unless each of the eight tables is there with the columns of
    /// schema version `version`.
    static void checkTableShapes(NativeDatabase& native, int version);
    /// Brings a checked catalogue of an older schema `version` to kSchemaVersion: adds the
    /// newer columns and sets the version in one transaction, and returns true. A file that can
    /// only be read is used as it is, its newer columns read as NULL, and false is returned.
    static bool upgrade(NativeDatabase& native, int version);
    /// Adds the columns newer than `version` and sets kSchemaVersion, in one transaction.
    static void addNewerColumns(NativeDatabase& native, int version);
    /// What the connection's opening needs to know of a worker that opens the file first.
    struct OpeningGate {
        /// Whether the worker opened and checked the file; set once its opening has ended.
        std::optional<std::shared_future<bool>> checkedByWorker;
    };
    /// Validates and writes one row; returns the number of rows changed.
    int runWrite(const TableInfo& table, const QString& sql, SqlRow row,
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

template <typename T>
Stream<T> MainDatabase::watchQuery(QSet<QString> tables, std::function<T(NativeDatabase&)> query) {
    std::weak_ptr<NativeDatabase> weakNative = m_native;
    std::weak_ptr<TableUpdateNotifier> weakNotifier = m_notifier;
    return Stream<T>([=](typename Stream<T>::Sink sink) -> std::function<void()> {
        struct State {
            bool scheduled = false;
            bool cancelled = false;
        };
        auto state = std::make_shared<State>();
        auto run = [state, sink, weakNative, query] {
            state->scheduled = false;
            if (state->cancelled || !sink->isOpen()) return;
            auto native = weakNative.lock();
            if (!native) {
                sink->addError(std::make_exception_ptr(
                    StateError(QStringLiteral("The catalogue database has been closed"))));
                return;
            }
            std::optional<T> result;
            try {
                result.emplace(query(*native));
            } catch (...) {
                sink->addError(std::current_exception());
                return;
            }
            sink->add(*result);
        };
        auto schedule = [state, run] {
            if (state->scheduled || state->cancelled) return;
            state->scheduled = true;
            QTimer::singleShot(0, run);
        };
        schedule();
        TableUpdateNotifier::ListenerId id = 0;
        if (auto notifier = weakNotifier.lock()) id = notifier->addListener(tables, schedule);
        return [state, weakNotifier, id] {
            state->cancelled = true;
            if (auto notifier = weakNotifier.lock()) notifier->removeListener(id);
        };
    });
}

}  // namespace vantrel
