#include "core/data/database/main_database.h"

#include <sqlite3.h>

#include <algorithm>

#include "core/data/database/database_error.h"

namespace vantrel {

namespace {

/// Whether a write failed because the file cannot be written here (read-only file or folder).
bool cannotBeWritten(const DatabaseError& error) {
    const int primary = error.code() & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

}  // namespace

MainDatabase::MainDatabase(std::shared_ptr<NativeDatabase> native)
    : m_native(std::move(native)), m_notifier(std::make_shared<TableUpdateNotifier>()) {
    m_native->setOpeningSteps([gate = m_openingGate](NativeDatabase& native) {
        bool checked = false;
        if (gate->checkedByWorker) {
            // The worker is opening the file (maybe making its schema): this one waits for it.
            checked = gate->checkedByWorker->get();
            gate->checkedByWorker.reset();
        }
        runOpeningSteps(native, !checked);
    });
    // What ON DELETE CASCADE removes along with a deleted row.
    m_notifier->addDeleteCascade(Categories::info().name(), {Programs::info().name()});
    m_notifier->addDeleteCascade(Programs::info().name(),
                                 {ScriptFiles::info().name(), CommandsExecuteTable::info().name(),
                                  CommandsCopy::info().name(), CommandsDelete::info().name(),
                                  CommandsMove::info().name(), CommandsMakeDir::info().name()});
}

MainDatabase::~MainDatabase() {
    settlePrefetch();
}

const std::vector<const TableInfo*>& MainDatabase::tables() {
    static const std::vector<const TableInfo*> all{
        &Categories::info(),           &Programs::info(),       &ScriptFiles::info(),
        &CommandsExecuteTable::info(), &CommandsCopy::info(),   &CommandsDelete::info(),
        &CommandsMove::info(),         &CommandsMakeDir::info()};
    return all;
}

const Categories& MainDatabase::categories() const {
    static const Categories table;
    return table;
}
const Programs& MainDatabase::programs() const {
    static const Programs table;
    return table;
}
const ScriptFiles& MainDatabase::scriptFiles() const {
    static const ScriptFiles table;
    return table;
}
const CommandsExecuteTable& MainDatabase::commandsExecuteTable() const {
    static const CommandsExecuteTable table;
    return table;
}
const CommandsCopy& MainDatabase::commandsCopy() const {
    static const CommandsCopy table;
    return table;
}
const CommandsDelete& MainDatabase::commandsDelete() const {
    static const CommandsDelete table;
    return table;
}
const CommandsMove& MainDatabase::commandsMove() const {
    static const CommandsMove table;
    return table;
}
const CommandsMakeDir& MainDatabase::commandsMakeDir() const {
    static const CommandsMakeDir table;
    return table;
}

void MainDatabase::runOpeningSteps(NativeDatabase& native, bool checkFile) {
    const QString file = QStringLiteral("The catalogue database \"%1\"").arg(native.filePath());
    qint64 version = 0;
    {
        auto statement = native.prepare(QStringLiteral("PRAGMA user_version"));
        if (statement.step()) version = statement.integer(0);
    }
    // Checked before anything is written, so that a damaged file is left exactly as it is.
    if (checkFile) {
        auto statement = native.prepare(QStringLiteral("PRAGMA quick_check"));
        QStringList problems;
        while (statement.step()) problems << statement.text(0);
        if (problems != QStringList{QStringLiteral("ok")}) {
            throw DatabaseError(native.filePath(), SQLITE_CORRUPT,
                                QStringLiteral("%1 is damaged: %2")
                                    .arg(file, problems.join(QStringLiteral("; ")).left(500)));
        }
    }
    if (version > kSchemaVersion) {
        throw DatabaseError(native.filePath(), 0,
                            QStringLiteral("%1 has schema version %2, which is newer than the "
                                           "version %3 this program knows; it was not changed")
                                .arg(file)
                                .arg(version)
                                .arg(kSchemaVersion));
    }
    if (version < 0) {
        throw DatabaseError(native.filePath(), 0,
                            QStringLiteral("%1 has schema version %2, from which there is no "
                                           "upgrade; it was not changed")
                                .arg(file)
                                .arg(version));
    }
    // Nothing is written before the file is known to be a catalogue of this program (or
    // empty): another program's database is left exactly as it was.
    const QStringList objects = schemaObjectNames(native);
    bool usedAsItIs = native.isReadOnly();
    if (version == 0) {
        if (!objects.isEmpty()) {
            throw DatabaseError(native.filePath(), 0,
                                QStringLiteral("%1 is not a Vantrel catalogue: it holds other "
                                               "tables (%2) and no catalogue version; it was not "
                                               "changed")
                                    .arg(file, objects.mid(0, 5).join(QStringLiteral(", "))));
        }
        if (native.isReadOnly()) {
            throw DatabaseError(
                native.filePath(), SQLITE_READONLY,
                QStringLiteral("%1 cannot be written and holds no catalogue yet").arg(file));
        }
        native.execute(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            // Another process may have made the catalogue while this one waited for the lock.
            qint64 now = 0;
            {
                auto statement = native.prepare(QStringLiteral("PRAGMA user_version"));
                if (statement.step()) now = statement.integer(0);
            }
            if (now == 0) {
                for (const TableInfo* table : tables()) native.execute(table->createStatement());
                native.execute(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
            }
            native.execute(QStringLiteral("COMMIT"));
        } catch (...) {
            if (native.inTransaction()) native.execute(QStringLiteral("ROLLBACK"));
            throw;
        }
    } else {
        checkTableShapes(native, static_cast<int>(version));
        if (version < kSchemaVersion && !upgrade(native, static_cast<int>(version))) {
            usedAsItIs = true;
        }
    }
    // Reading one program's commands looks them up by program in each command table;
    // without these the lookup scans the whole table. Additive: a file made before them
    // gains them on its next opening and keeps every table as it is. A file that can only be
    // read is read without them.
    // The same for a file whose folder cannot be written, which SQLite finds out only now.
    try {
        for (const TableInfo* table : tables()) {
            if (!table->name().startsWith(QStringLiteral("commands_"))) continue;
            const QString index = table->name() + QStringLiteral("_fk_program_id");
            if (objects.contains(index) || usedAsItIs) continue;
            native.execute(
                QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1\" ON \"%2\" (fk_program_id)")
                    .arg(index, table->name()));
        }
    } catch (const DatabaseError& error) {
        if (!cannotBeWritten(error)) throw;
    }
    native.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
}

QStringList MainDatabase::schemaObjectNames(NativeDatabase& native) {
    auto statement = native.prepare(
        QStringLiteral("SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' "
                       "ESCAPE '\\' ORDER BY rowid"));
    QStringList names;
    while (statement.step()) names << statement.text(0);
    return names;
}

bool MainDatabase::upgrade(NativeDatabase& native, int version) {
    if (!native.isReadOnly()) {
        try {
            addNewerColumns(native, version);
            checkTableShapes(native, kSchemaVersion);
            return true;
        } catch (const DatabaseError& error) {
            // A file that turns out not to be writable (its folder is read-only, say) is used
            // as it is, as one that cannot be written at all; any other error stands.
            if (!cannotBeWritten(error)) throw;
        }
    }
    // Used as it is: this connection sees the columns added since as empty (NULL) ones,
    // through views of its own that shadow the stored tables; the file is not written.
    for (const TableInfo* table : tables()) {
        if (table->columnsOfVersion(version).size() == table->columns().size()) continue;
        QStringList selected;
        for (const ColumnInfo& column : table->columns()) {
            const bool stored = column.sinceVersion <= version;
            selected << (stored ? TableInfo::quoted(column.name)
                                : QStringLiteral("NULL AS ") + TableInfo::quoted(column.name));
        }
        native.execute(
            QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS %1 AS SELECT %2 FROM main.%1")
                .arg(TableInfo::quoted(table->name()), selected.join(QStringLiteral(", "))));
    }
    return false;
}

void MainDatabase::addNewerColumns(NativeDatabase& native, int version) {
    native.execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // Another process may have upgraded the file while this one waited for the lock.
        qint64 now = 0;
        {
            auto statement = native.prepare(QStringLiteral("PRAGMA user_version"));
            if (statement.step()) now = statement.integer(0);
        }
        if (now == version) {
            for (const TableInfo* table : tables()) {
                for (const ColumnInfo& column : table->columns()) {
                    if (column.sinceVersion > version) native.execute(table->addColumnSql(column));
                }
            }
            native.execute(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
        } else if (now != kSchemaVersion) {
            throw DatabaseError(
                native.filePath(), 0,
                QStringLiteral("The catalogue database \"%1\" changed its schema version from %2 "
                               "to %3 while it was being opened; it was not changed")
                    .arg(native.filePath())
                    .arg(version)
                    .arg(now));
        }
        native.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        if (native.inTransaction()) native.execute(QStringLiteral("ROLLBACK"));
        throw;
    }
}

void MainDatabase::checkTableShapes(NativeDatabase& native, int version) {
    const QString file = QStringLiteral("The catalogue database \"%1\"").arg(native.filePath());
    const auto refuse = [&](const QString& why) {
        throw DatabaseError(
            native.filePath(), 0,
            QStringLiteral("%1 is not a Vantrel catalogue: %2; it was not changed").arg(file, why));
    };
    for (const TableInfo* table : tables()) {
        // Names and keys only: SQLite does not hold a column to its declared type, and a
        // later version may declare one differently.
        auto statement = native.prepare(
            QStringLiteral("SELECT name, pk FROM pragma_table_info(?) ORDER BY cid"));
        statement.bind(1, table->name());
        QStringList found;
        QStringList expected;
        for (const ColumnInfo& column : table->columnsOfVersion(version)) {
            const bool key = table->hasPrimaryKey() && column.name == QLatin1String("id");
            expected << (key ? column.name + QStringLiteral(" (key)") : column.name);
        }
        while (statement.step()) {
            found << (statement.integer(1) > 0 ? statement.text(0) + QStringLiteral(" (key)")
                                               : statement.text(0));
        }
        if (found.isEmpty()) refuse(QStringLiteral("it has no table \"%1\"").arg(table->name()));
        if (found != expected) {
            refuse(QStringLiteral("its table \"%1\" has other columns (%2)")
                       .arg(table->name(), found.join(QStringLiteral(", ")).left(300)));
        }
    }
}

int MainDatabase::runWrite(const TableInfo& table, const QString& sql, SqlRow row,
                           const Where* where, int firstWhereParameter) {
    settlePrefetch();
    table.validate(row);
    auto statement = m_native->prepare(sql);
    statement.bindAll(row);
    if (where) statement.bindAll(where->arguments(), firstWhereParameter);
    statement.run();
    const int changed = m_native->changes();
    if (changed > 0) written(table, false);
    return changed;
}

int MainDatabase::runDelete(const TableInfo& table, const Where& where) {
    settlePrefetch();
    auto statement = m_native->prepare(table.deleteSql() + where.clause());
    statement.bindAll(where.arguments());
    statement.run();
    const int changed = m_native->changes();
    if (changed > 0) written(table, true);
    return changed;
}

void MainDatabase::written(const TableInfo& table, bool isDelete) {
    const QSet<QString> changed =
        isDelete ? m_notifier->reachedByDelete(table.name()) : QSet<QString>{table.name()};
    if (m_changedInTransaction) {
        m_changedInTransaction->unite(changed);
    } else {
        m_notifier->notify(changed);
    }
}

void MainDatabase::sortByIndex(QList<BaseCommand>& commands) {
    std::stable_sort(
        commands.begin(), commands.end(),
        [](const BaseCommand& a, const BaseCommand& b) { return a.index() < b.index(); });
}

QList<BaseCommand> MainDatabase::selectCommandsOfProgram(const QString& programId) {
    CommandRows rows =
        selectCommandRows(*m_native, Where::equals(QStringLiteral("fk_program_id"), programId));
    QList<BaseCommand> commands;
    commands.reserve(rows.size());
    rows.takeEach([&](BaseCommand&& command) { commands.push_back(std::move(command)); });
    sortByIndex(commands);
    return commands;
}

MainDatabase::CommandNodesByProgram MainDatabase::selectAllCommandNodesByProgram(
    NativeDatabase& native) {
    CommandRows rows = selectCommandRows(native, Where::all());
    // Each program's nodes are made in one block of its final size.
    struct ProgramNodes {
        qsizetype count = 0;
        std::shared_ptr<CommandNodeBlock> nodes;
    };
    QHash<QString, ProgramNodes> programs;
    rows.forEach([&](const CommandFields& row) { ++programs[row.fkProgramId()].count; });
    rows.takeEach([&](BaseCommand&& command) {
        ProgramNodes& program = programs[command.fkProgramId()];
        if (!program.nodes) {
            program.nodes = std::make_shared<CommandNodeBlock>();
            program.nodes->reserve(size_t(program.count));
        }
        program.nodes->emplace_back(std::move(command));
    });
    CommandNodesByProgram byProgram;
    byProgram.reserve(programs.size());
    for (auto it = programs.cbegin(); it != programs.cend(); ++it) {
        CommandNodeBlock& nodes = *it->nodes;
        std::stable_sort(nodes.begin(), nodes.end(),
                         [](const InteractableCommand& a, const InteractableCommand& b) {
                             return a.command.index() < b.command.index();
                         });
        byProgram.insert(it.key(), nodesOf(it->nodes));
    }
    return byProgram;
}

QHash<QString, QList<InteractableCommandPtr>> MainDatabase::selectAllCommandNodesByProgram() {
    if (m_prefetch) {
        Prefetch prefetch = *std::exchange(m_prefetch, std::nullopt);
        std::optional<CommandNodesByProgram> read = prefetch.result.get();
        if (read && m_native->totalChanges() == prefetch.changesAtStart) return *std::move(read);
    }
    return selectAllCommandNodesByProgram(*m_native);
}

std::optional<MainDatabase::CommandNodesByProgram> MainDatabase::readAhead(
    const QString& filePath, int busyTimeoutMs, bool openFile,
    const std::shared_ptr<std::promise<bool>>& opened) {
    bool told = false;
    const auto tell = [&](bool checked) {
        if (told) return;
        told = true;
        opened->set_value(checked);
    };
    try {
        NativeDatabase own(filePath);
        // The window waits for this reading: it waits no longer for a busy file than its own
        // connection would.
        own.setBusyTimeout(busyTimeoutMs);
        if (openFile) {
            own.setOpeningSteps([](NativeDatabase& native) { runOpeningSteps(native, true); });
            (void)own.prepare(QStringLiteral("SELECT 1"));
        }
        tell(openFile);
        return selectAllCommandNodesByProgram(own);
    } catch (...) {
        // The window's connection opens (and checks) the file itself and reports the error.
        tell(false);
        return std::nullopt;
    }
}

void MainDatabase::prefetchAllCommandsByProgram() {
    settlePrefetch();
    const bool workerOpens = !m_native->isOpen();
    auto opened = std::make_shared<std::promise<bool>>();
    Prefetch prefetch;
    prefetch.changesAtStart = m_native->totalChanges();
    prefetch.result = std::async(std::launch::async, &MainDatabase::readAhead, m_native->filePath(),
                                 m_native->busyTimeout(), workerOpens, opened);
    if (workerOpens) m_openingGate->checkedByWorker = opened->get_future().share();
    m_prefetch = std::move(prefetch);
}

void MainDatabase::settlePrefetch() {
    if (m_prefetch && m_prefetch->result.valid()) m_prefetch->result.wait();
}

void MainDatabase::transaction(const std::function<void()>& body) {
    beginTransaction();
    try {
        body();
    } catch (...) {
        rollbackTransaction();
        throw;
    }
    commitTransaction();
}

namespace {
QString savepointName(int depth) {
    return QStringLiteral("\"nested_%1\"").arg(depth);
}
}  // namespace

void MainDatabase::beginTransaction() {
    settlePrefetch();
    if (m_transactionDepth == 0) {
        m_native->execute(QStringLiteral("BEGIN IMMEDIATE"));
        m_changedInTransaction.emplace();
    } else {
        m_native->execute(QStringLiteral("SAVEPOINT ") + savepointName(m_transactionDepth));
    }
    ++m_transactionDepth;
}

void MainDatabase::commitTransaction() {
    if (m_transactionDepth == 0) throw StateError(QStringLiteral("No transaction is running"));
    if (m_transactionDepth > 1) {
        m_native->execute(QStringLiteral("RELEASE ") + savepointName(m_transactionDepth - 1));
        --m_transactionDepth;
        return;
    }
    // A failed commit leaves the transaction open: the caller rolls it back.
    m_native->execute(QStringLiteral("COMMIT"));
    m_transactionDepth = 0;
    const QSet<QString> changed = std::move(*m_changedInTransaction);
    m_changedInTransaction.reset();
    m_notifier->notify(changed);
}

void MainDatabase::rollbackTransaction() noexcept {
    if (m_transactionDepth == 0) return;
    --m_transactionDepth;
    try {
        if (m_transactionDepth > 0) {
            // What the outer transaction heard of stays heard: watchers then only read again.
            const QString name = savepointName(m_transactionDepth);
            m_native->execute(QStringLiteral("ROLLBACK TO ") + name);
            m_native->execute(QStringLiteral("RELEASE ") + name);
            return;
        }
        m_changedInTransaction.reset();
        if (m_native->inTransaction()) m_native->execute(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // The first error is the one the caller needs to see.
    }
}

}  // namespace vantrel
