/*
 * Checks that the installable-feed use case turns a list of selected program ids into a fresh tree
 * of categories, programs and commands read from the catalogue database. The fixture wires the use
 * case to real local data sources and a parser. Stored command lists and commands parsed from
 * script files therefore reach the tree by the same path. Trees are compared through describe(),
 * which prints each node's name and state in order. The cases cover stored order against selection
 * order, duplicate and unknown ids, new nodes per call, scripts that cannot be read, and an empty
 * selection.
 */
#include "features/installation/domain/usecases/get_installable_feed.h"

#include <gtest/gtest.h>

#include "core/data/data_sources/category_local_data_source.h"
#include "core/data/data_sources/command_local_persistent_data_source.h"
#include "core/data/data_sources/program_local_data_source.h"
#include "core/data/data_sources/script_file_local_data_source.h"
#include "core/providers/global_providers.h"
#include "support/install_run_helpers.h"
#include "support/install_test_files.h"
#include "support/vantrel_parser_fixture.h"
#include "unit/core/data/catalogue_test_support.h"

namespace vantrel {
namespace {

using test::awaitTask;

class GetInstallableFeedUsecaseTest : public test::CatalogueTest {
protected:
    void SetUp() override {
        // The base SetUp has to run first, since database() is used right after it.
        CatalogueTest::SetUp();
        categories = std::make_shared<CategoryLocalDataSource>(database());
        programs = std::make_shared<ProgramLocalDataSource>(database());
        commands = std::make_shared<CommandLocalPersistentDataSource>(database());
        scriptFiles = std::make_shared<ScriptFileLocalDataSource>(database());
        // The parser gets a root derived from the current folder, where the tests write their
        // scripts under relative names.
        const QString root = rootDirectoryPathOf(QDir::currentPath());
        usecase = std::make_shared<GetInstallableFeedUsecase>(
            categories, programs,
            std::make_shared<GetProgramCommandsUsecase>(
                commands,
                std::make_shared<ParseScriptFileUsecase>(
                    std::make_shared<const VantrelParser>(test::makeParser(root, "editing"))),
                scriptFiles));
    }

    void addProgram(const QString& id, const QString& categoryId, QStringList folders,
                    ProgramCommandStorageType storage = ProgramCommandStorageType::persistent) {
        // The program's name is its id; its commands are stored ones unless script storage is
        // given.
        awaitTask(programs->insert(test::program(id, categoryId, id, storage)));
        QList<BaseCommand> list;
        for (const QString& folder : folders) {
            // One makedir for each folder, at positions 0, 1, ... in list order;
            // replaceCommandsOfProgram replaces any earlier list.
            list.append(
                CommandMakeDir("", id, int(list.size()), FileSystemEntity::directory(folder)));
        }
        awaitTask(commands->replaceCommandsOfProgram(id, list));
    }

    std::shared_ptr<CategoryLocalDataSource> categories;
    std::shared_ptr<ProgramLocalDataSource> programs;
    std::shared_ptr<CommandLocalPersistentDataSource> commands;
    std::shared_ptr<ScriptFileLocalDataSource> scriptFiles;
    std::shared_ptr<GetInstallableFeedUsecase> usecase;
};

TEST_F(GetInstallableFeedUsecaseTest, buildsAFreshTreeInStoredOrderWhateverTheSelectionOrder) {
    awaitTask(categories->createCategory(Category("first", "first")));
    awaitTask(categories->createCategory(Category("second", "second")));
    awaitTask(categories->createCategory(Category("unused", "unused")));
    addProgram("a", "second", {"a1"});
    addProgram("b", "first", {"b1", "b2"});
    // c uses script storage, so its commands come from c.vts and not from its stored list.
    addProgram("c", "first", {}, ProgramCommandStorageType::script);
    awaitTask(scriptFiles->insert(ScriptFile("", "c", FileSystemEntity::file("c.vts"))));
    testing::writeFile("c.vts", "makedir -p from-script\n");
    addProgram("d", "second", {});

    // The selection is out of order, names b twice and includes an unknown id. The tree keeps
    // stored order, lists b once and drops the unknown id, the unselected a and the unused
    // category.
    const FeedTree tree = awaitTask(usecase->call({"d", "c", "b", "b", "no-such-program"}));

    EXPECT_EQ(
        testing::describe(tree).toStdString(),
        "first:idle{b:idle[b1:idle b2:idle] c:idle[from-script:idle]} | second:idle{d:idle[]}");
    // Nodes come back unselected whatever was asked for.
    for (const auto& category : tree) {
        EXPECT_FALSE(category->isSelected);
        for (const auto& program : category->programs) EXPECT_FALSE(program->isSelected);
    }
    // A second call builds new nodes, so one run never changes another run's tree.
    const FeedTree again = awaitTask(usecase->call({"b"}));
    // Pointers are compared, so equal content with new nodes passes.
    EXPECT_NE(again.first()->programs.first(), tree.first()->programs.first());
}

TEST_F(GetInstallableFeedUsecaseTest, theTreeFollowsTheStoredOrderWhenTheIdsSortAgainstIt) {
    // Made in this order, with ids that sort the other way round.
    awaitTask(categories->createCategory(Category("f0", "first")));
    awaitTask(categories->createCategory(Category("b0", "second")));
    awaitTask(categories->createCategory(Category("0a", "third")));
    addProgram("z", "b0", {"z1"});
    addProgram("9", "f0", {"n1"});
    addProgram("y", "0a", {"y1"});
    addProgram("5", "b0", {"f1"});
    addProgram("1", "f0", {"o1"});
    // Editing an entry keeps its place.
    awaitTask(programs->insert(test::program("9", "f0", "9 renamed")));

    const QString expected =
        "first:idle{9 renamed:idle[n1:idle] 1:idle[o1:idle]} | second:idle{z:idle[z1:idle] "
        "5:idle[f1:idle]} | third:idle{y:idle[y1:idle]}";
    // Ascending, descending and shuffled selections, the last with a duplicate, must all give the
    // same tree.
    for (const QStringList& ids :
         {QStringList{"1", "5", "9", "y", "z"}, QStringList{"z", "y", "9", "5", "1"},
          QStringList{"5", "y", "1", "z", "9", "5"}}) {
        SCOPED_TRACE(ids.join(' ').toStdString());
        const FeedTree tree = awaitTask(usecase->call(ids));
        EXPECT_EQ(testing::describe(tree).toStdString(), expected.toStdString());
        ASSERT_EQ(tree.size(), 3);
        EXPECT_EQ(tree[0]->programs[0]->program.name(), "9 renamed");
    }
}

TEST_F(GetInstallableFeedUsecaseTest, aScriptThatCannotBeReadStopsTheTreeAndNamesItsPath) {
    awaitTask(categories->createCategory(Category("tools", "tools")));
    addProgram("stored", "tools", {"made"});
    addProgram("script", "tools", {}, ProgramCommandStorageType::script);
    awaitTask(scriptFiles->insert(
        ScriptFile("", "script", FileSystemEntity::file("scripts/setup tool.vts"))));
    struct Case {
        const char* what;
        QByteArray content;  ///< none: the file is missing
        const char* expected;
    };
    // Empty content means the file stays removed, which is the missing case.
    const QList<Case> cases{
        {"missing", {}, "does not exist"},
        {"does not parse", "makedir -p a\nmove -s a\n", "line 2"},
        {"over 4 MiB", QByteArray("makedir -p x\n").repeated(400000), "5.0 MiB (5200000 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed before each case so that the missing case really finds nothing.
        QFile::remove("scripts/setup tool.vts");
        if (!c.content.isEmpty()) testing::writeFile("scripts/setup tool.vts", c.content);
        const std::string message =
            test::thrownMessage([&] { awaitTask(usecase->call({"script"})); });
        EXPECT_NE(message.find("scripts/setup tool.vts"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        // The entries without a script are not held back by it.
        EXPECT_EQ(awaitTask(usecase->call({"stored"})).size(), 1);
    }
}

TEST_F(GetInstallableFeedUsecaseTest, nothingSelectedGivesAnEmptyTree) {
    awaitTask(categories->createCategory(Category("first", "first")));
    addProgram("a", "first", {"a1"});

    // An empty selection gives an empty tree even though programs exist.
    EXPECT_TRUE(awaitTask(usecase->call({})).isEmpty());
}

}  // namespace
}  // namespace vantrel
