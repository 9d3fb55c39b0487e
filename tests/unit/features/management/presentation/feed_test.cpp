/*
 * Tests the feed of the management pane against a real catalogue in a temporary working folder.
 * The feed has three parts: the tree of categories and programs, the feed map that lists each
 * category's program ids, and the controller that ticks categories and programs. FeedTest follows
 * the provider of tree streams, collects every tree and error, keeps the controller provider
 * listened to, and offers helpers that write categories, programs, commands and script files
 * through the data sources. describe reduces a tree to one line so tests compare plain strings.
 * StatementCounter hooks the native database to count, per table, the SELECTs a change costs. A
 * last test checks concatStreams on its own.
 */
#include <gtest/gtest.h>

#include <QTimer>

#include "core/async/concat_streams.h"
#include "core/data/data_sources/command_local_persistent_data_source.h"
#include "core/data/data_sources/script_file_local_data_source.h"
#include "core/data/database/main_database.h"
#include "core/data/database/native_database.h"
#include "core/providers/data_source_providers.h"
#include "features/management/presentation/providers/use_cases_providers.h"
#include "features/management/presentation/viewmodels/feed_controller.h"
#include "support/install_test_files.h"
#include "support/printers.h"
#include "unit/core/data/catalogue_test_support.h"

namespace vantrel {
namespace {

using test::awaitTask;
using test::processEventsUntil;

/// One line per category: "Name*: a* b(2) c!" where * marks a selected node, (n) the number
/// of commands when there are any and ! a program whose script did not parse.
std::string describe(const FeedTree& tree) {
    // For example, a selected Tools category whose selected editor has two commands, next to an
    // unselected Games with chess, gives "Tools*: editor*(2) | Games: chess". An empty tree gives
    // an empty string.
    QStringList lines;
    for (const auto& category : tree) {
        QString line = category->category.categoryName() + (category->isSelected ? "*" : "") + ":";
        for (const auto& program : category->programs) {
            line += " " + program->program.name() + (program->isSelected ? "*" : "");
            if (program->commandCount > 0)
                line += QStringLiteral("(%1)").arg(program->commandCount);
            if (!program->commandsError.isEmpty()) line += "!";
        }
        lines << line;
    }
    return lines.join(" | ").toStdString();
}

/// The feed wired to a real catalogue in a temporary working folder, watched as the feed pane
/// watches it: every new stream of finished trees is listened to in place of the last.
class FeedTest : public test::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        container = std::make_unique<ProviderContainer>();
        m_follow = container->listen<Stream<FeedTree>>(
            showableSelectableFeedStreamProvider,
            [this](const Stream<FeedTree>& stream) {
                // Trees and errors go into lists shared by all streams, in the order they arrive,
                // so trees.back() is the latest tree from whichever stream is current.
                m_trees =
                    stream.listen([this](const FeedTree& tree) { trees.push_back(tree); },
                                  [this](const std::exception_ptr& e) { errors.push_back(e); });
            },
            true);
        // The controller provider is listened to so it stays built between controller() calls. A
        // catalogue write then shows as controller() returning a different object.
        m_keepController = container->listen<std::shared_ptr<FeedController>>(
            feedControllerProvider, [](const std::shared_ptr<FeedController>&) {});
    }
    void TearDown() override {
        // Subscriptions are cancelled before the container is reset, so no callback fires into a
        // torn-down container. The container goes before CatalogueTest::TearDown runs.
        m_trees.cancel();
        m_follow.cancel();
        m_keepController.cancel();
        container.reset();
        CatalogueTest::TearDown();
    }

    /// Describes the latest finished tree once the feed has settled.
    std::string nextTree() {
        // Waits for the first tree, then drains pending events so later trees from the same
        // settling also land before the last one is described. "(no tree)" makes a timeout read
        // plainly in the comparison.
        if (!processEventsUntil([&] { return !trees.isEmpty(); })) return "(no tree)";
        test::drainEvents();
        return describe(trees.back());
    }
    /// Runs action and describes the tree it causes.
    template <typename F>
    std::string after(F action) {
        // Pending events are drained first and the count is taken before the action, so a tree
        // left over from earlier work cannot pass as the action's tree.
        test::drainEvents();
        const auto seen = trees.size();
        action();
        if (!processEventsUntil([&] { return trees.size() > seen; })) return "(no tree)";
        test::drainEvents();
        return describe(trees.back());
    }
    /// Waits until the feed map of the catalogue has reached the controller.
    void waitForMap(int categories) {
        // Each map entry pairs a category with its program ids, so the entry count is the number
        // of categories the controller knows.
        ASSERT_TRUE(processEventsUntil(
            [&] { return controller()->feedMap().entries().size() == categories; }));
        test::drainEvents();
    }

    std::shared_ptr<FeedController> controller() { return container->read(feedControllerProvider); }
    QStringList selectedPrograms() { return container->read(selectedProgramsProvider); }
    QStringList selectedCategories() { return container->read(selectedCategoriesStateProvider); }

    void addCategory(const QString& id, const QString& name) {
        awaitTask(container->read(categoryDataSourceProvider)->createCategory(Category(id, name)));
    }
    void addProgram(const QString& id, const QString& categoryId,
                    ProgramCommandStorageType storage = ProgramCommandStorageType::persistent) {
        awaitTask(container->read(programDataSourceProvider)
                      ->insert(test::program(id, categoryId, id, storage)));
    }
    void addCommands(const QString& programId, int count) {
        QList<BaseCommand> list;
        for (int i = 0; i < count; ++i)
            list << BaseCommand(
                test::makeDirAt(QStringLiteral("%1-%2").arg(programId).arg(i), programId, i));
        awaitTask(
            container->read(commandDataSourceProvider)->replaceCommandsOfProgram(programId, list));
    }
    void addScript(const QString& programId, const QString& path) {
        awaitTask(container->read(scriptFileDataSourceProvider)
                      ->insert(ScriptFile("", programId, FileSystemEntity::file(path))));
    }

    std::unique_ptr<ProviderContainer> container;
    QList<FeedTree> trees;
    QList<std::exception_ptr> errors;

private:
    Subscription m_follow;
    Subscription m_trees;
    Subscription m_keepController;
};

/// The statements run to their end on any connection while it lives, by what they read.
class StatementCounter {
public:
    // The counts are static because the hook is a plain function pointer with no place for state.
    // The constructor zeroes them and installs the hook, and the destructor removes it. Copying is
    // deleted so no copy's destructor can unhook early.
    StatementCounter() {
        counts() = {};
        NativeDatabase::setStatementDoneHook(&StatementCounter::count);
    }
    ~StatementCounter() { NativeDatabase::setStatementDoneHook(nullptr); }
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;

    struct Counts {
        int programReads = 0;
        int commandReads = 0;
        int scriptFileReads = 0;
        int all = 0;
    };
    static Counts& counts() {
        static Counts c;
        return c;
    }

private:
    // Every finished statement adds to all, but only SELECTs are sorted, by plain substring. A
    // SELECT that names programs and a commands_ table counts once in each, and any commands_
    // table counts as a command read.
    static void count(const char* sql) {
        const QString text = QString::fromUtf8(sql);
        Counts& c = counts();
        ++c.all;
        if (!text.startsWith(QLatin1String("SELECT"))) return;
        if (text.contains(QLatin1String("FROM \"programs\""))) ++c.programReads;
        if (text.contains(QLatin1String("FROM \"commands_"))) ++c.commandReads;
        if (text.contains(QLatin1String("FROM \"script_files\""))) ++c.scriptFileReads;
    }
};

TEST_F(FeedTest, aTickAmongTenThousandProgramsReadsTheProgramRowsOnceAndNoCommand) {
    // Program p goes to category c(p % 200), so each category holds 50 programs with 3 make-dir
    // commands each. c0 holds p0, p200, p400 and so on, which is why programs[1] of the first
    // category is p200, and c1's last program stands for the whole tick of c1.
    constexpr int kPrograms = 10000;
    auto database = container->read(mainDatabaseProvider);
    QList<Category> categories;
    for (int c = 0; c < 200; ++c)
        categories << Category(QStringLiteral("c%1").arg(c), QStringLiteral("C%1").arg(c));
    QList<Program> programs;
    QList<CommandMakeDir> commands;
    for (int p = 0; p < kPrograms; ++p) {
        const QString id = QStringLiteral("p%1").arg(p);
        programs << test::program(id, QStringLiteral("c%1").arg(p % 200), id);
        for (int i = 0; i < 3; ++i) commands << test::makeDirAt(id + QString::number(i), id, i);
    }
    database->transaction([&] {
        database->insertAll(database->categories(), categories);
        database->insertAll(database->programs(), programs);
        database->insertAll(database->commandsMakeDir(), commands);
    });
    waitForMap(200);
    nextTree();
    ASSERT_EQ(trees.back().size(), 200);
    ASSERT_EQ(trees.back().front()->programs.size(), kPrograms / 200);
    EXPECT_EQ(trees.back().front()->programs.front()->commandCount, 3);

    const struct {
        const char* what;
        std::function<void()> tick;
        std::function<bool(const FeedTree&)> shown;
    } ticks[] = {
        {"a program", [&] { controller()->onProgramInteraction("p200", "c0", true); },
         [](const FeedTree& tree) { return tree.front()->programs[1]->isSelected; }},
        {"a category", [&] { controller()->onCategoryInteraction("c1", true); },
         [](const FeedTree& tree) {
             return tree[1]->isSelected && tree[1]->programs.back()->isSelected;
         }},
        {"a program off again", [&] { controller()->onProgramInteraction("p200", "c0", false); },
         [](const FeedTree& tree) { return !tree.front()->programs[1]->isSelected; }},
    };
    for (const auto& tick : ticks) {
        SCOPED_TRACE(tick.what);
        test::drainEvents();
        // The counter starts after events are drained, so reads from settling the previous tick
        // are not charged to this one. It ends with the iteration.
        const StatementCounter counter;
        const auto seen = trees.size();
        tick.tick();
        ASSERT_TRUE(processEventsUntil([&] { return trees.size() > seen; }));
        test::drainEvents();
        EXPECT_TRUE(tick.shown(trees.back()));
        // The first program still shows its 3 commands although the tick reads no command table.
        EXPECT_EQ(trees.back().front()->programs.front()->commandCount, 3);
        const auto& counts = StatementCounter::counts();
        // At most one programs read: a tick may reuse rows it already has, but must not read them
        // twice.
        EXPECT_LE(counts.programReads, 1);
        EXPECT_EQ(counts.commandReads, 0);
        EXPECT_EQ(counts.scriptFileReads, 0);
    }
}

TEST_F(FeedTest, aChangeToTheProgramsReadsTheirRowsOnceForTheTreeTheMapAndTheCounters) {
    addCategory("c", "C");
    addProgram("p1", "c");
    waitForMap(1);
    EXPECT_EQ(nextTree(), "C: p1");

    test::drainEvents();
    // Counting starts after the first tree, so the single expected programs read is the one caused
    // by adding p2, shared by the tree and the map.
    const StatementCounter counter;
    EXPECT_EQ(after([&] { addProgram("p2", "c"); }), "C: p1 p2");
    ASSERT_TRUE(processEventsUntil([&] {
        const auto& entries = controller()->feedMap().entries();
        return entries.size() == 1 && entries.front().second.size() == 2;
    }));
    test::drainEvents();
    EXPECT_EQ(StatementCounter::counts().programReads, 1);
}

TEST_F(FeedTest, anEmptyCatalogueGivesAnEmptyTreeAndMap) {
    EXPECT_EQ(nextTree(), "");
    // Exactly one tree arrives for an empty catalogue.
    ASSERT_EQ(trees.size(), 1);
    EXPECT_TRUE(trees.front().isEmpty());
    EXPECT_TRUE(container->read(feedMapProvider).isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(FeedTest, selectionRulesShapeTheTree) {
    addCategory("tools", "Tools");
    addCategory("empty", "Empty");
    addCategory("games", "Games");
    addProgram("editor", "tools");
    // A program whose category is gone (written without the foreign-key check).
    raw().execute("INSERT INTO programs VALUES ('orphan', 'missing', 'orphan', NULL, 0, 0, 1)");
    addProgram("player", "tools");
    addProgram("chess", "games");
    waitForMap(3);
    // The orphan written raw under the missing category id shows in no category's line, and the
    // map has no programs for that id.
    EXPECT_EQ(nextTree(), "Tools: editor player | Empty*: | Games: chess");
    EXPECT_EQ(controller()->feedMap().programsOf("missing"), QStringList());

    // A category without programs always shows selected; a tick changes only the categories.
    EXPECT_EQ(after([&] { controller()->onCategoryInteraction("empty", true); }),
              "Tools: editor player | Empty*: | Games: chess");
    EXPECT_EQ(selectedCategories(), QStringList{"empty"});
    EXPECT_TRUE(selectedPrograms().isEmpty());
    controller()->onCategoryInteraction("empty", false);
    EXPECT_TRUE(selectedCategories().isEmpty());

    // A category tick appends its programs after those already ticked, without duplicates.
    controller()->onProgramInteraction("chess", "games", true);
    controller()->onProgramInteraction("player", "tools", true);
    // chess and player were ticked first, so the category tick appends only editor, giving chess,
    // player, editor. Games also shows selected because its one program is.
    EXPECT_EQ(after([&] { controller()->onCategoryInteraction("tools", true); }),
              "Tools*: editor* player* | Empty*: | Games*: chess*");
    EXPECT_EQ(selectedPrograms(), (QStringList{"chess", "player", "editor"}));

    // Unticking a program ticked through its category unticks the category only.
    EXPECT_EQ(after([&] { controller()->onProgramInteraction("editor", "tools", false); }),
              "Tools: editor player* | Empty*: | Games*: chess*");
    EXPECT_EQ(selectedPrograms(), (QStringList{"chess", "player"}));
    EXPECT_TRUE(selectedCategories().isEmpty());

    // Ticking it again appends only the missing id.
    controller()->onCategoryInteraction("tools", true);
    EXPECT_EQ(selectedPrograms(), (QStringList{"chess", "player", "editor"}));
    // Unticking the category removes all of its programs.
    EXPECT_EQ(after([&] { controller()->onCategoryInteraction("tools", false); }),
              "Tools: editor player | Empty*: | Games*: chess*");
    EXPECT_EQ(selectedPrograms(), QStringList{"chess"});

    // Ticking every program of a category shows it ticked without adding its id.
    controller()->onProgramInteraction("editor", "tools", true);
    EXPECT_EQ(after([&] { controller()->onProgramInteraction("player", "tools", true); }),
              "Tools*: editor* player* | Empty*: | Games*: chess*");
    EXPECT_TRUE(selectedCategories().isEmpty());

    // A category that is not in the map adds nothing.
    controller()->onCategoryInteraction("missing", true);
    // The order is chess, editor, player because unticking tools left only chess, and the two
    // programs were then ticked one by one. The tick of an unknown category leaves the list
    // unchanged.
    EXPECT_EQ(selectedPrograms(), (QStringList{"chess", "editor", "player"}));
}

TEST_F(FeedTest, everyCatalogueWriteClearsTheSelection) {
    addCategory("tools", "Tools");
    addCategory("games", "Games");
    addProgram("editor", "tools");
    addProgram("chess", "games");
    waitForMap(2);
    nextTree();

    const std::function<void()> writes[] = {
        [&] { addCategory("music", "Music"); },
        [&] { addProgram("player", "tools"); },
        [&] { awaitTask(container->read(deleteSingleProgramUsecaseProvider)->call("player")); },
        [&] { awaitTask(container->read(deleteSingleCategoryUsecaseProvider)->call("music")); },
    };
    // Before each write, tools and chess are ticked. The write has to replace the controller,
    // which the loop waits for, and leave both selections empty.
    for (const auto& write : writes) {
        controller()->onCategoryInteraction("tools", true);
        controller()->onProgramInteraction("chess", "games", true);
        ASSERT_GE(selectedPrograms().size(), 2);
        const auto before = controller();
        write();
        ASSERT_TRUE(processEventsUntil([&] { return controller() != before; }));
        EXPECT_TRUE(selectedPrograms().isEmpty());
        EXPECT_TRUE(selectedCategories().isEmpty());
    }
    // music and player are added and removed again, so the last tree is back to the starting two
    // categories.
    EXPECT_TRUE(processEventsUntil([&] {
        return describe(trees.back()) == "Tools: editor | Games: chess";
    })) << describe(trees.back());
}

TEST_F(FeedTest, deletingACategoryTakesItsProgramsOutOfTheFeed) {
    addCategory("tools", "Tools");
    addCategory("games", "Games");
    addProgram("editor", "tools");
    addProgram("chess", "games");
    addCommands("editor", 2);
    waitForMap(2);
    EXPECT_EQ(nextTree(), "Tools: editor(2) | Games: chess");
    controller()->onProgramInteraction("editor", "tools", true);
    // The category is deleted through the controller's use case while editor is ticked. The tree
    // loses Tools and the selection empties.
    awaitTask(controller()->deleteSingleCategoryUsecase()->call("tools"));
    ASSERT_TRUE(processEventsUntil([&] { return describe(trees.back()) == "Games: chess"; }));
    EXPECT_TRUE(selectedPrograms().isEmpty());
    // Deleting an unknown id completes without failing. The empty make-dir table afterwards shows
    // the category's delete also removed editor's two commands.
    awaitTask(controller()->deleteSingleProgramById("no-such-program"));
    EXPECT_EQ(raw().scalar("SELECT count(*) FROM commands_make_dir"), "0");
}

TEST_F(FeedTest, commandsComeFromTheStorageTypeAndABrokenScriptStaysOnItsProgram) {
    testing::writeFile("scripts/good.vts", "makedir -p a\nmakedir -p b\n");
    testing::writeFile("scripts/gone.vts", "makedir -p a\n");
    testing::writeFile("scripts/broken.vts", "makedir -p a\ncopy --source\n");
    addCategory("tools", "Tools");
    addProgram("stored", "tools");
    addProgram("good", "tools", ProgramCommandStorageType::script);
    addProgram("gone", "tools", ProgramCommandStorageType::script);
    addProgram("broken", "tools", ProgramCommandStorageType::script);
    addProgram("bare", "tools", ProgramCommandStorageType::script);
    addCommands("stored", 3);
    addCommands("good", 5);  // stored for the other storage type: ignored
    addScript("stored", "scripts/good.vts");
    addScript("good", "scripts/good.vts");
    addScript("gone", "scripts/gone.vts");
    addScript("broken", "scripts/broken.vts");
    QFile::remove("scripts/gone.vts");
    waitForMap(1);
    // Persistent programs count their stored commands, and script programs count their script's
    // lines. stored shows 3 despite having a script, and good shows its script's 2 rather than its
    // 5 stored commands. gone has a script row whose file was removed, so it shows no count and no
    // error. bare has no script, and broken is flagged.
    EXPECT_EQ(nextTree(), "Tools: stored(3) good(2) gone broken! bare");
    EXPECT_TRUE(errors.isEmpty());

    const auto& broken = trees.back().front()->programs[3];
    EXPECT_TRUE(broken->commands.isEmpty());
    EXPECT_TRUE(broken->commandsError.contains("broken.vts"))
        << broken->commandsError.toStdString();
    EXPECT_TRUE(broken->commandsError.contains("2")) << broken->commandsError.toStdString();
    EXPECT_TRUE(broken->commandsError.contains("copy")) << broken->commandsError.toStdString();

    // A script edited on disk and a saved command list both show at the next rebuild.
    testing::writeFile("scripts/broken.vts", "makedir -p a\nmakedir -p b\nmakedir -p c\n");
    testing::writeFile("scripts/good.vts", "makedir -p a\n");
    // The tick only forces a rebuild. Ticking good again keeps it ticked, so the second rebuild
    // shows good* too.
    EXPECT_EQ(after([&] { controller()->onProgramInteraction("good", "tools", true); }),
              "Tools: stored(3) good*(1) gone broken(3) bare");
    addCommands("stored", 4);
    EXPECT_EQ(after([&] { controller()->onProgramInteraction("good", "tools", true); }),
              "Tools: stored(4) good*(1) gone broken(3) bare");

    // Switching a program's storage type switches the source.
    EXPECT_EQ(after([&] {
                  // Re-inserting stored as a script program is a catalogue write, so the selection
                  // clears and good loses its mark, while stored now counts the one line of
                  // good.vts.
                  awaitTask(container->read(programDataSourceProvider)
                                ->insert(test::program("stored", "tools", "stored",
                                                       ProgramCommandStorageType::script)));
              }),
              "Tools: stored(1) good(1) gone broken(3) bare");
}

TEST_F(FeedTest, aFailingStoreReachesTheTreeStreamAsAnError) {
    addCategory("tools", "Tools");
    addProgram("editor", "tools");
    waitForMap(1);
    nextTree();
    // With foreign keys off, the programs table can be dropped under the feed. The next rebuild
    // then fails in its read, and the error, rather than a tree, arrives on the tree stream.
    raw().execute("PRAGMA foreign_keys = OFF; DROP TABLE programs;");
    controller()->onProgramInteraction("editor", "tools", true);
    ASSERT_TRUE(processEventsUntil([&] { return !errors.isEmpty(); }));
    EXPECT_TRUE(describeException(errors.back()).contains("programs"))
        << describeException(errors.back()).toStdString();
}

TEST(ConcatStreams, deliversInnerStreamsInTheOrderTheyArrivedHoweverLongEachTakes) {
    StreamController<Stream<int>> outer;
    QList<int> values;
    bool done = false;
    auto subscription = concatStreams(outer.stream())
                            .listen([&](const int& v) { values << v; }, {}, [&] { done = true; });
    // Builds an inner stream that emits one value after ms milliseconds on a single-shot timer and
    // then closes. Its returned cancel function is empty.
    auto delayed = [](int value, int ms) {
        return Stream<int>([=](Stream<int>::Sink sink) -> std::function<void()> {
            QTimer::singleShot(ms, [sink, value] {
                sink->add(value);
                sink->close();
            });
            return {};
        });
    };
    // The first inner stream is the slowest at 60 ms and the last takes only 5. The expected 1, 2,
    // 3, 4 shows that inner streams are passed on one after another in arrival order, not as they
    // finish.
    outer.add(delayed(1, 60));
    outer.add(Stream<int>::fromValues({2, 3}));
    outer.add(delayed(4, 5));
    outer.close();
    // Waiting for done, which the concatenated stream's close sets, gives the slow first stream
    // time to finish.
    ASSERT_TRUE(processEventsUntil([&] { return done; }));
    EXPECT_EQ(values, (QList<int>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace vantrel
