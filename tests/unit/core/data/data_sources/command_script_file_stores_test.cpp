/*
 * Checks the two data sources that store a program's command list and its script file, each over a
 * catalogue that CatalogueTest prepares. CommandStoreTest drives CommandLocalPersistentDataSource
 * through awaitTask, which waits for each asynchronous call and lets its failure reach
 * EXPECT_THROW. It then checks the outcome both through the source's own fetch and by raw SQL over
 * the five command tables. ScriptFileStoreTest checks that saving a script path for a program
 * keeps a single row. Each SetUp runs the base SetUp before it seeds the owner rows that the
 * stores need.
 */
#include <gtest/gtest.h>

#include "core/data/data_sources/command_local_persistent_data_source.h"
#include "core/data/data_sources/script_file_local_data_source.h"
#include "core/data/database/database_error.h"
#include "unit/core/data/catalogue_test_support.h"

using namespace vantrel;
using namespace vantrel::test;

// Seeds category c with programs p and other. The commands of other must stay untouched by every
// delete and replace aimed at p.
class CommandStoreTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        db().insert(db().categories(), category(QStringLiteral("c")));
        db().insert(db().programs(), program(QStringLiteral("p"), QStringLiteral("c")));
        db().insert(db().programs(), program(QStringLiteral("other"), QStringLiteral("c")));
        // The data source is made after the owner rows exist, and it works on the fixture's
        // database.
        commands = std::make_unique<CommandLocalPersistentDataSource>(database());
    }

    // Reads the commands of one program, p unless another id is given, in the order the store
    // returns them.
    QList<BaseCommand> fetch(const QString& programId = QStringLiteral("p")) {
        return awaitTask(commands->fetchCommandsByProgramId(programId));
    }
    // Sums the row counts of the five command tables in one scalar, so 0 means no table kept any
    // row. For example, a batch that failed partway must leave this at 0.
    int storedRows() {
        return raw()
            .scalar(QStringLiteral(
                "SELECT (SELECT count(*) FROM commands_execute_table) + (SELECT count(*) FROM "
                "commands_copy) + (SELECT count(*) FROM commands_delete) + (SELECT count(*) FROM "
                "commands_move) + (SELECT count(*) FROM commands_make_dir)"))
            .toInt();
    }

    const QString p = QStringLiteral("p");
    std::unique_ptr<CommandLocalPersistentDataSource> commands;
};

// The first list spans three kinds at indexes 0, 1 and 2. Reading it back equal shows that rows
// from different tables are merged by index.
TEST_F(CommandStoreTest, commandsReadBackInIndexOrderAcrossKinds) {
    EXPECT_TRUE(fetch().isEmpty());

    const QList<BaseCommand> list{execAt(QStringLiteral("e0"), p, 0),
                                  copyAt(QStringLiteral("c1"), p, 1),
                                  execAt(QStringLiteral("e2"), p, 2)};
    awaitTask(commands->insertAll(list));
    EXPECT_EQ(fetch(), list);

    const QList<BaseCommand> mixed{
        makeDirAt(QStringLiteral("k0"), p, 0), moveAt(QStringLiteral("m1"), p, 1),
        deleteAt(QStringLiteral("d2"), p, 2),  copyAt(QStringLiteral("c3"), p, 3),
        execAt(QStringLiteral("e4"), p, 4),    makeDirAt(QStringLiteral("k5"), p, 5)};
    // Handed over in reverse: the stored index, not the list order, decides.
    QList<BaseCommand> reversed(mixed.rbegin(), mixed.rend());
    // A command of program other is stored first, so the delete of p's commands can be shown to
    // spare it.
    awaitTask(commands->insertAll({execAt(QStringLiteral("x"), QStringLiteral("other"), 0)}));
    awaitTask(commands->deleteExistingCommandsByProgramId(p));
    awaitTask(commands->insertAll(reversed));
    // The commands go in as k5, e4, c3, d2, m1, k0 but come back as k0 through k5.
    EXPECT_EQ(fetch(), mixed);
    EXPECT_EQ(fetch(QStringLiteral("other")).size(), 1);
}

TEST_F(CommandStoreTest, aCommandOfEveryKindKeepsItsMarkThroughSaveAndLoad) {
    // Marked and unmarked commands of each kind, alternating, so that a mark cannot leak
    // from one row to the next.
    QList<BaseCommand> list{
        execAt(QStringLiteral("e0"), p, 0),    execAt(QStringLiteral("e1"), p, 1),
        copyAt(QStringLiteral("c2"), p, 2),    copyAt(QStringLiteral("c3"), p, 3),
        deleteAt(QStringLiteral("d4"), p, 4),  deleteAt(QStringLiteral("d5"), p, 5),
        moveAt(QStringLiteral("m6"), p, 6),    moveAt(QStringLiteral("m7"), p, 7),
        makeDirAt(QStringLiteral("k8"), p, 8), makeDirAt(QStringLiteral("k9"), p, 9)};
    // Marks every even position, so e0, c2, d4, m6 and k8 are marked, and e1, c3, d5, m7 and k9
    // are not.
    for (qsizetype i = 0; i < list.size(); i += 2) list[i] = list[i].withContinuesOnFailure(true);
    awaitTask(commands->replaceCommandsOfProgram(p, list));
    const QList<BaseCommand> loaded = fetch();
    EXPECT_EQ(loaded, list);
    for (qsizetype i = 0; i < loaded.size(); ++i) {
        // The streamed text names the command whose mark came back wrong.
        EXPECT_EQ(loaded[i].continuesOnFailure(), i % 2 == 0) << loaded[i].toString().toStdString();
    }
    // Stored as 1 when marked and NULL otherwise, as a command that was never marked.
    EXPECT_EQ(raw().scalar(QStringLiteral(
                  "SELECT group_concat(id || '=' || quote(continues_on_failure), ' ') FROM "
                  "(SELECT id, continues_on_failure FROM commands_execute_table UNION ALL SELECT "
                  "id, continues_on_failure FROM commands_copy UNION ALL SELECT id, "
                  "continues_on_failure FROM commands_delete UNION ALL SELECT id, "
                  "continues_on_failure FROM commands_move UNION ALL SELECT id, "
                  "continues_on_failure FROM commands_make_dir ORDER BY id)")),
              QStringLiteral("c2=1 c3=NULL d4=1 d5=NULL e0=1 e1=NULL k8=1 k9=NULL m6=1 m7=NULL"));

    // Saved again with the marks swapped, every row takes its new mark.
    for (BaseCommand& command : list)
        command = command.withContinuesOnFailure(!command.continuesOnFailure());
    // Each command now has the opposite mark. Every row must therefore be rewritten rather than
    // kept, including the rows stored with NULL.
    awaitTask(commands->replaceCommandsOfProgram(p, list));
    EXPECT_EQ(fetch(), list);
}

// An empty batch must neither throw nor leave any row in any command table.
TEST_F(CommandStoreTest, insertAllOfNothingSucceedsAndStoresNothing) {
    awaitTask(commands->insertAll({}));
    EXPECT_EQ(storedRows(), 0);
}

TEST_F(CommandStoreTest, aRepeatedCommandFailsTheWholeBatchExceptForMoves) {
    struct Case {
        const char* kind;
        BaseCommand twice;
    };
    // Each case repeats a command of a kind whose table has a primary key on id. The second copy
    // differs only in its index.
    const QList<Case> cases{{"exec", execAt(QStringLiteral("dup"), p, 1)},
                            {"copy", copyAt(QStringLiteral("dup"), p, 1)},
                            {"delete", deleteAt(QStringLiteral("dup"), p, 1)},
                            {"makedir", makeDirAt(QStringLiteral("dup"), p, 1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The batch opens with a move at index 0. A rollback must therefore remove a row from a
        // table other than the one that failed.
        EXPECT_THROW(awaitTask(commands->insertAll({moveAt(QStringLiteral("m"), p, 0), c.twice,
                                                    c.twice.copyCommandWith(std::nullopt, 2)})),
                     DatabaseError);
        // Zero here means the move written with the batch was undone as well, for each kind in
        // turn.
        EXPECT_EQ(storedRows(), 0);
    }
    // commands_move has no primary key, so the same id at indexes 0 and 1 is stored twice and both
    // rows come back.
    const BaseCommand move = moveAt(QStringLiteral("dup"), p, 0);
    awaitTask(commands->insertAll({move, move.copyCommandWith(std::nullopt, 1)}));
    EXPECT_EQ(fetch(), (QList<BaseCommand>{move, move.copyCommandWith(std::nullopt, 1)}));
}

// The same ids go back in at swapped indexes after a delete: e takes 0 and c takes 1. The delete
// must have removed the old rows, or the inserts would clash on their keys.
TEST_F(CommandStoreTest, deletingThenInsertingTheSameIdsSucceeds) {
    const QList<BaseCommand> list{copyAt(QStringLiteral("c"), p, 0),
                                  execAt(QStringLiteral("e"), p, 1)};
    awaitTask(commands->insertAll(list));
    awaitTask(commands->deleteExistingCommandsByProgramId(p));
    EXPECT_TRUE(fetch().isEmpty());
    const QList<BaseCommand> swapped{list[1].copyCommandWith(std::nullopt, 0),
                                     list[0].copyCommandWith(std::nullopt, 1)};
    awaitTask(commands->insertAll(swapped));
    EXPECT_EQ(fetch(), swapped);
}

// p starts with c and d. The new list reuses id d at index 0 and adds k and m, so a replace must
// drop the old rows before it writes new ones with the same id.
TEST_F(CommandStoreTest, replacingTheListSwapsOldRowsForNewOnesOfThatProgramOnly) {
    awaitTask(
        commands->insertAll({copyAt(QStringLiteral("c"), p, 0), deleteAt(QStringLiteral("d"), p, 1),
                             execAt(QStringLiteral("x"), QStringLiteral("other"), 0)}));
    const QList<BaseCommand> next{deleteAt(QStringLiteral("d"), p, 0),
                                  makeDirAt(QStringLiteral("k"), p, 1),
                                  moveAt(QStringLiteral("m"), p, 2)};
    awaitTask(commands->replaceCommandsOfProgram(p, next));
    EXPECT_EQ(fetch(), next);
    EXPECT_EQ(fetch(QStringLiteral("other")).size(), 1);

    // An empty replace clears p. The one row left across all five tables is x of program other.
    awaitTask(commands->replaceCommandsOfProgram(p, {}));
    EXPECT_TRUE(fetch().isEmpty());
    EXPECT_EQ(storedRows(), 1);
}

// The old list holds one command of each kind, so a failed replace must restore rows in all five
// tables.
TEST_F(CommandStoreTest, aFailedReplaceLeavesTheOldListExactlyAsItWas) {
    const QList<BaseCommand> old{
        execAt(QStringLiteral("e"), p, 0), copyAt(QStringLiteral("c"), p, 1),
        deleteAt(QStringLiteral("d"), p, 2), moveAt(QStringLiteral("m"), p, 3),
        makeDirAt(QStringLiteral("k"), p, 4)};
    awaitTask(commands->insertAll(old));
    // commands_move has no key to stop a replace from adding its moves twice. Its raw rows are
    // therefore compared as well as the fetched list.
    const auto before = raw().query(QStringLiteral("SELECT * FROM commands_move"));

    struct Case {
        const char* what;
        QList<BaseCommand> next;
        std::function<void()> arrange;
    };
    // The cases fail on a repeated primary key, on a program that does not exist, and on a write
    // that a trigger refuses.
    const QList<Case> cases{
        {"a command twice",
         {copyAt(QStringLiteral("n"), p, 0), copyAt(QStringLiteral("n"), p, 1)},
         {}},
        {"an unknown program", {execAt(QStringLiteral("n"), QStringLiteral("nobody"), 0)}, {}},
        {"the last table refuses the write",
         {execAt(QStringLiteral("n1"), p, 0), makeDirAt(QStringLiteral("n2"), p, 1)},
         [this] {
             // The trigger aborts every insert into commands_make_dir. The case's name has that
             // table written last, after the execute n1 of the same replace, which must be undone
             // with it.
             raw().execute(
                 QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON commands_make_dir "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
         }},
    };
    // A watch on commands_execute_table gives one first result. Every case's replace touches p's
    // executes and is then rolled back.
    StreamRecorder<QList<CommandExecute>> executes(db().watch(db().commandsExecuteTable()));
    ASSERT_TRUE(executes.waitForValues(1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the trigger case has an arrange step. Because it is the last case, its trigger
        // affects no other case.
        if (c.arrange) c.arrange();
        EXPECT_THROW(awaitTask(commands->replaceCommandsOfProgram(p, c.next)), DatabaseError);
        EXPECT_EQ(fetch(), old);
        EXPECT_EQ(raw().query(QStringLiteral("SELECT * FROM commands_move")), before);
    }
    drainEvents();
    // A single value, the first one, means no rolled-back replace reached the watchers.
    EXPECT_EQ(executes.values().size(), 1) << "a rolled-back save was reported as a change";
}

// Seeds program p as one whose commands are kept as a script, with category c as its owner.
class ScriptFileStoreTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        db().insert(db().categories(), category(QStringLiteral("c")));
        db().insert(db().programs(),
                    program(QStringLiteral("p"), QStringLiteral("c"), QStringLiteral("S"),
                            ProgramCommandStorageType::script));
        scripts = std::make_unique<ScriptFileLocalDataSource>(database());
    }

    /// What saving a program entry does with its script path: update the program's row in
    /// place when there is one, otherwise add a row with a new id.
    void save(const QString& programId, const QString& path) {
        // Looks up the current row first. If there is one, its id and program are reused, so the
        // insert overwrites that row. Otherwise an empty id lets the store give the row a new id.
        const auto existing = awaitTask(scripts->fetchByProgramId(programId));
        awaitTask(scripts->insert(
            existing
                ? ScriptFile(existing->id(), existing->fkProgram(), FileSystemEntity::file(path))
                : ScriptFile(QString(), programId, FileSystemEntity::file(path))));
    }

    std::unique_ptr<ScriptFileLocalDataSource> scripts;
};

TEST_F(ScriptFileStoreTest, savingTwiceKeepsOneRowWithTheSecondPath) {
    EXPECT_EQ(awaitTask(scripts->fetchByProgramId(QStringLiteral("p"))), std::nullopt);
    save(QStringLiteral("p"), QStringLiteral("first.vts"));
    const auto first = awaitTask(scripts->fetchByProgramId(QStringLiteral("p")));
    ASSERT_TRUE(first.has_value());
    // 36 characters is the length of a UUID in its hyphenated text form. That is the form an empty
    // id is given (see anEmptyIdIsStoredAsANewVersion4Uuid).
    EXPECT_EQ(first->id().size(), 36);

    // The second path, with its backslash, must be stored exactly as given.
    save(QStringLiteral("p"), QStringLiteral("scripts\\second.vts"));
    // A single row holding the first id and the second path shows that the second save replaced
    // the first.
    EXPECT_EQ(db().select(db().scriptFiles()),
              QList<ScriptFile>{
                  ScriptFile(first->id(), QStringLiteral("p"),
                             FileSystemEntity::file(QStringLiteral("scripts\\second.vts")))});
}

// Two inserts with empty ids give program p two rows. The lookup refuses to pick one of them and
// throws StateError.
TEST_F(ScriptFileStoreTest, twoRowsForOneProgramAreAStateError) {
    awaitTask(scripts->insert(
        ScriptFile(QString(), QStringLiteral("p"), FileSystemEntity::file(QStringLiteral("a")))));
    awaitTask(scripts->insert(
        ScriptFile(QString(), QStringLiteral("p"), FileSystemEntity::file(QStringLiteral("b")))));
    EXPECT_THROW(awaitTask(scripts->fetchByProgramId(QStringLiteral("p"))), StateError);
}
