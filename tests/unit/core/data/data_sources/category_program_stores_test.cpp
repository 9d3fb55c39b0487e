/*
 * Runs the category and program data sources against a real catalogue database file in a temporary
 * working folder set up by CatalogueTest. Store calls are awaited with awaitTask, and list streams
 * are watched with StreamRecorder, which pumps events until the wanted emission arrives. db() and
 * raw() reach past the data sources to plant rows or check what is stored. The cases cover id
 * generation, exact name lookup, rename, the delete that reaches programs, commands and script
 * files, id-list lookups, replace on insert and the errors callers get.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>

#include "core/data/data_sources/category_local_data_source.h"
#include "core/data/data_sources/command_local_persistent_data_source.h"
#include "core/data/data_sources/program_local_data_source.h"
#include "core/data/data_sources/script_file_local_data_source.h"
#include "core/data/database/database_error.h"
#include "unit/core/data/catalogue_test_support.h"

using namespace vantrel;
using namespace vantrel::test;

class CategoryProgramStoresTest : public CatalogueTest {
protected:
    // The base SetUp comes first, so the temporary folder is current before database() opens
    // data/vantrel_db.sqlite; both sources share that one MainDatabase.
    void SetUp() override {
        CatalogueTest::SetUp();
        categories = std::make_unique<CategoryLocalDataSource>(database());
        programs = std::make_unique<ProgramLocalDataSource>(database());
    }

    std::unique_ptr<CategoryLocalDataSource> categories;
    std::unique_ptr<ProgramLocalDataSource> programs;
};

// An empty id makes createCategory generate a lowercase version 4 UUID, the regex checking the 4
// and the 8 to b variant digit; a given id is kept, reusing "mine" throws DatabaseError, and
// unknown ids give false and nullopt.
TEST_F(CategoryProgramStoresTest, createdCategoryGetsAUuidThatFindsItAgain) {
    const QString id =
        awaitTask(categories->createCategory(category(QString(), QStringLiteral("Tools"))));
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
            .match(id)
            .hasMatch())
        << id.toStdString();
    EXPECT_EQ(awaitTask(categories->fetchById(id)), category(id, QStringLiteral("Tools")));
    EXPECT_TRUE(awaitTask(categories->checkExistenceById(id)));
    EXPECT_FALSE(awaitTask(categories->checkExistenceById(QStringLiteral("unknown"))));
    EXPECT_EQ(awaitTask(categories->fetchById(QStringLiteral("unknown"))), std::nullopt);

    EXPECT_EQ(awaitTask(categories->createCategory(category(QStringLiteral("mine")))),
              QStringLiteral("mine"));
    EXPECT_THROW(awaitTask(categories->createCategory(category(QStringLiteral("mine")))),
                 DatabaseError);
}

// Only the exact text matches: another case, a trailing space, a prefix and an empty name all
// miss.
TEST_F(CategoryProgramStoresTest, nameLookUpIsExactAndCaseSensitive) {
    awaitTask(categories->createCategory(category(QString(), QStringLiteral("Dev Tools"))));
    struct Case {
        QString name;
        bool exists;
    };
    for (const auto& c : QList<Case>{{QStringLiteral("Dev Tools"), true},
                                     {QStringLiteral("dev tools"), false},
                                     {QStringLiteral("Dev Tools "), false},
                                     {QStringLiteral("Dev"), false},
                                     {QString(), false}}) {
        EXPECT_EQ(awaitTask(categories->checkExistenceByName(c.name)), c.exists)
            << c.name.toStdString();
    }
}

// Two rows with one name are planted through db(), bypassing createCategory; the lookup then
// throws StateError instead of answering true.
TEST_F(CategoryProgramStoresTest, moreThanOneMatchingRowIsAStateError) {
    db().insert(db().categories(), category(QStringLiteral("a"), QStringLiteral("Twice")));
    db().insert(db().categories(), category(QStringLiteral("b"), QStringLiteral("Twice")));
    EXPECT_THROW(awaitTask(categories->checkExistenceByName(QStringLiteral("Twice"))), StateError);
}

TEST_F(CategoryProgramStoresTest, updateEntityRenamesAndIgnoresUnknownIds) {
    StreamRecorder<QList<Category>> list(categories->getCategoryListStream());
    // The first emission is the initial list; waiting for it first means later values reflect the
    // changes below.
    ASSERT_TRUE(list.waitForValues(1));
    awaitTask(categories->createCategory(category(QStringLiteral("a"), QStringLiteral("Old"))));
    awaitTask(categories->createCategory(category(QStringLiteral("b"), QStringLiteral("Other"))));
    awaitTask(categories->updateEntity(category(QStringLiteral("a"), QStringLiteral("New"))));
    // An unknown id adds no row and throws nothing.
    awaitTask(categories->updateEntity(category(QStringLiteral("zzz"), QStringLiteral("Ghost"))));

    // Emissions in between may come first, so the wait is for the one showing both rows with "a"
    // renamed.
    ASSERT_TRUE(processEventsUntil([&] {
        return !list.values().isEmpty() && list.last().size() == 2 &&
               list.last().first().categoryName() == QLatin1String("New");
    }));
    // Table order, which follows insertion, is kept by the rename.
    EXPECT_EQ(list.last(),
              (QList<Category>{category(QStringLiteral("a"), QStringLiteral("New")),
                               category(QStringLiteral("b"), QStringLiteral("Other"))}));
}

// Deleting "gone" must remove p1 and its execute and copy commands and p2 with its script file,
// while "stays", p3 and its move command remain.
TEST_F(CategoryProgramStoresTest, deletingACategoryTakesItsProgramsCommandsAndScriptFiles) {
    awaitTask(categories->createCategory(category(QStringLiteral("gone"))));
    awaitTask(categories->createCategory(category(QStringLiteral("stays"))));
    awaitTask(programs->insert(program(QStringLiteral("p1"), QStringLiteral("gone"))));
    awaitTask(
        programs->insert(program(QStringLiteral("p2"), QStringLiteral("gone"),
                                 QStringLiteral("Script"), ProgramCommandStorageType::script)));
    awaitTask(programs->insert(program(QStringLiteral("p3"), QStringLiteral("stays"))));
    // Built over the same database, so rows removed by the category delete are missing here too.
    CommandLocalPersistentDataSource commands(database());
    ScriptFileLocalDataSource scripts(database());
    awaitTask(commands.insertAll({execAt(QStringLiteral("e1"), QStringLiteral("p1"), 0),
                                  copyAt(QStringLiteral("c1"), QStringLiteral("p1"), 1),
                                  moveAt(QStringLiteral("m3"), QStringLiteral("p3"), 0)}));
    awaitTask(scripts.insert(ScriptFile(QStringLiteral("s2"), QStringLiteral("p2"),
                                        FileSystemEntity::file(QStringLiteral("x.vts")))));

    StreamRecorder<QList<Program>> programList(programs->getProgramListStream());
    StreamRecorder<QList<Category>> categoryList(categories->getCategoryListStream());
    ASSERT_TRUE(programList.waitForValues(1));
    ASSERT_TRUE(categoryList.waitForValues(1));
    EXPECT_EQ(programList.last().size(), 3);

    awaitTask(categories->deleteById(QStringLiteral("gone")));

    // Each stream emits a second time once the delete lands.
    ASSERT_TRUE(programList.waitForValues(2));
    ASSERT_TRUE(categoryList.waitForValues(2));
    EXPECT_EQ(programList.last(),
              QList<Program>{program(QStringLiteral("p3"), QStringLiteral("stays"))});
    EXPECT_EQ(categoryList.last(), QList<Category>{category(QStringLiteral("stays"))});
    EXPECT_TRUE(awaitTask(commands.fetchCommandsByProgramId(QStringLiteral("p1"))).isEmpty());
    EXPECT_EQ(awaitTask(scripts.fetchByProgramId(QStringLiteral("p2"))), std::nullopt);
    EXPECT_EQ(awaitTask(commands.fetchCommandsByProgramId(QStringLiteral("p3"))).size(), 1);
    // The sum covers only the execute, copy and script tables, which held the deleted programs'
    // rows; p3's command is a move, so it is not counted here.
    EXPECT_EQ(raw().scalar(QStringLiteral("SELECT (SELECT count(*) FROM commands_execute_table) + "
                                          "(SELECT count(*) FROM commands_copy) + (SELECT count(*) "
                                          "FROM script_files)")),
              QStringLiteral("0"));

    // Deleting an id that is not stored changes nothing.
    awaitTask(categories->deleteById(QStringLiteral("gone")));
    // Only p3 is left after the second delete.
    EXPECT_EQ(db().select(db().programs()).size(), 1);
}

// Rows are stored c, a, b, and program c re-inserted under category a keeps its first place.
// fromIdList returns rows in stored order, each once, ignoring unknown ids and matching case and
// spaces exactly: {b, a, c} gives c, a, b; {a, a, b, a} gives a, b; {A, "b "} gives nothing.
TEST_F(CategoryProgramStoresTest, fromIdListReturnsEachStoredRowOnceInStoredOrder) {
    // Stored in an order the ids sort against, as random ids do half of the time.
    for (const char* id : {"c", "a", "b"}) {
        awaitTask(categories->createCategory(category(QString::fromUtf8(id))));
        awaitTask(programs->insert(program(QString::fromUtf8(id), QString::fromUtf8(id))));
    }
    // An edit keeps a row's place.
    awaitTask(programs->insert(program(QStringLiteral("c"), QStringLiteral("a"))));
    // Generic, so one helper collects ids from category and program lists alike.
    const auto idsOf = [](const auto& records) {
        QStringList ids;
        for (const auto& record : records) ids << record.id();
        return ids;
    };
    struct Case {
        QStringList asked;
        QStringList found;
    };
    const QList<Case> cases{
        {{}, {}},
        {{"b"}, {"b"}},
        {{"c", "a"}, {"c", "a"}},
        {{"a", "c"}, {"c", "a"}},
        {{"b", "a", "c"}, {"c", "a", "b"}},
        {{"a", "a", "b", "a"}, {"a", "b"}},
        {{"x", "b", "y"}, {"b"}},
        {{"A", "b "}, {}},
        {{"x"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(idsOf(awaitTask(categories->fromIdList(c.asked))), c.found);
        EXPECT_EQ(idsOf(awaitTask(programs->fromIdList(c.asked))), c.found);
    }
}

// Inserting under a stored id replaces the category, name, optional text, both flags and storage
// type, and p stays before q in table order; an unknown id gives nullopt.
TEST_F(CategoryProgramStoresTest, insertingAStoredProgramReplacesEveryField) {
    awaitTask(categories->createCategory(category(QStringLiteral("c1"))));
    awaitTask(categories->createCategory(category(QStringLiteral("c2"))));
    awaitTask(programs->insert(Program(QStringLiteral("p"), QStringLiteral("c1"),
                                       QStringLiteral("Old"), QStringLiteral("old text"), true,
                                       true, ProgramCommandStorageType::persistent)));
    awaitTask(programs->insert(program(QStringLiteral("q"), QStringLiteral("c1"))));
    const Program changed(QStringLiteral("p"), QStringLiteral("c2"), QStringLiteral("New"),
                          std::nullopt, false, false, ProgramCommandStorageType::script);
    awaitTask(programs->insert(changed));

    EXPECT_EQ(awaitTask(programs->fetchSingle(QStringLiteral("p"))), changed);
    EXPECT_EQ(db().select(db().programs()),
              (QList<Program>{changed, program(QStringLiteral("q"), QStringLiteral("c1"))}));
    EXPECT_EQ(awaitTask(programs->fetchSingle(QStringLiteral("none"))), std::nullopt);
}

// A program naming a missing category throws DatabaseError; deleting a stored program also removes
// its execute command, leaving that table empty.
TEST_F(CategoryProgramStoresTest, storeErrorsReachTheCaller) {
    EXPECT_THROW(
        awaitTask(programs->insert(program(QStringLiteral("p"), QStringLiteral("no-category")))),
        DatabaseError);
    awaitTask(categories->createCategory(category(QStringLiteral("c"))));
    awaitTask(programs->insert(program(QStringLiteral("p"), QStringLiteral("c"))));
    CommandLocalPersistentDataSource commands(database());
    awaitTask(commands.insertAll({execAt(QStringLiteral("e"), QStringLiteral("p"), 0)}));

    awaitTask(programs->deleteById(QStringLiteral("p")));
    EXPECT_TRUE(awaitTask(programs->fromIdList({QStringLiteral("p")})).isEmpty());
    EXPECT_TRUE(db().select(db().commandsExecuteTable()).isEmpty());
}
