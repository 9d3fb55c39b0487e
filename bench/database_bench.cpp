// Saving and reading command lists through the stores, each against a hand-written loop of
// raw sqlite3 prepared statements that does the same rows on the same schema.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

#include "core/data/data_sources/command_local_persistent_data_source.h"
#include "core/data/database/main_database.h"
#include "core/type_converters/file_system_entity_converter.h"
#include "core/type_converters/string_list_type_converter.h"

using namespace vantrel;

namespace {

/// A working folder with a database file holding one category; the schema is made by
/// MainDatabase so that both sides of a comparison work on identical tables.
class BenchFolder {
public:
    // Throws when the temporary folder could not be made, so no benchmark runs against a missing
    // path. The "payload" subfolder exists on disk so that copy commands whose source is this
    // folder are read back as directories by entityAt.
    BenchFolder() {
        if (!m_folder.isValid()) throw std::runtime_error("no temporary folder");
        QDir(m_folder.path()).mkpath(QStringLiteral("payload"));
    }
    // Paths are inside the temporary folder, which QTemporaryDir removes with everything in it
    // when the BenchFolder is destroyed at the end of each benchmark function.
    [[nodiscard]] QString file(const QString& name) const { return m_folder.filePath(name); }

    /// A database at `name` with category "c" and the given programs.
    std::shared_ptr<MainDatabase> database(const QString& name, const QStringList& programIds) {
        // Creates the file and its schema through MainDatabase, then in one transaction adds
        // category "c" and one program per id, all in "c". Command rows need these programs to
        // exist, since the raw side turns foreign keys on.
        auto db = std::make_shared<MainDatabase>(std::make_shared<NativeDatabase>(file(name)));
        db->transaction([&] {
            db->insert(db->categories(), Category(QStringLiteral("c"), QStringLiteral("Bench")));
            for (const auto& id : programIds) {
                db->insert(db->programs(), Program(id, QStringLiteral("c"), id, std::nullopt, false,
                                                   false, ProgramCommandStorageType::persistent));
            }
        });
        // The caller may drop the returned pointer, as the raw baselines do, and reopen the same
        // file by its path.
        return db;
    }

private:
    QTemporaryDir m_folder;
};

/// `count` commands of one program, the five kinds in turn, indices 0, 1, 2, …
QList<BaseCommand> commandList(const QString& programId, int count, const QString& payloadDir) {
    QList<BaseCommand> list;
    list.reserve(count);
    // The kind follows i % 5: 0 execute, 1 copy, 2 delete, 3 move, 4 make-directory. So i = 7
    // gives a delete, i = 9 a make-directory, and 10,000 commands give 2,000 of each kind.
    for (int i = 0; i < count; ++i) {
        // Ids are "<program>-<i>", e.g. "p-7", so they are unique within and across programs.
        const QString id = QStringLiteral("%1-%2").arg(programId).arg(i);
        const auto file = FileSystemEntity::file(QStringLiteral("install\\app\\file%1.dat").arg(i));
        switch (i % 5) {
            case 0:
                // Odd indices get expected exit code 0 and even ones none: i = 0 stores no value,
                // i = 5 stores 0.
                list << CommandExecute(
                    id, programId, i, FileSystemEntity::file(QStringLiteral("install\\setup.exe")),
                    i % 2 ? std::optional<int>(0) : std::nullopt,
                    {QStringLiteral("/S"), QStringLiteral("/D=C:\\Program Files\\App")});
                break;
            case 1:
                // The source is the payload folder, which exists on disk; the destination is a
                // relative file path.
                list << CommandCopy(id, programId, i, FileSystemEntity::directory(payloadDir),
                                    file);
                break;
            case 2:
                // Recursive when i is even: i = 2 gives true, i = 7 false.
                list << CommandDelete(id, programId, i, file, i % 2 == 0);
                break;
            case 3:
                list << CommandMove(id, programId, i, file,
                                    FileSystemEntity::file(QStringLiteral("moved%1.dat").arg(i)));
                break;
            default:
                list << CommandMakeDir(id, programId, i,
                                       FileSystemEntity::directory(QStringLiteral("dir%1").arg(i)));
        }
    }
    return list;
}

// ---- the raw side -------------------------------------------------------------------------

void check(sqlite3* db, int rc) {
    // SQLITE_DONE and SQLITE_ROW are step results, not errors; any other code throws with the
    // connection's latest error message.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
}

// Owns one sqlite3 connection and every statement prepared through it; statements are kept for
// reuse across iterations and finalized before the connection closes.
class RawDatabase {
public:
    explicit RawDatabase(const QString& path) {
        // Opens an existing file read-write without the create flag, so the schema must already be
        // there; foreign keys are switched on for this connection only.
        check(m_db,
              sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr));
        exec("PRAGMA foreign_keys = ON");
    }
    ~RawDatabase() {
        // Statements are finalized first, because sqlite3_close does not close a connection that
        // still has unfinalized statements.
        for (auto* s : m_statements) sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    // The statement stays owned by this object until destruction; callers must not finalize it.
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        check(m_db, sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr));
        m_statements.push_back(s);
        return s;
    }
    void exec(const char* sql) { check(m_db, sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr)); }
    // Steps once and resets so the same statement can be bound and run again. Bindings survive the
    // reset, so every run must bind each parameter it uses.
    void run(sqlite3_stmt* s) {
        check(m_db, sqlite3_step(s));
        sqlite3_reset(s);
    }
    [[nodiscard]] sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    std::vector<sqlite3_stmt*> m_statements;
};

void bindText(sqlite3_stmt* s, int position, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes sqlite copy the bytes, which is needed because the UTF-8 buffer is
    // destroyed when this function returns.
    sqlite3_bind_text(s, position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString columnText(sqlite3_stmt* s, int column) {
    // The text is read before its byte count, the order sqlite asks for; a NULL column gives a
    // null pointer and zero bytes, hence an empty string.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, column)),
                             sqlite3_column_bytes(s, column));
}

// Whether a stored path is a file or a directory is not in the row, so it is decided by looking at
// the disk now, with relative paths resolved against the current working directory. In
// commandList's data only the payload folder exists, so every other path comes back as a file.
FileSystemEntity entityAt(sqlite3_stmt* s, int column) {
    const QString path = columnText(s, column);
    return QFileInfo(path).isDir() ? FileSystemEntity::directory(path)
                                   : FileSystemEntity::file(path);
}

void rawReplace(RawDatabase& raw, const std::array<sqlite3_stmt*, 5>& deletes,
                const std::array<sqlite3_stmt*, 5>& inserts, const QString& programId,
                const QList<BaseCommand>& commands) {
    // One transaction per replace, so the whole replace is compared with the store's replace;
    // without it every row would commit on its own.
    raw.exec("BEGIN");
    // First clears the program's rows from all five tables, so a repeated replace leaves exactly
    // the given commands.
    for (auto* s : deletes) {
        bindText(s, 1, programId);
        raw.run(s);
    }
    // Same order of kinds as the store: copy, execute, delete, move, make-directory.
    for (CommandName kind : {CommandName::copy, CommandName::exec, CommandName::delete_,
                             CommandName::move, CommandName::makedir}) {
        // Indexing by the enum value assumes CommandName's values 0 to 4 follow the order of
        // kTables, kInserts and kSelects: execute, copy, delete, move, make-directory.
        sqlite3_stmt* s = inserts[static_cast<int>(kind)];
        // Each kind walks the whole list, so 10,000 commands mean five passes over 10,000 entries,
        // each pass inserting 2,000.
        for (const auto& command : commands) {
            if (command.commandName() != kind) continue;
            bindText(s, 1, command.id());
            bindText(s, 2, command.fkProgramId());
            sqlite3_bind_int64(s, 3, command.index());
            // Parameters 1 to 3 are common to all tables; the rest follow each table's column
            // order in kInserts.
            if (const auto* c = command.as<CommandExecute>()) {
                bindText(s, 4, c->executableFile().path());
                // An absent expected exit code is stored as NULL, which rawFetch reads back as no
                // value.
                if (c->expectedExitCode()) {
                    sqlite3_bind_int64(s, 5, *c->expectedExitCode());
                } else {
                    sqlite3_bind_null(s, 5);
                }
                // The arguments go into one text column through the converter the store uses, so
                // both sides write identical values.
                bindText(s, 6, StringListTypeConverter::toSql(c->arguments()));
            } else if (const auto* c = command.as<CommandCopy>()) {
                bindText(s, 4, c->sourceFile().path());
                bindText(s, 5, c->destinationFile().path());
            } else if (const auto* c = command.as<CommandDelete>()) {
                bindText(s, 4, c->targetEntity().path());
                // The flag is stored as 0 or 1, and rawFetch reads any nonzero value back as true.
                sqlite3_bind_int64(s, 5, c->recursive() ? 1 : 0);
            } else if (const auto* c = command.as<CommandMove>()) {
                bindText(s, 4, c->sourceFile().path());
                bindText(s, 5, c->destinationFile().path());
            } else if (const auto* c = command.as<CommandMakeDir>()) {
                bindText(s, 4, c->targetDirectory().path());
            }
            raw.run(s);
        }
    }
    raw.exec("COMMIT");
}

// Reads one program's rows with one query per table, in table order, then puts the commands back
// in index order.
QList<BaseCommand> rawFetch(const std::array<sqlite3_stmt*, 5>& selects, const QString& programId) {
    QList<BaseCommand> list;
    for (int kind = 0; kind < 5; ++kind) {
        sqlite3_stmt* s = selects[kind];
        bindText(s, 1, programId);
        // Any step result other than SQLITE_ROW, including an error, ends that table's loop; the
        // callers' row-count checks are what notice missing rows.
        while (sqlite3_step(s) == SQLITE_ROW) {
            const QString id = columnText(s, 0);
            const QString fk = columnText(s, 1);
            const int index = sqlite3_column_int(s, 2);
            switch (static_cast<CommandName>(kind)) {
                case CommandName::exec:
                    // Column 4 is checked for NULL before reading, because sqlite3_column_int
                    // would turn NULL into 0 and lose the difference between no exit code and exit
                    // code 0.
                    list << CommandExecute(id, fk, index, FileSystemEntity::file(columnText(s, 3)),
                                           sqlite3_column_type(s, 4) == SQLITE_NULL
                                               ? std::nullopt
                                               : std::optional<int>(sqlite3_column_int(s, 4)),
                                           StringListTypeConverter::fromSql(columnText(s, 5)));
                    break;
                case CommandName::copy:
                    list << CommandCopy(id, fk, index, entityAt(s, 3), entityAt(s, 4));
                    break;
                case CommandName::delete_:
                    list << CommandDelete(id, fk, index, entityAt(s, 3),
                                          sqlite3_column_int(s, 4) != 0);
                    break;
                case CommandName::move:
                    list << CommandMove(id, fk, index, entityAt(s, 3), entityAt(s, 4));
                    break;
                case CommandName::makedir:
                    list << CommandMakeDir(id, fk, index,
                                           FileSystemEntity::directory(columnText(s, 3)));
                    break;
            }
        }
        // Reset after the last row, so the statement can be bound again for the next program.
        sqlite3_reset(s);
    }
    // Rows arrive grouped by table, e.g. indices 0, 5, 10, 15 for execute before 1, 6, 11, 16 for
    // copy. Sorting by index gives 0 to 19 again, and the stable sort keeps any equal indices in
    // table order.
    std::stable_sort(list.begin(), list.end(), [](const BaseCommand& a, const BaseCommand& b) {
        return a.index() < b.index();
    });
    return list;
}

// This order must match the CommandName values that rawReplace and rawFetch index by.
constexpr std::array<const char*, 5> kTables{"commands_execute_table", "commands_copy",
                                             "commands_delete", "commands_move",
                                             "commands_make_dir"};
// "index" is quoted because INDEX is an SQL keyword.
constexpr std::array<const char*, 5> kInserts{
    "INSERT INTO commands_execute_table (id, fk_program_id, \"index\", executable_file, "
    "expected_exit_code, arguments) VALUES (?, ?, ?, ?, ?, ?)",
    "INSERT INTO commands_copy (id, fk_program_id, \"index\", source_file, destination_file) "
    "VALUES (?, ?, ?, ?, ?)",
    "INSERT INTO commands_delete (id, fk_program_id, \"index\", target_entity, recursive) "
    "VALUES (?, ?, ?, ?, ?)",
    "INSERT INTO commands_move (id, fk_program_id, \"index\", source_file, destination_file) "
    "VALUES (?, ?, ?, ?, ?)",
    "INSERT INTO commands_make_dir (id, fk_program_id, \"index\", target_directory) VALUES (?, "
    "?, ?, ?)"};
// Each select filters by program, so reading one program costs five queries.
constexpr std::array<const char*, 5> kSelects{
    "SELECT id, fk_program_id, \"index\", executable_file, expected_exit_code, arguments FROM "
    "commands_execute_table WHERE fk_program_id = ?",
    "SELECT id, fk_program_id, \"index\", source_file, destination_file FROM commands_copy WHERE "
    "fk_program_id = ?",
    "SELECT id, fk_program_id, \"index\", target_entity, recursive FROM commands_delete WHERE "
    "fk_program_id = ?",
    "SELECT id, fk_program_id, \"index\", source_file, destination_file FROM commands_move WHERE "
    "fk_program_id = ?",
    "SELECT id, fk_program_id, \"index\", target_directory FROM commands_make_dir WHERE "
    "fk_program_id = ?"};

// Gives "program-0" up to "program-<count-1>"; readFixture and the read benchmarks call it with
// the same count, so they name the same programs.
QStringList programIds(int count) {
    QStringList ids;
    for (int i = 0; i < count; ++i) ids << QStringLiteral("program-%1").arg(i);
    return ids;
}

// ---- the benchmarks -----------------------------------------------------------------------

constexpr int kSaveCount = 10000;
// With kCommandsPerProgram this makes 20,000 rows for each full read pass.
constexpr int kPrograms = 1000;
constexpr int kCommandsPerProgram = 20;

// Times replacing the 10,000 commands of program "p" through the store; each iteration is a full
// delete and reinsert.
void SaveCommands10k(benchmark::State& state) {
    BenchFolder folder;
    auto db = folder.database(QStringLiteral("store.sqlite"), {QStringLiteral("p")});
    CommandLocalPersistentDataSource store(db);
    const auto commands =
        commandList(QStringLiteral("p"), kSaveCount, folder.file(QStringLiteral("payload")));
    // A first replace outside the loop fills the tables, so every timed iteration deletes 10,000
    // rows as well as writing 10,000.
    QCoro::waitFor(store.replaceCommandsOfProgram(QStringLiteral("p"), commands));
    for (auto _ : state) {
        QCoro::waitFor(store.replaceCommandsOfProgram(QStringLiteral("p"), commands));
    }
    // Items are commands, so the reported rate compares the cost per command with the baseline.
    state.SetItemsProcessed(state.iterations() * kSaveCount);
}

void SaveCommands10k_baseline(benchmark::State& state) {
    BenchFolder folder;
    // Used only for the schema, category "c" and program "p"; the MainDatabase is released at once
    // and the file is reopened raw.
    folder.database(QStringLiteral("raw.sqlite"), {QStringLiteral("p")});
    RawDatabase raw(folder.file(QStringLiteral("raw.sqlite")));
    std::array<sqlite3_stmt*, 5> deletes{};
    std::array<sqlite3_stmt*, 5> inserts{};
    for (int i = 0; i < 5; ++i) {
        // The statement text comes from kTables; prepare compiles it before the temporary string
        // is destroyed.
        deletes[i] = raw.prepare(QStringLiteral("DELETE FROM %1 WHERE fk_program_id = ?")
                                     .arg(kTables[i])
                                     .toUtf8()
                                     .constData());
        inserts[i] = raw.prepare(kInserts[i]);
    }
    const auto commands =
        commandList(QStringLiteral("p"), kSaveCount, folder.file(QStringLiteral("payload")));
    // The same untimed first fill as in SaveCommands10k, so both sides time the replacement of
    // full tables.
    rawReplace(raw, deletes, inserts, QStringLiteral("p"), commands);
    for (auto _ : state) rawReplace(raw, deletes, inserts, QStringLiteral("p"), commands);
    state.SetItemsProcessed(state.iterations() * kSaveCount);
}

/// A database with kPrograms programs of kCommandsPerProgram commands each.
std::shared_ptr<MainDatabase> readFixture(BenchFolder& folder, const QString& name) {
    const QStringList ids = programIds(kPrograms);
    auto db = folder.database(name, ids);
    CommandLocalPersistentDataSource store(db);
    QList<BaseCommand> all;
    for (const auto& id : ids) {
        all << commandList(id, kCommandsPerProgram, folder.file(QStringLiteral("payload")));
    }
    // All 20,000 commands go in with one call through the store, for both the store and the raw
    // read benchmarks, so both read identical rows.
    QCoro::waitFor(store.insertAll(all));
    return db;
}

// Times fetching every program's commands one program at a time, 1,000 fetches per iteration.
void ReadCommands1000x20(benchmark::State& state) {
    BenchFolder folder;
    auto db = readFixture(folder, QStringLiteral("store.sqlite"));
    CommandLocalPersistentDataSource store(db);
    const QStringList ids = programIds(kPrograms);
    for (auto _ : state) {
        qsizetype read = 0;
        for (const auto& id : ids)
            read += QCoro::waitFor(store.fetchCommandsByProgramId(id)).size();
        // A wrong total skips the benchmark instead of reporting a time for incomplete reads; for
        // 1,000 programs of 20 commands the total must be 20,000.
        if (read != kPrograms * kCommandsPerProgram) state.SkipWithError("wrong number of rows");
        // Keeps the count in use so the reads cannot be optimized away.
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * kPrograms * kCommandsPerProgram);
}

void ReadCommands1000x20_baseline(benchmark::State& state) {
    BenchFolder folder;
    // Filled through the store, so the raw side reads exactly the rows the store wrote.
    readFixture(folder, QStringLiteral("raw.sqlite"));
    RawDatabase raw(folder.file(QStringLiteral("raw.sqlite")));
    std::array<sqlite3_stmt*, 5> selects{};
    // Prepared once and reused across all programs and iterations; rawFetch resets each one after
    // use.
    for (int i = 0; i < 5; ++i) selects[i] = raw.prepare(kSelects[i]);
    const QStringList ids = programIds(kPrograms);
    for (auto _ : state) {
        qsizetype read = 0;
        for (const auto& id : ids) read += rawFetch(selects, id).size();
        if (read != kPrograms * kCommandsPerProgram) state.SkipWithError("wrong number of rows");
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * kPrograms * kCommandsPerProgram);
}

}  // namespace

// Wall-clock time, because much of each iteration is file I/O, which the thread's CPU time leaves
// out.
BENCHMARK(SaveCommands10k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SaveCommands10k_baseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadCommands1000x20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadCommands1000x20_baseline)->Unit(benchmark::kMillisecond)->UseRealTime();
