/*
 * Tests MainDatabase, the typed access to the catalogue file, from its first opening through to
 * watched queries and counts read ahead on another connection. Most tests write through db() and
 * then check the file through raw(), a separate SQL connection, or by comparing the file's bytes
 * before and after. closeDatabase drops the open connection so that the next statement opens the
 * file again. That is how schema creation, upgrades from versions 1 and 2, and refusals of
 * unusable files are reached, several of them also after prefetchCommandCounts has opened the file
 * first. Fixture helpers build owner rows, one marked command of each kind, and snapshots of
 * stored columns by schema version.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <chrono>
#include <thread>
#include <tuple>

#include "core/data/database/database_error.h"
#include "core/data/database/invalid_data_error.h"
#include "core/data/database/main_database.h"
#include "core/data/models/interactable_command.h"
#include "support/older_catalogue.h"
#include "unit/core/data/catalogue_test_support.h"

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Holds the CREATE statement of each table as sqlite_master stores it, in creation order.
// commands_move alone has no PRIMARY KEY, and every command table ends with a nullable
// continues_on_failure limited to 0 or 1.
const QStringList kExpectedTables{
    QStringLiteral("CREATE TABLE \"categories\" (\"id\" TEXT NOT NULL, \"category_name\" TEXT NOT "
                   "NULL, PRIMARY KEY (\"id\"))"),
    QStringLiteral(
        "CREATE TABLE \"programs\" (\"id\" TEXT NOT NULL, \"fk_category_id\" TEXT NOT NULL "
        "REFERENCES categories (id) ON DELETE CASCADE, \"name\" TEXT NOT NULL, \"description\" "
        "TEXT NULL, \"selected_by_default\" INTEGER NOT NULL CHECK (\"selected_by_default\" IN "
        "(0, 1)), \"force_install\" INTEGER NOT NULL CHECK (\"force_install\" IN (0, 1)), "
        "\"program_command_storage_type\" INTEGER NOT NULL, PRIMARY KEY (\"id\"))"),
    QStringLiteral("CREATE TABLE \"script_files\" (\"id\" TEXT NOT NULL, \"fk_program\" TEXT NOT "
                   "NULL REFERENCES programs (id) ON DELETE CASCADE, \"path\" TEXT NOT NULL, "
                   "PRIMARY KEY (\"id\"))"),
    QStringLiteral("CREATE TABLE \"commands_execute_table\" (\"id\" TEXT NOT NULL, "
                   "\"fk_program_id\" TEXT NOT NULL REFERENCES programs (id) ON DELETE CASCADE, "
                   "\"index\" INTEGER NOT NULL, \"executable_file\" TEXT NOT NULL, "
                   "\"expected_exit_code\" INTEGER NULL, \"arguments\" TEXT NOT NULL, "
                   "\"time_limit_seconds\" INTEGER NULL CHECK (\"time_limit_seconds\" > 0), "
                   "\"success_exit_codes\" TEXT NULL, \"continues_on_failure\" INTEGER NULL "
                   "CHECK (\"continues_on_failure\" IN (0, 1)), PRIMARY KEY (\"id\"))"),
    QStringLiteral("CREATE TABLE \"commands_copy\" (\"id\" TEXT NOT NULL, \"fk_program_id\" TEXT "
                   "NOT NULL REFERENCES programs (id) ON DELETE CASCADE, \"index\" INTEGER NOT "
                   "NULL, \"source_file\" TEXT NOT NULL, \"destination_file\" TEXT NOT NULL, "
                   "\"continues_on_failure\" INTEGER NULL CHECK (\"continues_on_failure\" IN (0, "
                   "1)), PRIMARY KEY (\"id\"))"),
    QStringLiteral("CREATE TABLE \"commands_delete\" (\"id\" TEXT NOT NULL, \"fk_program_id\" "
                   "TEXT NOT NULL REFERENCES programs (id) ON DELETE CASCADE, \"index\" INTEGER "
                   "NOT NULL, \"target_entity\" TEXT NOT NULL, \"recursive\" INTEGER NOT NULL "
                   "CHECK (\"recursive\" IN (0, 1)), \"continues_on_failure\" INTEGER NULL CHECK "
                   "(\"continues_on_failure\" IN (0, 1)), PRIMARY KEY (\"id\"))"),
    QStringLiteral("CREATE TABLE \"commands_move\" (\"id\" TEXT NOT NULL, \"fk_program_id\" TEXT "
                   "NOT NULL REFERENCES programs (id) ON DELETE CASCADE, \"index\" INTEGER NOT "
                   "NULL, \"source_file\" TEXT NOT NULL, \"destination_file\" TEXT NOT NULL, "
                   "\"continues_on_failure\" INTEGER NULL CHECK (\"continues_on_failure\" IN (0, "
                   "1)))"),
    QStringLiteral("CREATE TABLE \"commands_make_dir\" (\"id\" TEXT NOT NULL, \"fk_program_id\" "
                   "TEXT NOT NULL REFERENCES programs (id) ON DELETE CASCADE, \"index\" INTEGER "
                   "NOT NULL, \"target_directory\" TEXT NOT NULL, \"continues_on_failure\" "
                   "INTEGER NULL CHECK (\"continues_on_failure\" IN (0, 1)), PRIMARY KEY "
                   "(\"id\"))"),
};

// Matches the lowercase version 4 form, where the third group starts with 4 and the fourth with 8,
// 9, a or b.
const QRegularExpression kUuidV4(
    QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));

}  // namespace

class MainDatabaseTest : public CatalogueTest {
protected:
    /// A category "c" with a program "p", the owners most command rows need.
    void addOwners() {
        db().insert(db().categories(), category(QStringLiteral("c")));
        db().insert(db().programs(), program(QStringLiteral("p"), QStringLiteral("c")));
    }
    /// Every row of every table, with the columns a catalogue of `version` has, in stored
    /// order: what an upgrade must keep.
    QList<QList<QStringList>> storedColumnsOfVersion(int version) {
        // Columns come from columnsOfVersion, so the columns an upgrade adds are left out and the
        // same query works before and after it. ORDER BY rowid keeps the rows in stored order for
        // the comparison.
        QList<QList<QStringList>> rows;
        auto connection = raw();
        for (const TableInfo* table : MainDatabase::tables()) {
            QStringList columns;
            for (const ColumnInfo& column : table->columnsOfVersion(version))
                columns << TableInfo::quoted(column.name);
            rows << connection.query(
                QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                    .arg(columns.join(QStringLiteral(", ")), TableInfo::quoted(table->name())));
        }
        return rows;
    }
    /// One command of each kind of program "p2" of the older catalogues, from index 1 on, each
    /// marked to let its program go on when it fails.
    static QList<BaseCommand> markedCommandOfEachKind() {
        // p2 already holds one command in the older catalogues, which is read back ahead of these,
        // so these start at index 1. The n- prefix of each id is what later queries select on. The
        // spaces and comma in the paths check that such names are stored as text.
        const QString p = QStringLiteral("p2");
        QList<BaseCommand> commands{
            CommandExecute(QStringLiteral("n-e"), p, 1,
                           FileSystemEntity::file(QStringLiteral("u.exe")), std::nullopt,
                           {QStringLiteral("/x")}),
            CommandCopy(QStringLiteral("n-k"), p, 2,
                        FileSystemEntity::file(QStringLiteral("a b.txt")),
                        FileSystemEntity::file(QStringLiteral("c, d.txt"))),
            CommandDelete(QStringLiteral("n-d"), p, 3,
                          FileSystemEntity::file(QStringLiteral("old")), false),
            CommandMove(QStringLiteral("n-m"), p, 4,
                        FileSystemEntity::file(QStringLiteral("e.txt")),
                        FileSystemEntity::file(QStringLiteral("f.txt"))),
            CommandMakeDir(QStringLiteral("n-t"), p, 5,
                           FileSystemEntity::directory(QStringLiteral("made"))),
        };
        for (BaseCommand& command : commands) command = command.withContinuesOnFailure(true);
        return commands;
    }

    // Sends a command to the typed table of its kind, chosen at compile time from the variant's
    // alternative. The last branch takes whatever alternative is left, which is CommandMakeDir for
    // the commands built here.
    static void insertCommand(MainDatabase& database, const BaseCommand& command) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, CommandExecute>) {
                    database.insert(database.commandsExecuteTable(), c);
                } else if constexpr (std::is_same_v<T, CommandCopy>) {
                    database.insert(database.commandsCopy(), c);
                } else if constexpr (std::is_same_v<T, CommandDelete>) {
                    database.insert(database.commandsDelete(), c);
                } else if constexpr (std::is_same_v<T, CommandMove>) {
                    database.insert(database.commandsMove(), c);
                } else {
                    database.insert(database.commandsMakeDir(), c);
                }
            },
            command.variant());
    }

    // Lists the five command tables in the order they are created.
    static constexpr const char* kCommandTables[] = {"commands_execute_table", "commands_copy",
                                                     "commands_delete", "commands_move",
                                                     "commands_make_dir"};
    qint64 foreignKeysSetting() {
        auto statement = db().native().prepare(QStringLiteral("PRAGMA foreign_keys"));
        return statement.step() ? statement.integer(0) : -1;
    }
};

// ---- opening and schema ---------------------------------------------------------------------

TEST_F(MainDatabaseTest, repeatedTextOfAColumnIsReadOnceAndEveryValueComesBackAsStored) {
    // The first column repeats p1 around a single p2. The second column holds an empty string and
    // a non-ASCII letter.
    auto statement = db().native().prepare(
        QStringLiteral("SELECT column1, column2 FROM (VALUES ('p1', 'a'), ('p1', ''), ('p1', 'a'), "
                       "('p2', 'ä'), ('p1', 'a'), ('p1', 'a'))"));
    QStringList first;
    QStringList second;
    QList<const QChar*> firstData;
    while (statement.step()) {
        first << statement.text(0);
        second << statement.text(1);
        // Keeps the address of each value's characters, to see whether rows share one string.
        firstData << first.last().constData();
    }
    EXPECT_EQ(first, (QStringList{"p1", "p1", "p1", "p2", "p1", "p1"}));
    EXPECT_EQ(second, (QStringList{"a", "", "a", QString::fromUtf8("ä"), "a", "a"}));
    // Rows 0 to 2 hold p1 in an unbroken run, and rows 4 and 5 hold it again. The p2 between those
    // runs starts a different string.
    EXPECT_EQ(firstData[0], firstData[2]) << "a repeated value is shared";
    EXPECT_EQ(firstData[4], firstData[5]);
    EXPECT_NE(firstData[2], firstData[3]);
}

TEST_F(MainDatabaseTest, firstStatementCreatesTheDataFolderAndExactlyTheSchema) {
    // The fixture starts with no data folder, so whatever exists afterwards was made by the
    // database.
    ASSERT_FALSE(QFileInfo::exists(QStringLiteral("data")));
    (void)database();
    // Getting the database object alone must not touch the disk. The file appears only with the
    // first statement.
    EXPECT_FALSE(QFileInfo::exists(databasePath())) << "opened before the first statement";

    EXPECT_TRUE(db().select(db().categories()).isEmpty());

    auto connection = raw();
    QStringList tables;
    QStringList otherObjects;
    for (const auto& row : connection.query(
             QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY rowid"))) {
        if (row[0] == QLatin1String("table")) {
            tables << row[2];
        } else {
            otherObjects << row[1];
        }
    }
    // Compares whole CREATE statements, so any added, reordered or retyped column fails here.
    EXPECT_EQ(tables, kExpectedTables);
    // The indexes SQLite makes for the seven primary keys, and one on the program column of
    // each command table, so that a program's commands are found without a table scan.
    QStringList ownIndexes;
    for (const auto& name : otherObjects) {
        if (!name.startsWith(QLatin1String("sqlite_autoindex_"))) ownIndexes << name;
    }
    // The count is seven, not eight: SQLite makes an automatic index for the primary key of seven
    // tables, and commands_move has none.
    EXPECT_EQ(otherObjects.size() - ownIndexes.size(), 7);
    EXPECT_EQ(ownIndexes,
              (QStringList{"commands_execute_table_fk_program_id", "commands_copy_fk_program_id",
                           "commands_delete_fk_program_id", "commands_move_fk_program_id",
                           "commands_make_dir_fk_program_id"}));
    // Checks that the copy table's index covers fk_program_id.
    EXPECT_EQ(connection.scalar(QStringLiteral(
                  "SELECT count(*) FROM pragma_index_info('commands_copy_fk_program_id') "
                  "WHERE name = 'fk_program_id'")),
              QStringLiteral("1"));
    // A new file is stamped with user_version 3.
    EXPECT_EQ(connection.scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("3"));
    EXPECT_EQ(foreignKeysSetting(), 1);
}

// addOwners gives the file some content. Closing makes the next select open the file afresh.
TEST_F(MainDatabaseTest, reopeningChangesNothingInTheFileAndSwitchesForeignKeysOnAgain) {
    addOwners();
    const auto schemaBefore = raw().query(QStringLiteral("SELECT * FROM sqlite_master"));
    closeDatabase();
    const QByteArray bytesBefore = databaseBytes();
    ASSERT_FALSE(bytesBefore.isEmpty());

    EXPECT_EQ(db().select(db().programs()).size(), 1);
    // The setting is back on for the new connection, and the refused insert below shows that it is
    // enforced.
    EXPECT_EQ(foreignKeysSetting(), 1);
    EXPECT_THROW(db().insert(db().programs(), program(QStringLiteral("q"), QStringLiteral("none"))),
                 DatabaseError);

    // Neither the reopening nor the refused write changed a byte of the file.
    EXPECT_EQ(databaseBytes(), bytesBefore);
    EXPECT_EQ(raw().query(QStringLiteral("SELECT * FROM sqlite_master")), schemaBefore);
}

// The indexes are dropped by a raw connection while the database is closed. The next opening must
// make all five again without changing the version.
TEST_F(MainDatabaseTest, aFileMadeWithoutTheProgramIndexesGainsThemAndKeepsItsRows) {
    addOwners();
    closeDatabase();
    {
        auto connection = raw();
        for (const char* table : {"commands_execute_table", "commands_copy", "commands_delete",
                                  "commands_move", "commands_make_dir"}) {
            connection.execute(QStringLiteral("DROP INDEX \"%1_fk_program_id\"").arg(table));
        }
    }
    EXPECT_EQ(db().select(db().programs()).size(), 1);
    EXPECT_EQ(raw().scalar(QStringLiteral(
                  "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE "
                  "'commands_%_fk_program_id'")),
              QStringLiteral("5"));
    EXPECT_EQ(raw().scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("3"));
}

// writeVersion1Catalogue writes a file at schema version 1. In it, p1 has five commands, two of
// them executes.
TEST_F(MainDatabaseTest, aVersion1CatalogueGainsTheNewColumnsAndKeepsEveryRow) {
    // Opened by the window's connection, or first by a reading ahead on its own connection.
    for (const bool readAhead : {false, true}) {
        SCOPED_TRACE(readAhead ? "read ahead" : "plain");
        closeDatabase();
        QDir(QStringLiteral("data")).removeRecursively();
        writeVersion1Catalogue(databasePath());
        // everyRow reads only the version 1 columns, so it gives the same shape before and after
        // the upgrade.
        const auto everyRow = [this] { return storedColumnsOfVersion(1); };
        const auto before = everyRow();

        // With readAhead set, prefetchCommandCounts is the first to open, and so to upgrade, the
        // file.
        if (readAhead) db().prefetchCommandCounts();
        EXPECT_EQ(db().countCommandsByProgram().value(QStringLiteral("p1")), 5);
        EXPECT_EQ(db().selectCommandsOfPrograms({QStringLiteral("p1")})
                      .value(QStringLiteral("p1"))
                      .size(),
                  5);
        // The two executes come back in stored order. e1 keeps its expected exit code and both of
        // its arguments.
        const QList<CommandExecute> executes = db().select(db().commandsExecuteTable());
        ASSERT_EQ(executes.size(), 2);
        EXPECT_EQ(executes[0],
                  CommandExecute(QStringLiteral("e1"), QStringLiteral("p1"), 0,
                                 FileSystemEntity::file(QStringLiteral("install/setup.exe")), 3010u,
                                 {"/S", "/D=C:\\Program Files"}));
        // The second old execute is read with no time limit and no success codes.
        EXPECT_EQ(executes[1].timeLimit(), std::nullopt);
        EXPECT_TRUE(executes[1].successExitCodes().isEmpty());

        EXPECT_EQ(raw().scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("3"));
        // Columns from cid 5 on follow expected_exit_code. arguments keeps its NOT NULL, and the
        // three added columns are nullable so old rows can keep NULL.
        EXPECT_EQ(raw().query(
                      QStringLiteral("SELECT name, type, \"notnull\", pk FROM "
                                     "pragma_table_info('commands_execute_table') WHERE cid >= 5")),
                  (QList<QStringList>{{"arguments", "TEXT", "1", "0"},
                                      {"time_limit_seconds", "INTEGER", "0", "0"},
                                      {"success_exit_codes", "TEXT", "0", "0"},
                                      {"continues_on_failure", "INTEGER", "0", "0"}}));
        // The upgrade keeps every old column value and the row order.
        EXPECT_EQ(everyRow(), before);
        EXPECT_EQ(raw().query(QStringLiteral("SELECT quote(time_limit_seconds), "
                                             "quote(success_exit_codes), "
                                             "quote(continues_on_failure) FROM "
                                             "commands_execute_table")),
                  (QList<QStringList>{{"NULL", "NULL", "NULL"}, {"NULL", "NULL", "NULL"}}));

        // The new columns hold what is written now, also after reopening.
        CommandExecute limited(QStringLiteral("e3"), QStringLiteral("p2"), 1,
                               FileSystemEntity::file(QStringLiteral("a.exe")), 0u, {},
                               std::chrono::seconds(90), {3010u, 1641u});
        // e3 carries a 90-second limit and two success codes, so the added columns are written.
        db().insert(db().commandsExecuteTable(), limited);
        closeDatabase();
        // value(2) is the third execute, read after reopening, following e1 and the second old
        // execute.
        EXPECT_EQ(db().select(db().commandsExecuteTable()).value(2), limited);
        EXPECT_EQ(raw().scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("3"));
    }
}

// A version 2 file has the time limit and success codes but no mark. The upgrade adds the mark to
// each of the five command tables and leaves it NULL.
TEST_F(MainDatabaseTest, aVersion2CatalogueGainsTheMarkInEveryCommandTableWithNoCommandMarked) {
    // Opened by the window's connection, or first by a reading ahead on its own connection.
    for (const bool readAhead : {false, true}) {
        SCOPED_TRACE(readAhead ? "read ahead" : "plain");
        closeDatabase();
        QDir(QStringLiteral("data")).removeRecursively();
        writeVersion2Catalogue(databasePath());
        const auto before = storedColumnsOfVersion(2);

        if (readAhead) db().prefetchCommandCounts();
        EXPECT_EQ(db().countCommandsByProgram().value(QStringLiteral("p1")), 5);
        const auto stored =
            db().selectCommandsOfPrograms({QStringLiteral("p1"), QStringLiteral("p2")});
        ASSERT_EQ(stored.value(QStringLiteral("p1")).size(), 5);
        ASSERT_EQ(stored.value(QStringLiteral("p2")).size(), 1);
        // NULL reads as not marked for every command of p1 and p2.
        for (const BaseCommand& command :
             stored.value(QStringLiteral("p1")) + stored.value(QStringLiteral("p2"))) {
            EXPECT_FALSE(command.continuesOnFailure()) << command.toString().toStdString();
        }
        // p2's only command is an execute that already had a 90-second limit and two success
        // codes. Both must survive the upgrade.
        const BaseCommand viewerCommand = stored.value(QStringLiteral("p2")).first();
        const auto* viewer = viewerCommand.as<CommandExecute>();
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->timeLimit(), std::chrono::seconds(90));
        EXPECT_EQ(viewer->successExitCodes(), (QList<ExitCode>{3010u, 1641u}));

        EXPECT_EQ(raw().scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("3"));
        for (const char* table : kCommandTables) {
            SCOPED_TRACE(table);
            // The mark is the last column of each command table and may be NULL.
            EXPECT_EQ(raw().query(QStringLiteral("SELECT name, type, \"notnull\" FROM "
                                                 "pragma_table_info('%1') ORDER BY cid DESC "
                                                 "LIMIT 1")
                                      .arg(table)),
                      (QList<QStringList>{{"continues_on_failure", "INTEGER", "0"}}));
            EXPECT_EQ(raw().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE "
                                                  "continues_on_failure IS NOT NULL")
                                       .arg(table)),
                      QStringLiteral("0"));
        }
        // The version 2 columns of every row are unchanged.
        EXPECT_EQ(storedColumnsOfVersion(2), before);

        // A command of each kind marked now is stored marked, and the file this version wrote
        // opens again by either connection.
        for (const BaseCommand& command : markedCommandOfEachKind()) insertCommand(db(), command);
        for (const char* table : kCommandTables) {
            // Each table holds exactly one n- command of p2, stored as 1.
            EXPECT_EQ(
                raw().scalar(QStringLiteral("SELECT group_concat(quote(continues_on_failure)) "
                                            "FROM %1 WHERE fk_program_id = 'p2' AND id "
                                            "LIKE 'n-%'")
                                 .arg(table)),
                QStringLiteral("1"))
                << table;
        }
        // Whether reopened plainly or by a read ahead, p2 has its old command first and the five
        // marked ones after it.
        for (const bool reopenedAhead : {false, true}) {
            closeDatabase();
            if (reopenedAhead) db().prefetchCommandCounts();
            EXPECT_EQ(db().countCommandsByProgram().value(QStringLiteral("p2")), 6);
            const QList<BaseCommand> p2 = db().selectCommandsOfProgram(QStringLiteral("p2"));
            ASSERT_EQ(p2.size(), 6);
            EXPECT_FALSE(p2[0].continuesOnFailure());
            EXPECT_EQ(p2.mid(1), markedCommandOfEachKind());
        }
        EXPECT_EQ(raw().scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("3"));
    }
}

// The version 3 case starts from a version 2 file and writes the marked commands through db(),
// which upgrades the file. Each case's file is then made read-only and must be read without an
// upgrade or any write.
TEST_F(MainDatabaseTest, aReadOnlyCatalogueOfVersion2OrOfThisVersionIsReadAsItIs) {
    const struct {
        const char* what;
        int version;
    } cases[] = {{"version 2", 2}, {"this version, with marked commands", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        closeDatabase();
        QDir(QStringLiteral("data")).removeRecursively();
        writeVersion2Catalogue(databasePath());
        if (c.version == 3) {
            for (const BaseCommand& command : markedCommandOfEachKind())
                insertCommand(db(), command);
            closeDatabase();
        }
        const QByteArray before = databaseBytes();
        const QString path = databasePath();
        // Leaves only read permission, so an ordinary user cannot open the file for writing.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        // Permissions do not bind the superuser; the immutable flag does (where the file
        // system has it).
        struct Unlock {
            QString path;
            bool immutable = false;
            // The destructor runs whenever the scope ends, including on a skip or a failed ASSERT.
            // It lifts the immutable flag and gives back write permission, so the data folder can
            // be removed afterwards.
            ~Unlock() {
                if (immutable)
                    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
                QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            }
        } unlock{path};
        // Trying to open the file for writing is the real test of read-only, since permission bits
        // alone may not stop a superuser.
        const auto writable = [&] {
            QFile probe(path);
            return probe.open(QIODevice::ReadWrite);
        };
#ifdef Q_OS_LINUX
        if (writable()) {
            // The flag is recorded only if chattr exits with 0. Otherwise it stays false and the
            // destructor does not call chattr.
            unlock.immutable =
                QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
        }
#endif
        // Skips when neither the permission bits nor the flag stopped writing, because the checks
        // below would then prove nothing.
        if (writable()) GTEST_SKIP() << "cannot make the file read-only for this user";

        // By the window's connection, then first by a reading ahead.
        for (const bool readAhead : {false, true}) {
            SCOPED_TRACE(readAhead ? "read ahead" : "plain");
            closeDatabase();
            if (readAhead) db().prefetchCommandCounts();
            // The version 2 file has only p2's original command. The version 3 file has the five
            // marked ones as well.
            const qsizetype count = c.version == 3 ? 6 : 1;
            EXPECT_EQ(db().countCommandsByProgram().value(QStringLiteral("p2")), count);
            const QList<BaseCommand> p2 = db().selectCommandsOfProgram(QStringLiteral("p2"));
            ASSERT_EQ(p2.size(), count);
            EXPECT_FALSE(p2[0].continuesOnFailure());
            EXPECT_EQ(p2.mid(1), c.version == 3 ? markedCommandOfEachKind() : QList<BaseCommand>());
            for (const BaseCommand& command : db().selectCommandsOfProgram(QStringLiteral("p1")))
                EXPECT_FALSE(command.continuesOnFailure()) << command.toString().toStdString();
            // The connection was opened read-only, since the file allows nothing else.
            EXPECT_TRUE(db().native().isReadOnly());
        }
        closeDatabase();
        // Reading the file both ways left its bytes and its version as they were, so a read-only
        // version 2 file stays at version 2.
        EXPECT_EQ(databaseBytes(), before);
        EXPECT_EQ(raw().scalar(QStringLiteral("PRAGMA user_version")), QString::number(c.version));
    }
}

TEST_F(MainDatabaseTest, aStoredMarkThatIsNeitherZeroNorOneFailsTheReadNamingTheColumn) {
    // addOwners and the select below make the schema exist before the raw inserts. Each raw row
    // fills the five make-dir columns in order: id, program, index, target and mark.
    addOwners();
    (void)db().select(db().commandsMakeDir());
    // 0 is no mark, as NULL is.
    raw().execute(
        QStringLiteral("INSERT INTO commands_make_dir VALUES ('t0', 'p', 0, 'a', 0), "
                       "('t1', 'p', 1, 'b', NULL), ('t2', 'p', 2, 'c', 1)"));
    // Rows t0, t1 and t2 carry 0, NULL and 1. They read back as unmarked, unmarked and marked.
    const QList<BaseCommand> commands = db().selectCommandsOfProgram(QStringLiteral("p"));
    ASSERT_EQ(commands.size(), 3);
    EXPECT_FALSE(commands[0].continuesOnFailure());
    EXPECT_FALSE(commands[1].continuesOnFailure());
    EXPECT_TRUE(commands[2].continuesOnFailure());
    // The column's check refuses any other value; a file another program wrote may still hold
    // one.
    raw().execute(
        QStringLiteral("PRAGMA ignore_check_constraints = ON; UPDATE commands_make_dir "
                       "SET continues_on_failure = 2 WHERE id = 't2'"));
    // ignore_check_constraints let the raw UPDATE store 2. The read must then fail with
    // InvalidDataError, whose field is the column name and whose message shows the stored value.
    try {
        (void)db().selectCommandsOfProgram(QStringLiteral("p"));
        // This line is reached only if the read accepted the row.
        ADD_FAILURE() << "read";
    } catch (const InvalidDataError& e) {
        EXPECT_EQ(e.field(), QStringLiteral("continues_on_failure"));
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("2"))) << e.what();
    }
}

// Each case writes a file the database must refuse. The error must hold the file's path and a
// phrase naming the reason.
TEST_F(MainDatabaseTest, filesThatCannotBeUsedFailWithTheirNameAndStayUntouched) {
    struct Case {
        const char* what;
        std::function<void(const QString& path)> make;
        const char* expectedPhrase;
    };
    // Makes a one-table file at the given user_version, with a row in it so the file is not empty.
    const auto withVersion = [](int version) {
        return [version](const QString& path) {
            RawConnection connection(path);
            connection.execute(QStringLiteral("CREATE TABLE \"categories\" (\"id\" TEXT); INSERT "
                                              "INTO \"categories\" VALUES ('x'); PRAGMA "
                                              "user_version = %1")
                                   .arg(version));
        };
    };
    const QList<Case> cases{
        {"not SQLite",
         [](const QString& path) {
             // The file is plain text, repeated well past SQLite's 100-byte header, so SQLite
             // cannot read it as a database.
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(
                 QByteArray("These are the notes of a user, not a database.\n").repeated(200));
         },
         "not a database"},
        {"damaged pages",
         [](const QString& path) {
             {
                 // The database is a local object, so it closes the file at the end of the inner
                 // block, before the file is opened below.
                 MainDatabase database(std::make_shared<NativeDatabase>(path));
                 for (int i = 0; i < 50; ++i) {
                     database.insert(database.categories(),
                                     category(QString(), QStringLiteral("n%1").arg(i)));
                 }
             }
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // The test takes pages to be 4096 bytes. The file must reach past its third page, so
             // the overwrite below lands inside the existing file.
             ASSERT_GT(file.size(), 3 * 4096);
             file.seek(4096);  // the second page: the root of the first table
             // Overwrites that whole page with one repeated byte.
             file.write(QByteArray(4096, char(0x5a)));
         },
         "damaged"},
        {"newer schema version", withVersion(4), "schema version 4"},
        {"another program's tables",
         [](const QString& path) {
             RawConnection(path).execute(QStringLiteral(
                 "CREATE TABLE notes (id TEXT PRIMARY KEY, category_name TEXT); INSERT INTO "
                 "notes VALUES ('1', 'shopping')"));
         },
         "is not a Vantrel catalogue"},
        {"tables of another shape at the current version",
         [](const QString& path) {
             // Builds every current table, then replaces commands_move with a two-column table.
             // The version is current, so the shape alone must cause the refusal.
             RawConnection connection(path);
             for (const TableInfo* table : MainDatabase::tables())
                 connection.execute(table->createStatement());
             connection.execute(QStringLiteral(
                 "DROP TABLE commands_move; CREATE TABLE commands_move (id TEXT, path TEXT); "
                 "PRAGMA user_version = 3"));
         },
         "table \"commands_move\" has other columns"},
        // The shape must be the one of the version the file says it has.
        {"the current tables at version 1",
         [](const QString& path) {
             // The shape is checked against the version the file states. Current tables stamped as
             // version 1 are refused too.
             RawConnection connection(path);
             for (const TableInfo* table : MainDatabase::tables())
                 connection.execute(table->createStatement());
             connection.execute(QStringLiteral("PRAGMA user_version = 1"));
         },
         "table \"commands_execute_table\" has other columns"},
        {"the version 1 tables at version 2",
         [](const QString& path) {
             RawConnection connection(path);
             // Version 1 tables stamped as version 2 must be refused as well.
             for (const QString& statement : version1Tables()) connection.execute(statement);
             connection.execute(QStringLiteral("PRAGMA user_version = 2"));
         },
         "table \"commands_execute_table\" has other columns"},
        {"the version 2 tables at version 3",
         [](const QString& path) {
             RawConnection connection(path);
             for (const QString& statement : version2Tables()) connection.execute(statement);
             connection.execute(QStringLiteral("PRAGMA user_version = 3"));
         },
         "table \"commands_execute_table\" has other columns"},
        {"the current tables at version 2",
         [](const QString& path) {
             RawConnection connection(path);
             for (const TableInfo* table : MainDatabase::tables())
                 connection.execute(table->createStatement());
             connection.execute(QStringLiteral("PRAGMA user_version = 2"));
         },
         "table \"commands_execute_table\" has other columns"},
        {"a table missing at version 1",
         [](const QString& path) {
             RawConnection connection(path);
             // Only categories exists, so the file lacks programs, which the message names.
             connection.execute(
                 QStringLiteral("CREATE TABLE \"categories\" (\"id\" TEXT NOT NULL, "
                                "\"category_name\" TEXT NOT NULL, PRIMARY KEY (\"id\")); PRAGMA "
                                "user_version = 1"));
         },
         "has no table \"programs\""},
        {"negative schema version", withVersion(-1), "schema version -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        closeDatabase();
        QDir(QStringLiteral("data")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QStringLiteral("data")));
        c.make(databasePath());
        const QByteArray before = databaseBytes();
        ASSERT_FALSE(before.isEmpty());

        // Three tries in a row must each fail the same way, so a refused file stays refused. On
        // the third try, the read ahead opens the file first.
        for (int attempt = 0; attempt < 3; ++attempt) {
            // A reading ahead that opens the file first changes nothing of this.
            if (attempt == 2) db().prefetchCommandCounts();
            const std::string message =
                thrownMessage([&] { (void)db().select(db().categories()); });
            // The message names the file by programDatabasePath.
            EXPECT_NE(message.find(programDatabasePath().toStdString()), std::string::npos)
                << message;
            EXPECT_NE(message.find(c.expectedPhrase), std::string::npos) << message;
            // Writing is refused as well, and no write reaches the file.
            EXPECT_THROW(db().insert(db().categories(), category(QString())), DatabaseError);
        }
        // Every failed attempt left the file byte for byte as the case made it.
        EXPECT_EQ(databaseBytes(), before);
    }
}

TEST_F(MainDatabaseTest, placesThatCannotBeWrittenFailWithTheirName) {
    // "data" is a file, so the folder cannot be made.
    {
        // A plain file named data stands where the folder must be made.
        QFile blocker(QStringLiteral("data"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    std::string message = thrownMessage([&] { (void)db().select(db().categories()); });
    EXPECT_NE(message.find(programDatabasePath().toStdString()), std::string::npos) << message;
    EXPECT_NE(message.find("cannot be created"), std::string::npos) << message;
    // Closing before the next setup makes the following statement open the file again.
    closeDatabase();
    ASSERT_TRUE(QFile::remove(QStringLiteral("data")));

    // The database path is a folder.
    ASSERT_TRUE(QDir().mkpath(databasePath()));
    // A folder at the database path can be made, but it cannot be opened as the database file.
    message = thrownMessage([&] { (void)db().select(db().categories()); });
    EXPECT_NE(message.find(programDatabasePath().toStdString()), std::string::npos) << message;
    EXPECT_NE(message.find("cannot be opened"), std::string::npos) << message;
    closeDatabase();
    ASSERT_TRUE(QDir(databasePath()).removeRecursively());
}

// The file is written with owners and then made read-only. It must then be readable but never
// written.
TEST_F(MainDatabaseTest, aFileThatCannotBeWrittenIsReadAndRefusesWritesUntouched) {
    addOwners();
    closeDatabase();
    const QByteArray before = databaseBytes();
    const QString path = databasePath();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    // Permissions do not bind the superuser; the immutable flag does (where the file system
    // has it). The command-line tests run this case as an unprivileged user as well.
    struct Unlock {
        QString path;
        bool immutable = false;
        ~Unlock() {
            if (immutable)
                QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    } unlock{path};
    const auto writable = [&] {
        QFile probe(path);
        return probe.open(QIODevice::ReadWrite);
    };
#ifdef Q_OS_LINUX
    if (writable()) {
        unlock.immutable =
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    }
#endif
    if (writable()) GTEST_SKIP() << "cannot make the file read-only for this user";

    EXPECT_EQ(db().select(db().programs()).size(), 1);
    // Opening falls back to read-only without an error.
    EXPECT_TRUE(db().native().isReadOnly());
    const std::string message =
        thrownMessage([&] { db().insert(db().categories(), category(QString())); });
    EXPECT_NE(message.find(programDatabasePath().toStdString()), std::string::npos) << message;
    // The refusal names the file and says it cannot be written. The category count and bytes below
    // show that nothing was written.
    EXPECT_NE(message.find("cannot be written"), std::string::npos) << message;
    EXPECT_EQ(db().select(db().categories()).size(), 1);
    EXPECT_EQ(databaseBytes(), before);
}

// Another connection holds an exclusive transaction for 1500 ms. The default busy timeout must
// outwait it, and the interface timeout must not.
TEST_F(MainDatabaseTest, aBusyFileIsWaitedForUpToTheBusyTimeout) {
    addOwners();
    // Another connection takes the file for itself (no reader gets in) and lets go later.
    const auto holdExclusive = [&](int holdMs) {
        auto holder = std::make_shared<RawConnection>(databasePath());
        holder->execute(
            QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO categories VALUES "
                           "('held', 'Held')"));
        return std::thread([holder, holdMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            holder->execute(QStringLiteral("ROLLBACK"));
        });
    };
    struct Case {
        const char* what;
        bool reopen;  ///< whether the read opens the file (and checks it) as well
    };
    for (const Case& c : {Case{"open connection", false}, Case{"first opening", true}}) {
        SCOPED_TRACE(c.what);
        closeDatabase();
        // In the open-connection case, a read opens the file first, so only the wait is measured.
        // In the other case, the waiting read also opens and checks the file.
        if (!c.reopen) (void)db().select(db().categories());
        std::thread holder = holdExclusive(1500);
        QElapsedTimer timer;
        timer.start();
        // One category, the owner c, is read because the held insert was rolled back, not
        // committed.
        EXPECT_EQ(db().select(db().categories()).size(), 1);
        // The bound is 1000 ms rather than 1500 to leave room for time spent between taking the
        // lock and starting the timer.
        EXPECT_GE(timer.elapsed(), 1000);
        holder.join();

        // A short timeout gives up soon, with an error that says the file is busy.
        db().native().setBusyTimeout(NativeDatabase::kInterfaceBusyTimeoutMs);
        holder = holdExclusive(1500);
        // The short interface timeout ends before the 1500 ms hold does, so the read fails with a
        // busy error instead of waiting.
        const std::string message = thrownMessage([&] { (void)db().select(db().categories()); });
        EXPECT_NE(message.find("is busy"), std::string::npos) << message;
        holder.join();
        // Once the holder has let go, the same connection reads again.
        EXPECT_EQ(db().select(db().categories()).size(), 1);
        // Restores the default timeout for the next case.
        db().native().setBusyTimeout(NativeDatabase::kDefaultBusyTimeoutMs);
    }
}

// ---- writing and reading rows -------------------------------------------------------------

TEST_F(MainDatabaseTest, anEmptyIdIsStoredAsANewVersion4Uuid) {
    // insertReturning gives back the row as stored, with the id the database made for the empty
    // one.
    const Category stored = db().insertReturning(db().categories(), category(QString()));
    EXPECT_TRUE(kUuidV4.match(stored.id()).hasMatch()) << stored.id().toStdString();
    EXPECT_EQ(raw().scalar(QStringLiteral("SELECT id FROM categories")), stored.id());

    // Two empty ids get two different UUIDs, while a given id is kept as it is.
    db().insert(db().programs(), program(QString(), stored.id()));
    db().insert(db().programs(), program(QString(), stored.id()));
    db().insert(db().programs(), program(QStringLiteral("given"), stored.id()));
    QStringList ids;
    for (const auto& p : db().select(db().programs())) ids << p.id();
    ASSERT_EQ(ids.size(), 3);
    EXPECT_TRUE(kUuidV4.match(ids[0]).hasMatch());
    EXPECT_TRUE(kUuidV4.match(ids[1]).hasMatch());
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ(ids[2], QStringLiteral("given"));
}

// The arguments hold backslashes, quotes, an empty string and non-ASCII letters, and each must
// survive the JSON text.
TEST_F(MainDatabaseTest, argumentsRoundTripThroughTheJsonColumn) {
    addOwners();
    const QStringList arguments{QStringLiteral("C:\\Program Files\\App"),
                                QStringLiteral("--title=\"My App\""), QString(),
                                QStringLiteral("ünï, cødé")};
    const CommandExecute withArguments(QStringLiteral("e1"), QStringLiteral("p"), 0,
                                       FileSystemEntity::file(QStringLiteral("setup.exe")), 0,
                                       arguments);
    const CommandExecute withoutArguments(QStringLiteral("e2"), QStringLiteral("p"), 1,
                                          FileSystemEntity::file(QStringLiteral("setup.exe")), 0,
                                          {});
    db().insert(db().commandsExecuteTable(), withArguments);
    db().insert(db().commandsExecuteTable(), withoutArguments);

    // Arguments are stored as a compact JSON array. Backslashes and quotes are escaped, the empty
    // argument becomes "", non-ASCII letters stay literal, and no arguments give [].
    EXPECT_EQ(
        raw().query(QStringLiteral("SELECT arguments FROM commands_execute_table ORDER BY id")),
        (QList<QStringList>{
            {QStringLiteral("[\"C:\\\\Program Files\\\\App\",\"--title=\\\"My App\\\"\",\"\","
                            "\"ünï, cødé\"]")},
            {QStringLiteral("[]")}}));
    EXPECT_EQ(db().select(db().commandsExecuteTable()),
              (QList<CommandExecute>{withArguments, withoutArguments}));
}

TEST_F(MainDatabaseTest, absentOptionalFieldsAreStoredAsNullAndReadBackAbsent) {
    db().insert(db().categories(), category(QStringLiteral("c")));
    // An absent description differs from an empty one: the absent one is stored as NULL, the empty
    // one as text.
    const Program without(QStringLiteral("p1"), QStringLiteral("c"), QStringLiteral("A"),
                          std::nullopt, true, false, ProgramCommandStorageType::script);
    const Program empty(QStringLiteral("p2"), QStringLiteral("c"), QStringLiteral("B"), QString(),
                        false, true, ProgramCommandStorageType::persistent);
    db().insert(db().programs(), without);
    db().insert(db().programs(), empty);
    const CommandExecute noCode(QStringLiteral("e1"), QStringLiteral("p1"), 0,
                                FileSystemEntity::file(QStringLiteral("a.exe")), std::nullopt, {});
    const CommandExecute zeroCode(QStringLiteral("e2"), QStringLiteral("p1"), 1,
                                  FileSystemEntity::file(QStringLiteral("a.exe")), 0, {});
    db().insert(db().commandsExecuteTable(), noCode);
    db().insert(db().commandsExecuteTable(), zeroCode);

    auto connection = raw();
    // p1 has a NULL description, flags 1 and 0, and the script storage type stored as 0. p2 has a
    // description, flags 0 and 1, and persistent stored as 1.
    EXPECT_EQ(connection.query(
                  QStringLiteral("SELECT description IS NULL, selected_by_default, force_install, "
                                 "program_command_storage_type FROM programs ORDER BY id")),
              (QList<QStringList>{{"1", "1", "0", "0"}, {"0", "0", "1", "1"}}));
    // A missing exit code is stored as NULL, while 0 is stored as 0.
    EXPECT_EQ(connection.query(QStringLiteral(
                  "SELECT expected_exit_code IS NULL FROM commands_execute_table ORDER BY id")),
              (QList<QStringList>{{"1"}, {"0"}}));
    EXPECT_EQ(db().select(db().programs()), (QList<Program>{without, empty}));
    EXPECT_EQ(db().select(db().commandsExecuteTable()), (QList<CommandExecute>{noCode, zeroCode}));
}

TEST_F(MainDatabaseTest, theKindOfAnEntityPathIsDecidedWhenTheRowIsRead) {
    addOwners();
    // The folder payload exists for the first reads and is removed before the last ones.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("payload")));
    // Entered as files: the kind given on the way in does not matter.
    db().insert(db().commandsCopy(),
                CommandCopy(QStringLiteral("c1"), QStringLiteral("p"), 0,
                            FileSystemEntity::file(QStringLiteral("payload")),
                            FileSystemEntity::directory(QStringLiteral("missing"))));
    db().insert(db().commandsDelete(),
                CommandDelete(QStringLiteral("d1"), QStringLiteral("p"), 1,
                              FileSystemEntity::file(QStringLiteral("payload")), true));
    db().insert(db().commandsMove(), CommandMove(QStringLiteral("m1"), QStringLiteral("p"), 2,
                                                 FileSystemEntity::file(QStringLiteral("payload")),
                                                 FileSystemEntity::file(QStringLiteral("target"))));
    // Fields of fixed kind keep it whatever is on disk.
    db().insert(db().commandsExecuteTable(),
                CommandExecute(QStringLiteral("e1"), QStringLiteral("p"), 3,
                               FileSystemEntity::file(QStringLiteral("payload")), 0, {}));
    db().insert(db().commandsMakeDir(),
                CommandMakeDir(QStringLiteral("k1"), QStringLiteral("p"), 4,
                               FileSystemEntity::directory(QStringLiteral("not-there"))));

    const auto dir = FileSystemEntity::directory(QStringLiteral("payload"));
    const auto file = FileSystemEntity::file(QStringLiteral("payload"));
    // payload is a folder, so the copy's source reads as a directory. missing does not exist, so
    // it reads as a file even though it was entered as a directory.
    EXPECT_EQ(db().select(db().commandsCopy()).first().sourceFile(), dir);
    EXPECT_EQ(db().select(db().commandsCopy()).first().destinationFile(),
              FileSystemEntity::file(QStringLiteral("missing")));
    EXPECT_EQ(db().select(db().commandsDelete()).first().targetEntity(), dir);
    EXPECT_EQ(db().select(db().commandsMove()).first().sourceFile(), dir);
    // The execute's path reads as a file even though a folder of that name is there.
    EXPECT_EQ(db().select(db().commandsExecuteTable()).first().executableFile(), file);

    ASSERT_TRUE(QDir(QStringLiteral("payload")).removeRecursively());
    // With the folder gone, the same rows read as files. The make-dir target stays a directory
    // even though it never existed.
    EXPECT_EQ(db().select(db().commandsCopy()).first().sourceFile(), file);
    EXPECT_EQ(db().select(db().commandsDelete()).first().targetEntity(), file);
    EXPECT_EQ(db().select(db().commandsMove()).first().sourceFile(), file);
    EXPECT_EQ(db().select(db().commandsMakeDir()).first().targetDirectory(),
              FileSystemEntity::directory(QStringLiteral("not-there")));
}

// Only commands_move lacks a primary key, so only it accepts a second row with the id same.
TEST_F(MainDatabaseTest, duplicateIdsAreStoredInMoveButRefusedInCopy) {
    addOwners();
    db().insert(db().commandsMove(), moveAt(QStringLiteral("same"), QStringLiteral("p"), 0));
    db().insert(db().commandsMove(), moveAt(QStringLiteral("same"), QStringLiteral("p"), 1));
    EXPECT_EQ(db().select(db().commandsMove()).size(), 2);

    db().insert(db().commandsCopy(), copyAt(QStringLiteral("same"), QStringLiteral("p"), 0));
    const std::string message = thrownMessage([&] {
        db().insert(db().commandsCopy(), copyAt(QStringLiteral("same"), QStringLiteral("p"), 1));
    });
    // The error carries SQLite's own message for the broken key on commands_copy.id.
    EXPECT_NE(message.find("UNIQUE constraint failed: commands_copy.id"), std::string::npos)
        << message;
    EXPECT_EQ(db().select(db().commandsCopy()),
              QList<CommandCopy>{copyAt(QStringLiteral("same"), QStringLiteral("p"), 0)});
}

// A program, a make-dir command and a script file each name an owner that does not exist, and
// foreign keys refuse all three.
TEST_F(MainDatabaseTest, referencesToMissingOwnersAreRefused) {
    addOwners();
    EXPECT_THROW(db().insert(db().programs(), program(QStringLiteral("q"), QStringLiteral("nope"))),
                 DatabaseError);
    EXPECT_THROW(db().insert(db().commandsMakeDir(),
                             makeDirAt(QStringLiteral("k"), QStringLiteral("nope"), 0)),
                 DatabaseError);
    EXPECT_THROW(db().insert(db().scriptFiles(),
                             ScriptFile(QStringLiteral("s"), QStringLiteral("nope"),
                                        FileSystemEntity::file(QStringLiteral("a.vts")))),
                 DatabaseError);
    // The total of 1 is program p from addOwners, so no refused row was stored.
    EXPECT_EQ(raw().scalar(QStringLiteral("SELECT (SELECT count(*) FROM programs) + (SELECT "
                                          "count(*) FROM commands_make_dir) + (SELECT count(*) "
                                          "FROM script_files)")),
              QStringLiteral("1"));
}

// update returns the number of rows it changed: 1 for a, and 0 for z, which it does not insert
// either.
TEST_F(MainDatabaseTest, updateWritesEveryColumnOfTheMatchingRowsOnly) {
    db().insert(db().categories(), category(QStringLiteral("a"), QStringLiteral("First")));
    db().insert(db().categories(), category(QStringLiteral("b"), QStringLiteral("Second")));
    EXPECT_EQ(
        db().update(db().categories(), category(QStringLiteral("a"), QStringLiteral("Renamed")),
                    Where::equals(QStringLiteral("id"), QStringLiteral("a"))),
        1);
    EXPECT_EQ(db().update(db().categories(), category(QStringLiteral("z"), QStringLiteral("Ghost")),
                          Where::equals(QStringLiteral("id"), QStringLiteral("z"))),
              0);
    EXPECT_EQ(db().select(db().categories()),
              (QList<Category>{category(QStringLiteral("a"), QStringLiteral("Renamed")),
                               category(QStringLiteral("b"), QStringLiteral("Second"))}));
}

// The name would end a quoted SQL string and drop a table if pasted into a statement. Instead it
// is stored and matched as plain text.
TEST_F(MainDatabaseTest, valuesThatLookLikeSqlAreStoredAsText) {
    const QString name = QStringLiteral("x'); DROP TABLE categories; --");
    db().insert(db().categories(), category(QStringLiteral("a"), name));
    EXPECT_EQ(db().select(db().categories(), Where::equals(QStringLiteral("category_name"), name)),
              QList<Category>{category(QStringLiteral("a"), name)});
    // isIn with a value holding a quote and a bracket still matches only a.
    EXPECT_EQ(
        db().select(db().categories(), Where::isIn(QStringLiteral("id"),
                                                   {QStringLiteral("a\"]"), QStringLiteral("a")})),
        QList<Category>{category(QStringLiteral("a"), name)});
}

// validate checks a raw row against the programs table before the row becomes a record. Each bad
// column is reported by the record's field name, such as fkCategoryId for fk_category_id.
TEST(TableValidation, refusesRowsThatDoNotFitTheTableAndNamesTheField) {
    const TableInfo& programs = Programs::info();
    // A valid row holds id, category, name, a NULL description, two flags as 0 and 1, and storage
    // type 1.
    const SqlRow valid{QStringLiteral("p"),
                       QStringLiteral("c"),
                       QStringLiteral("Name"),
                       std::monostate{},
                       qint64{0},
                       qint64{1},
                       qint64{1}};
    EXPECT_NO_THROW(programs.validate(valid));

    struct Case {
        std::size_t column;
        SqlValue value;
        const char* field;
    };
    // Each case changes one column: NULL where a value is required, a number where text is
    // expected, or text where a flag is expected.
    const QList<Case> cases{
        {1, std::monostate{}, "fkCategoryId"}, {2, qint64{3}, "name"},
        {3, qint64{3}, "description"},         {4, QStringLiteral("yes"), "selectedByDefault"},
        {5, std::monostate{}, "forceInstall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        SqlRow row = valid;
        row[c.column] = c.value;
        try {
            programs.validate(row);
            ADD_FAILURE() << "accepted";
        } catch (const InvalidDataError& e) {
            EXPECT_EQ(e.field(), QString::fromUtf8(c.field));
        }
    }
    // A row one column short is refused too.
    EXPECT_THROW(programs.validate(SqlRow(valid.begin(), valid.end() - 1)), InvalidDataError);

    SqlRow command{QStringLiteral("e"),     QStringLiteral("p"), QStringLiteral("0"),
                   QStringLiteral("a.exe"), std::monostate{},    QStringLiteral("[]"),
                   std::monostate{},        std::monostate{},    std::monostate{}};
    // The index given as the text "0" is refused, because validation accepts no text for an
    // integer column. The row passes once the index is a qint64.
    EXPECT_THROW(CommandsExecuteTable::info().validate(command), InvalidDataError);
    command[2] = qint64{0};
    EXPECT_NO_THROW(CommandsExecuteTable::info().validate(command));
    // A time limit given as text is refused under the field name timeLimit.
    command[6] = QStringLiteral("90");
    try {
        CommandsExecuteTable::info().validate(command);
        ADD_FAILURE() << "a time limit as text accepted";
    } catch (const InvalidDataError& e) {
        EXPECT_EQ(e.field(), QStringLiteral("timeLimit"));
    }
}

// These stored values fit the column types but cannot become records. They are arguments that are
// not JSON, a JSON object or an array of numbers, and a storage type of 7 or one given as text.
TEST_F(MainDatabaseTest, storedValuesTheRecordsCannotHoldFailTheRead) {
    addOwners();
    (void)db().select(db().commandsExecuteTable());
    for (const char* arguments : {"not json", "{\"a\":1}", "[1,2]"}) {
        SCOPED_TRACE(arguments);
        raw().execute(QStringLiteral("DELETE FROM commands_execute_table; INSERT INTO "
                                     "commands_execute_table VALUES ('e', 'p', 0, 'a.exe', NULL, "
                                     "'%1', NULL, NULL, NULL)")
                          .arg(QString::fromUtf8(arguments)));
        EXPECT_THROW((void)db().select(db().commandsExecuteTable()), InvalidDataError);
    }
    // 7 is not a storage type, and 'one' is text in an integer column. Either makes the read of
    // programs fail.
    raw().execute(QStringLiteral("UPDATE programs SET program_command_storage_type = 7"));
    EXPECT_THROW((void)db().select(db().programs()), InvalidDataError);
    raw().execute(QStringLiteral("UPDATE programs SET program_command_storage_type = 'one'"));
    EXPECT_THROW((void)db().select(db().programs()), InvalidDataError);
}

// selectSingleOrNull gives nullopt for no row and the row itself for one row. A second row, which
// commands_move accepts even with a repeated id, makes it throw StateError.
TEST_F(MainDatabaseTest, selectSingleOrNullRefusesMoreThanOneRow) {
    addOwners();
    const Where ofProgram = Where::equals(QStringLiteral("fk_program_id"), QStringLiteral("p"));
    EXPECT_EQ(db().selectSingleOrNull(db().commandsMove(), ofProgram), std::nullopt);
    db().insert(db().commandsMove(), moveAt(QStringLiteral("m"), QStringLiteral("p"), 0));
    EXPECT_EQ(db().selectSingleOrNull(db().commandsMove(), ofProgram),
              moveAt(QStringLiteral("m"), QStringLiteral("p"), 0));
    db().insert(db().commandsMove(), moveAt(QStringLiteral("m"), QStringLiteral("p"), 1));
    EXPECT_THROW((void)db().selectSingleOrNull(db().commandsMove(), ofProgram), StateError);
}

TEST_F(MainDatabaseTest, aFailedTransactionStoresNothing) {
    addOwners();
    // The second insert of c1 breaks the copy table's key. The whole transaction is undone, so c1
    // and c2 from insertAll are removed as well.
    EXPECT_THROW(db().transaction([&] {
        db().insertAll(db().commandsCopy(), {copyAt(QStringLiteral("c1"), QStringLiteral("p"), 0),
                                             copyAt(QStringLiteral("c2"), QStringLiteral("p"), 1)});
        db().insert(db().commandsCopy(), copyAt(QStringLiteral("c1"), QStringLiteral("p"), 2));
    }),
                 DatabaseError);
    EXPECT_TRUE(db().select(db().commandsCopy()).isEmpty());
    // The failed transaction left none open on the connection.
    EXPECT_FALSE(db().native().inTransaction());
    // The connection is usable again afterwards.
    db().transaction([&] {
        db().insert(db().commandsCopy(), copyAt(QStringLiteral("c1"), QStringLiteral("p"), 0));
    });
    EXPECT_EQ(db().select(db().commandsCopy()).size(), 1);
}

TEST_F(MainDatabaseTest, anInnerTransactionThatFailsUndoesOnlyItsOwnWrites) {
    addOwners();
    // A transaction nested inside another undoes only its own writes when it fails. gone and the
    // second kept are undone, the first kept stays, and the outer transaction commits together
    // with a later inner one's row.
    db().transaction([&] {
        db().insert(db().commandsCopy(), copyAt(QStringLiteral("kept"), QStringLiteral("p"), 0));
        EXPECT_THROW(db().transaction([&] {
            db().insert(db().commandsCopy(),
                        copyAt(QStringLiteral("gone"), QStringLiteral("p"), 1));
            db().insert(db().commandsCopy(),
                        copyAt(QStringLiteral("kept"), QStringLiteral("p"), 2));
        }),
                     DatabaseError);
        db().transaction([&] {
            db().insert(db().commandsCopy(),
                        copyAt(QStringLiteral("inner"), QStringLiteral("p"), 3));
        });
    });
    QStringList ids;
    for (const CommandCopy& copy : db().select(db().commandsCopy())) ids << copy.id();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("kept"), QStringLiteral("inner")}));
    EXPECT_FALSE(db().native().inTransaction());
}

// ---- watched queries ----------------------------------------------------------------------

TEST_F(MainDatabaseTest, aWatchedQueryEmitsOnListenAndAfterEachWriteToItsTable) {
    // Each change to categories must give exactly one new result, and only such changes may do so.
    // After cancel, no more results arrive.
    StreamRecorder<QList<Category>> categories(db().watch(db().categories()));
    EXPECT_TRUE(categories.values().isEmpty()) << "the first result is delivered later";
    ASSERT_TRUE(categories.waitForValues(1));
    EXPECT_TRUE(categories.last().isEmpty());

    db().insert(db().categories(), category(QStringLiteral("a"), QStringLiteral("A")));
    ASSERT_TRUE(categories.waitForValues(2));
    EXPECT_EQ(categories.last(),
              QList<Category>{category(QStringLiteral("a"), QStringLiteral("A"))});

    db().update(db().categories(), category(QStringLiteral("a"), QStringLiteral("B")),
                Where::equals(QStringLiteral("id"), QStringLiteral("a")));
    ASSERT_TRUE(categories.waitForValues(3));
    EXPECT_EQ(categories.last(),
              QList<Category>{category(QStringLiteral("a"), QStringLiteral("B"))});

    // Two writes before the event loop runs give one new result holding both.
    db().insert(db().categories(), category(QStringLiteral("b")));
    db().insert(db().categories(), category(QStringLiteral("c")));
    ASSERT_TRUE(categories.waitForValues(4));
    drainEvents();
    // Exactly four values remain after draining, because the two inserts gave a single new result
    // holding all three rows.
    EXPECT_EQ(categories.values().size(), 4);
    EXPECT_EQ(categories.last().size(), 3);

    // Writes elsewhere, or writes that change nothing, do not run it again.
    db().insert(db().programs(), program(QStringLiteral("p"), QStringLiteral("a")));
    // The program insert touches another table, and this delete matches no row. Neither runs the
    // query again.
    db().deleteWhere(db().categories(),
                     Where::equals(QStringLiteral("id"), QStringLiteral("none")));
    drainEvents();
    EXPECT_EQ(categories.values().size(), 4);

    db().deleteWhere(db().categories(), Where::equals(QStringLiteral("id"), QStringLiteral("b")));
    ASSERT_TRUE(categories.waitForValues(5));
    EXPECT_EQ(categories.last().size(), 2);

    categories.cancel();
    db().insert(db().categories(), category(QStringLiteral("d")));
    drainEvents();
    EXPECT_EQ(categories.values().size(), 5);
}

TEST_F(MainDatabaseTest, theListenersOfOneWatchedQueryShareItsRunsAndNeverSeeAnOldResult) {
    // This is one stream over one watched query, and every recorder below listens to it.
    const Stream<QList<Category>> shared = db().watch(db().categories());
    StreamRecorder<QList<Category>> first(shared);
    StreamRecorder<QList<Category>> second(shared);
    ASSERT_TRUE(first.waitForValues(1));
    ASSERT_TRUE(second.waitForValues(1));

    // One who comes later is given a run of its own; the others hear nothing of it.
    StreamRecorder<QList<Category>> late(shared);
    EXPECT_TRUE(late.values().isEmpty()) << "the result is delivered later, as on a first run";
    ASSERT_TRUE(late.waitForValues(1));
    drainEvents();
    // The earlier listeners heard nothing of late's first run.
    EXPECT_EQ(first.values().size(), 1);
    EXPECT_EQ(second.values().size(), 1);

    // After a write, one run serves every listener, and one who comes before it is served
    // by it too, with the new rows.
    db().insert(db().categories(), category(QStringLiteral("a"), QStringLiteral("A")));
    // afterWrite joins after the insert but before the rerun is delivered, and it gets that rerun
    // as its first value.
    StreamRecorder<QList<Category>> afterWrite(shared);
    ASSERT_TRUE(afterWrite.waitForValues(1));
    drainEvents();
    ASSERT_EQ(afterWrite.values().size(), 1);
    EXPECT_EQ(afterWrite.last().size(), 1);
    // Each earlier listener got exactly one more value, from the one shared rerun.
    for (const auto* recorder : {&first, &second, &late}) {
        ASSERT_EQ(recorder->values().size(), 2);
        EXPECT_EQ(recorder->last().size(), 1);
    }

    // When all have left, writes are no longer heard; a new listener reads them.
    first.cancel();
    second.cancel();
    late.cancel();
    afterWrite.cancel();
    db().insert(db().categories(), category(QStringLiteral("b"), QStringLiteral("B")));
    // With no one listening, the insert of b was not heard. The new listener's own first run reads
    // both categories.
    StreamRecorder<QList<Category>> again(shared);
    ASSERT_TRUE(again.waitForValues(1));
    drainEvents();
    EXPECT_EQ(again.values().size(), 1);
    EXPECT_EQ(again.last().size(), 2);
}

// Deleting category c cascades to program p, its script file and all five of its commands.
// Category other and its program kept stay.
TEST_F(MainDatabaseTest, deletingACategoryRunsEveryWatchedQueryTheCascadeReaches) {
    db().insert(db().categories(), category(QStringLiteral("c")));
    db().insert(db().categories(), category(QStringLiteral("other")));
    db().insert(db().programs(), program(QStringLiteral("p"), QStringLiteral("c")));
    db().insert(db().programs(), program(QStringLiteral("kept"), QStringLiteral("other")));
    db().insert(db().scriptFiles(), ScriptFile(QStringLiteral("s"), QStringLiteral("p"),
                                               FileSystemEntity::file(QStringLiteral("a.vts"))));
    const QString p = QStringLiteral("p");
    db().insert(db().commandsExecuteTable(), execAt(QStringLiteral("e"), p, 0));
    db().insert(db().commandsCopy(), copyAt(QStringLiteral("c"), p, 1));
    db().insert(db().commandsDelete(), deleteAt(QStringLiteral("d"), p, 2));
    db().insert(db().commandsMove(), moveAt(QStringLiteral("m"), p, 3));
    db().insert(db().commandsMakeDir(), makeDirAt(QStringLiteral("k"), p, 4));
    db().insert(db().commandsMakeDir(), makeDirAt(QStringLiteral("k2"), QStringLiteral("kept"), 0));

    StreamRecorder<QList<Category>> categories(db().watch(db().categories()));
    StreamRecorder<QList<Program>> programs(db().watch(db().programs()));
    StreamRecorder<QList<ScriptFile>> scripts(db().watch(db().scriptFiles()));
    StreamRecorder<QList<CommandExecute>> executes(db().watch(db().commandsExecuteTable()));
    StreamRecorder<QList<CommandCopy>> copies(db().watch(db().commandsCopy()));
    StreamRecorder<QList<CommandDelete>> deletes(db().watch(db().commandsDelete()));
    StreamRecorder<QList<CommandMove>> moves(db().watch(db().commandsMove()));
    StreamRecorder<QList<CommandMakeDir>> makeDirs(db().watch(db().commandsMakeDir()));
    // Counts the values each of the eight recorders has received.
    const auto counts = [&] {
        return QList<qsizetype>{categories.values().size(), programs.values().size(),
                                scripts.values().size(),    executes.values().size(),
                                copies.values().size(),     deletes.values().size(),
                                moves.values().size(),      makeDirs.values().size()};
    };
    // Waits until all eight recorders have their first result, then checks that none has more.
    ASSERT_TRUE(processEventsUntil([&] { return !counts().contains(0); }));
    ASSERT_EQ(counts(), QList<qsizetype>(8, 1));

    db().deleteWhere(db().categories(), Where::equals(QStringLiteral("id"), QStringLiteral("c")));
    // The cascade reaches each watched table, so each gets exactly one new result.
    ASSERT_TRUE(processEventsUntil([&] { return !counts().contains(1); }));
    drainEvents();
    EXPECT_EQ(counts(), QList<qsizetype>(8, 2));

    EXPECT_EQ(categories.last(), QList<Category>{category(QStringLiteral("other"))});
    EXPECT_EQ(programs.last(),
              QList<Program>{program(QStringLiteral("kept"), QStringLiteral("other"))});
    EXPECT_TRUE(scripts.last().isEmpty());
    EXPECT_TRUE(executes.last().isEmpty());
    EXPECT_TRUE(copies.last().isEmpty());
    EXPECT_TRUE(deletes.last().isEmpty());
    EXPECT_TRUE(moves.last().isEmpty());
    // Only the make-dir command of program kept is left.
    EXPECT_EQ(makeDirs.last(),
              QList<CommandMakeDir>{makeDirAt(QStringLiteral("k2"), QStringLiteral("kept"), 0)});
}

TEST_F(MainDatabaseTest, watchersHearOfATransactionOnlyAfterItsCommit) {
    addOwners();
    StreamRecorder<QList<CommandCopy>> copies(db().watch(db().commandsCopy()));
    ASSERT_TRUE(copies.waitForValues(1));

    db().transaction([&] {
        db().insert(db().commandsCopy(), copyAt(QStringLiteral("c1"), QStringLiteral("p"), 0));
        db().insert(db().commandsCopy(), copyAt(QStringLiteral("c2"), QStringLiteral("p"), 1));
        // The event loop runs inside the transaction, but the watcher has not yet heard of either
        // insert.
        drainEvents();
        EXPECT_EQ(copies.values().size(), 1) << "ran before the commit";
    });
    ASSERT_TRUE(copies.waitForValues(2));
    EXPECT_EQ(copies.last().size(), 2);

    // A transaction that throws is rolled back, its own exception comes out unchanged, and the
    // watcher hears nothing.
    EXPECT_THROW(db().transaction([&] {
        db().insert(db().commandsCopy(), copyAt(QStringLiteral("c3"), QStringLiteral("p"), 2));
        throw std::runtime_error("given up");
    }),
                 std::runtime_error);
    drainEvents();
    EXPECT_EQ(copies.values().size(), 2);
}

TEST_F(MainDatabaseTest, aFailingWatchedQueryDeliversItsErrorAndGoesOnAfterTheNextWrite) {
    addOwners();
    // This raw row holds arguments that are not JSON, which makes every read of the table fail.
    raw().execute(
        QStringLiteral("INSERT INTO commands_execute_table VALUES ('bad', 'p', 0, "
                       "'a.exe', NULL, 'not json', NULL, NULL, NULL)"));
    StreamRecorder<QList<CommandExecute>> executes(db().watch(db().commandsExecuteTable()));
    // The failure reaches the listener as an error, with no value.
    ASSERT_TRUE(executes.waitForErrors(1));
    EXPECT_TRUE(executes.values().isEmpty());

    // Deleting the bad row is a write to the table, so the query runs again and now gives an empty
    // list.
    db().deleteWhere(db().commandsExecuteTable(),
                     Where::equals(QStringLiteral("id"), QStringLiteral("bad")));
    ASSERT_TRUE(executes.waitForValues(1));
    EXPECT_TRUE(executes.last().isEmpty());
    EXPECT_EQ(executes.errors().size(), 1);
}

TEST_F(MainDatabaseTest, aWatchedQueryOnAnUnusableFileDeliversTheOpeningError) {
    // The file is 8192 bytes of one letter, which is no database, so the watch fails while opening
    // it.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("data")));
    {
        QFile file(databasePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x'));
    }
    StreamRecorder<QList<Program>> programs(db().watch(db().programs()));
    ASSERT_TRUE(programs.waitForErrors(1));
    try {
        std::rethrow_exception(programs.errors().first());
    } catch (const DatabaseError& e) {
        // The error names the file by programDatabasePath.
        EXPECT_EQ(e.filePath(), programDatabasePath());
    } catch (...) {
        ADD_FAILURE() << "not a DatabaseError";
    }
}

// ---- every command at once, and reading it ahead on another thread ------------------------

class CommandsByProgramTest : public MainDatabaseTest {
protected:
    /// Two programs with commands of every kind, stored out of index order.
    void addCommands() {
        // p gets k at index 0, then c at 2, then e at 1, so reads must sort by index. q gets m and
        // d. Because payload is a folder, paths to it read as directories.
        addOwners();
        db().insert(db().programs(), program(QStringLiteral("q"), QStringLiteral("c")));
        ASSERT_TRUE(QDir().mkpath(QStringLiteral("payload")));
        const auto payload = FileSystemEntity::file(QStringLiteral("payload"));
        db().insert(db().commandsMakeDir(),
                    CommandMakeDir(QStringLiteral("k"), QStringLiteral("p"), 0,
                                   FileSystemEntity::directory(QStringLiteral("out"))));
        db().insert(db().commandsCopy(),
                    CommandCopy(QStringLiteral("c"), QStringLiteral("p"), 2, payload, payload));
        db().insert(db().commandsExecuteTable(),
                    CommandExecute(QStringLiteral("e"), QStringLiteral("p"), 1,
                                   FileSystemEntity::file(QStringLiteral("setup.exe")), 0,
                                   {QStringLiteral("/S")}));
        db().insert(db().commandsMove(),
                    CommandMove(QStringLiteral("m"), QStringLiteral("q"), 0, payload, payload));
        db().insert(db().commandsDelete(),
                    CommandDelete(QStringLiteral("d"), QStringLiteral("q"), 1, payload, false));
    }
    static QStringList idsOf(const QList<BaseCommand>& commands) {
        QStringList ids;
        for (const auto& command : commands) ids << command.id();
        return ids;
    }
    /// The stored commands of the programs p and q, read together.
    QHash<QString, QList<BaseCommand>> commandsByProgram() {
        return db().selectCommandsOfPrograms({QStringLiteral("p"), QStringLiteral("q")});
    }
    // Builds the expected command counts for programs p and q.
    static QHash<QString, qsizetype> counts(qsizetype p, qsizetype q) {
        return {{QStringLiteral("p"), p}, {QStringLiteral("q"), q}};
    }
};

TEST_F(CommandsByProgramTest, groupsEveryKindByProgramInIndexOrderWithTheKindReadFromDisk) {
    addCommands();
    const auto byProgram = commandsByProgram();
    // Only p and q have commands, so only they appear as keys.
    EXPECT_EQ(byProgram.keys().size(), 2);
    EXPECT_EQ(idsOf(byProgram.value(QStringLiteral("p"))),
              (QStringList{QStringLiteral("k"), QStringLiteral("e"), QStringLiteral("c")}));
    EXPECT_EQ(idsOf(byProgram.value(QStringLiteral("q"))),
              (QStringList{QStringLiteral("m"), QStringLiteral("d")}));
    // The copy's source is a folder on disk, so it reads as a directory here too.
    EXPECT_EQ(byProgram.value(QStringLiteral("p")).at(2).as<CommandCopy>()->sourceFile(),
              FileSystemEntity::directory(QStringLiteral("payload")));
    // Only the programs asked for; none for none.
    EXPECT_EQ(db().selectCommandsOfPrograms({QStringLiteral("q"), QStringLiteral("nobody")}).keys(),
              QStringList{QStringLiteral("q")});
    // An empty list of programs gives an empty map.
    EXPECT_TRUE(db().selectCommandsOfPrograms({}).isEmpty());
    // The count of each program is the number of its commands of every kind.
    EXPECT_EQ(db().countCommandsByProgram(), counts(3, 2));
}

TEST_F(CommandsByProgramTest, eachNodeIsItsOwnObjectAndOutlivesTheRestOfItsList) {
    addCommands();
    InteractableCommandPtr kept;
    {
        // makeCommandNodes turns p's three commands into nodes. Selecting one must not select the
        // others.
        const auto nodes = makeCommandNodes(commandsByProgram().value(QStringLiteral("p")));
        ASSERT_EQ(nodes.size(), 3);
        nodes[1]->isSelected = true;
        EXPECT_FALSE(nodes[0]->isSelected);
        EXPECT_FALSE(nodes[2]->isSelected);
        // kept shares this node, which outlives the list going out of scope with its command
        // intact.
        kept = nodes[2];
    }
    EXPECT_EQ(kept->command.id(), QStringLiteral("c"));
    EXPECT_EQ(kept->command.as<CommandCopy>()->sourceFile(),
              FileSystemEntity::directory(QStringLiteral("payload")));
}

TEST_F(CommandsByProgramTest, aCountingAheadGivesWhatACountNowGivesOnce) {
    addCommands();
    // The read ahead counts on another connection, and the count right after gives its result.
    db().prefetchCommandCounts();
    EXPECT_EQ(db().countCommandsByProgram(), counts(3, 2));
    // It is given once: the next call counts again and sees what changed on disk since.
    raw().execute(QStringLiteral("DELETE FROM commands_move"));
    EXPECT_EQ(db().countCommandsByProgram(), counts(3, 1));
}

TEST_F(CommandsByProgramTest, aWriteAfterTheCountingAheadStartedIsNeverLost) {
    addCommands();
    // Writes of each kind, each made while (or just after) a counting ahead runs: the write
    // waits for the counting instead of failing on its lock, and the counting is then not used.
    const QList<std::tuple<const char*, std::function<void()>, QHash<QString, qsizetype>>> writes{
        {"insert",
         [&] {
             db().insert(db().commandsMakeDir(),
                         CommandMakeDir(QStringLiteral("k2"), QStringLiteral("q"), 2,
                                        FileSystemEntity::directory(QStringLiteral("more"))));
         },
         counts(3, 3)},
        {"delete",
         [&] {
             db().deleteWhere(db().commandsCopy(),
                              Where::equals(QStringLiteral("id"), QStringLiteral("c")));
         },
         counts(2, 3)},
        {"transaction",
         [&] {
             db().transaction([&] {
                 db().insertAll(db().commandsMakeDir(),
                                QList<CommandMakeDir>{CommandMakeDir(
                                    QStringLiteral("k3"), QStringLiteral("p"), 9,
                                    FileSystemEntity::directory(QStringLiteral("last")))});
             });
         },
         counts(3, 3)},
    };
    for (const auto& [what, write, expected] : writes) {
        SCOPED_TRACE(what);
        // Each round starts a read ahead and then writes at once. The expected counts build up
        // over the rounds: k2 brings q to 3, removing c drops p to 2, and k3 brings p back to 3.
        db().prefetchCommandCounts();
        ASSERT_NO_THROW(write());
        // The count after a write is taken afresh, so it includes that write.
        EXPECT_EQ(db().countCommandsByProgram(), expected) << "the counting ahead was used";
    }
    // In the final lists, p keeps k and e and gains k3 at index 9, while q gains k2 at index 2.
    const auto byProgram = commandsByProgram();
    EXPECT_EQ(idsOf(byProgram.value(QStringLiteral("p"))),
              (QStringList{QStringLiteral("k"), QStringLiteral("e"), QStringLiteral("k3")}));
    EXPECT_EQ(idsOf(byProgram.value(QStringLiteral("q"))),
              (QStringList{QStringLiteral("m"), QStringLiteral("d"), QStringLiteral("k2")}));
}

TEST_F(CommandsByProgramTest, aFileThatCannotBeOpenedFailsTheCountAfterTheCountingAhead) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("data")));
    {
        QFile file(databasePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("not a database\n").repeated(400));
    }
    // The read ahead does not throw on the opening failure. The failure shows up at the count
    // instead.
    EXPECT_NO_THROW(db().prefetchCommandCounts());
    EXPECT_THROW((void)db().countCommandsByProgram(), DatabaseError);
}

TEST_F(CommandsByProgramTest, aCountingAheadOnAFileNotOpenedYetOpensItWithItsSchema) {
    // Nothing there yet: the worker makes the file and its tables; this connection then
    // opens after it and reads and writes as usual.
    closeDatabase();
    QDir(QStringLiteral("data")).removeRecursively();
    // Nothing exists yet, so the read ahead makes the data folder, the file and its schema.
    db().prefetchCommandCounts();
    // No program has commands yet, so the counts are empty.
    EXPECT_TRUE(db().countCommandsByProgram().isEmpty());
    db().insert(db().categories(), category(QStringLiteral("c"), QStringLiteral("Tools")));
    EXPECT_EQ(db().select(db().categories()).size(), 1);
    EXPECT_EQ(raw().scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("3"));
}

TEST_F(CommandsByProgramTest, aCountReadsNoCommandAndAReadStillFailsOnARowItCannotRead) {
    addCommands();
    // Every execute row now has arguments that cannot be read.
    raw().execute(QStringLiteral("UPDATE commands_execute_table SET arguments = 'not json'"));
    for (const bool workerOpens : {false, true}) {
        SCOPED_TRACE(workerOpens ? "the worker opened the file" : "this connection had it open");
        // With workerOpens set, the read ahead is the first to open the file. Otherwise it runs
        // while this connection has the file open.
        if (workerOpens) closeDatabase();
        db().prefetchCommandCounts();
        // Counting reads no command row, so the bad arguments do not stop it.
        EXPECT_EQ(db().countCommandsByProgram(), counts(3, 2));
        // Reading commands still fails, both for all programs together and for p alone.
        EXPECT_THROW((void)commandsByProgram(), InvalidDataError);
        EXPECT_THROW((void)db().selectCommandsOfProgram(QStringLiteral("p")), InvalidDataError);
    }
    // Once the arguments are valid again, p's commands read back in index order.
    raw().execute(QStringLiteral("UPDATE commands_execute_table SET arguments = '[]'"));
    EXPECT_EQ(idsOf(db().selectCommandsOfProgram(QStringLiteral("p"))),
              (QStringList{QStringLiteral("k"), QStringLiteral("e"), QStringLiteral("c")}));
}
