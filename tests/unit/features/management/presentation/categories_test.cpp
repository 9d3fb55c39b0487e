/*
 * Tests the category features through a ProviderContainer wired to a real catalogue database. It
 * covers creating and renaming through the create-category use case, the dialog's view model, the
 * category list stream, and deleting categories and programs. Results are checked against the raw
 * tables. Listeners are kept on stream-backed providers while the test waits for their values.
 * selectedCategoryIdForEditionProvider decides whether a create call inserts or renames. When it
 * is empty, a new row gets a UUID id. When it holds an id, that row is updated.
 */
#include <gtest/gtest.h>

#include <QUuid>

#include "core/data/data_sources/command_local_persistent_data_source.h"
#include "core/data/data_sources/script_file_local_data_source.h"
#include "core/providers/data_source_providers.h"
#include "features/management/presentation/providers/use_cases_providers.h"
#include "features/management/presentation/viewmodels/create_category_viewmodel.h"
#include "unit/core/data/catalogue_test_support.h"

namespace vantrel {
namespace {

using test::awaitTask;
using test::processEventsUntil;

/// The category logic wired to a real catalogue database in a temporary working folder.
class CategoriesTest : public test::CatalogueTest {
protected:
    // Drops the kept subscriptions before the container that issued them, and both before the base
    // fixture's teardown runs.
    void TearDown() override {
        m_keepAlive.clear();
        container.reset();
        CatalogueTest::TearDown();
    }

    std::shared_ptr<CategoryDataSource> categories() {
        return container->read(categoryDataSourceProvider);
    }
    QString create(const QString& name) {
        // Returns the new id on success. On failure it records the error and returns an empty
        // string, so later steps can still run.
        const auto result = awaitTask(container->read(createCategoryUsecaseProvider)->call(name));
        EXPECT_TRUE(result.isSuccess()) << name.toStdString();
        return result.isSuccess() ? result.value() : QString();
    }
    /// The category names in table order, as the store delivers them.
    QStringList storedNames() {
        QStringList names;
        // Ordering by rowid shows insertion order, so a rename done in place keeps its position.
        for (const auto& row : raw().query("SELECT category_name FROM categories ORDER BY rowid"))
            names << row.first();
        return names;
    }
    // Holds a do-nothing listener on the provider until teardown, so the provider stays subscribed
    // while the test waits on its value.
    template <typename V>
    void keep(const ValueProvider<V>& p) {
        m_keepAlive.push_back(container->listen<V>(p, [](const V&) {}));
    }

    std::unique_ptr<ProviderContainer> container = std::make_unique<ProviderContainer>();
    std::vector<Subscription> m_keepAlive;
};

TEST_F(CategoriesTest, namesAreCheckedExactlyAsTyped) {
    create("Tools");
    // Only an exact duplicate and the empty string are refused. A different case, a trailing space
    // and a name of only spaces are all accepted, so names are neither trimmed nor case-folded.
    const struct {
        const char* name;
        const char* failureKey;  // nullptr: accepted
    } cases[] = {
        {"Tools", "entityAlreadyExists"},
        {"", "emptyFieldFailure"},
        {"tools", nullptr},
        {"Tools ", nullptr},
        {"   ", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = awaitTask(container->read(createCategoryUsecaseProvider)->call(c.name));
        if (!c.failureKey) {
            ASSERT_TRUE(result.isSuccess());
            // An accepted name returns the new row's id, which must parse as a UUID.
            EXPECT_FALSE(QUuid::fromString(result.value()).isNull())
                << result.value().toStdString();
            continue;
        }
        ASSERT_TRUE(result.isFailure());
        const auto& failure = result.failureValue();
        if (QString(c.failureKey) == "entityAlreadyExists") {
            ASSERT_TRUE(dynamic_cast<const EntityAlreadyExistFailure*>(failure.get()));
            // The duplicate failure carries the clashing name as its only message argument.
            EXPECT_EQ(failure->messageArguments(), QStringList{"Tools"});
        } else {
            ASSERT_TRUE(dynamic_cast<const EmptyFieldFailure*>(failure.get()));
            EXPECT_TRUE(failure->messageArguments().isEmpty());
        }
    }
    // Refused names write nothing, and accepted ones appear in the order they were created.
    EXPECT_EQ(storedNames(), (QStringList{"Tools", "tools", "Tools ", "   "}));
}

TEST_F(CategoriesTest, renamingWritesTheEditedRowAndRefusesAnyTakenName) {
    const QString tools = create("Tools");
    create("Games");
    // With an id selected, the use case renames that row instead of inserting a new one.
    container->set(selectedCategoryIdForEditionProvider, std::optional<QString>(tools));
    auto usecase = container->read(createCategoryUsecaseProvider);

    // Even keeping the edited row's own name is refused, so every stored name, including its own,
    // counts as taken.
    const auto same = awaitTask(usecase->call("Tools"));
    ASSERT_TRUE(same.isFailure());
    EXPECT_TRUE(dynamic_cast<const EntityAlreadyExistFailure*>(same.failureValue().get()));
    EXPECT_TRUE(awaitTask(usecase->call("Games")).isFailure());

    const auto renamed = awaitTask(usecase->call("Utilities"));
    ASSERT_TRUE(renamed.isSuccess());
    // The rename returns the existing id, and the row stays in place with its id unchanged.
    EXPECT_EQ(renamed.value(), tools);
    EXPECT_EQ(storedNames(), (QStringList{"Utilities", "Games"}));
    EXPECT_EQ(raw().scalar("SELECT id FROM categories WHERE category_name = 'Utilities'"), tools);
}

TEST_F(CategoriesTest, dialogLogicLoadsTheEditedNameAndKeepsTheFailureUntilReset) {
    const QString tools = create("Tools");
    keep(createCategoryViewModelProvider);
    // Without a selection, the dialog starts with an empty name and in create mode.
    EXPECT_EQ(container->read(categoryNameControllerProvider)->text(), "");
    EXPECT_FALSE(container->read(createCategoryViewModelProvider)->isEditing());

    container->set(selectedCategoryIdForEditionProvider, std::optional<QString>(tools));
    // The edited category loads asynchronously, so events are pumped until the name field shows
    // it.
    ASSERT_TRUE(processEventsUntil(
        [&] { return container->read(categoryNameControllerProvider)->text() == "Tools"; }));
    auto viewModel = container->read(createCategoryViewModelProvider);
    EXPECT_TRUE(viewModel->isEditing());
    EXPECT_EQ(viewModel->nameController(), container->read(categoryNameControllerProvider));

    int notifications = 0;
    QObject::connect(viewModel.get(), &ChangeNotifier::changed, [&] { ++notifications; });
    QStringList created;
    // Saving the unchanged name fails: the callback is not called, and exactly one change
    // notification reports the failure.
    awaitTask(viewModel->createCategory([&](const QString& id) { created << id; }));
    EXPECT_TRUE(created.isEmpty());
    ASSERT_TRUE(viewModel->createCategoryFailure());
    EXPECT_EQ(viewModel->createCategoryFailure()->messageArguments(), QStringList{"Tools"});
    EXPECT_EQ(notifications, 1);

    // The failure stays until it is reset explicitly. After the reset, a new name renames the row
    // and passes its existing id to the callback.
    viewModel->resetFailureMessage();
    EXPECT_FALSE(viewModel->createCategoryFailure());
    viewModel->nameController()->setText("Utilities");
    awaitTask(viewModel->createCategory([&](const QString& id) { created << id; }));
    EXPECT_EQ(created, QStringList{tools});
    EXPECT_FALSE(viewModel->createCategoryFailure());
    EXPECT_EQ(storedNames(), QStringList{"Utilities"});

    // Closing the dialog resets the id: the next one creates with an empty name.
    container->set(selectedCategoryIdForEditionProvider, std::optional<QString>());
    // Reading the view model again after clearing the selection gives one in create mode with an
    // empty name.
    viewModel = container->read(createCategoryViewModelProvider);
    EXPECT_FALSE(viewModel->isEditing());
    EXPECT_EQ(viewModel->nameController()->text(), "");
    viewModel->nameController()->setText("Games");
    awaitTask(viewModel->createCategory([&](const QString& id) { created << id; }));
    ASSERT_EQ(created.size(), 2);
    // This save created a row with a new id instead of touching the edited one.
    EXPECT_NE(created.last(), tools);
    EXPECT_EQ(storedNames(), (QStringList{"Utilities", "Games"}));
}

TEST_F(CategoriesTest, anUnknownIdForEditionLoadsNoCategory) {
    keep(selectedCategoryForEditionProvider);
    // An id that matches no row resolves to an empty optional once loaded, and the name field
    // stays empty.
    container->set(selectedCategoryIdForEditionProvider, std::optional<QString>("missing"));
    ASSERT_TRUE(processEventsUntil(
        [&] { return container->read(selectedCategoryForEditionProvider).hasValue(); }));
    EXPECT_FALSE(container->read(selectedCategoryForEditionProvider).value().has_value());
    EXPECT_EQ(container->read(categoryNameControllerProvider)->text(), "");
}

TEST_F(CategoriesTest, categoryListFollowsTheTableInOrder) {
    keep(getCategoriesUseCaseProvider);
    ASSERT_TRUE(processEventsUntil(
        [&] { return container->read(getCategoriesUseCaseProvider).hasValue(); }));
    // The list's first value is the empty table, and later values follow inserts in table order.
    EXPECT_TRUE(container->read(getCategoriesUseCaseProvider).value().isEmpty());
    create("Tools");
    create("Games");
    auto names = [&] {
        QStringList out;
        for (const auto& c : container->read(getCategoriesUseCaseProvider)
                                 .valueOrNull()
                                 .value_or(QList<Category>()))
            out << c.categoryName();
        return out;
    };
    // Updates arrive through the event loop, so the test waits until both inserts are delivered.
    ASSERT_TRUE(processEventsUntil([&] { return names().size() == 2; }));
    EXPECT_EQ(names(), (QStringList{"Tools", "Games"}));
}

TEST_F(CategoriesTest, deletingACategoryTakesItsProgramsCommandsAndScriptRecords) {
    const QString tools = create("Tools");
    const QString games = create("Games");
    auto programs = container->read(programDataSourceProvider);
    CommandLocalPersistentDataSource commands(container->read(mainDatabaseProvider));
    ScriptFileLocalDataSource scripts(container->read(mainDatabaseProvider));
    awaitTask(programs->insert(test::program("p1", tools)));
    awaitTask(programs->insert(
        test::program("p2", tools, "Scripted", ProgramCommandStorageType::script)));
    awaitTask(programs->insert(test::program("p3", games)));
    awaitTask(commands.insertAll({test::execAt("c1", "p1", 0), test::copyAt("c2", "p1", 1),
                                  test::makeDirAt("c3", "p3", 0)}));
    awaitTask(scripts.insert(ScriptFile("", "p2", FileSystemEntity::file("setup.vts"))));

    // Deleting tools removes p1 and p2, together with p1's execute and copy commands and p2's
    // script record. p3 and its make-directory command remain.
    awaitTask(container->read(deleteSingleCategoryUsecaseProvider)->call(tools));
    auto db = raw();
    EXPECT_EQ(storedNames(), QStringList{"Games"});
    EXPECT_EQ(db.scalar("SELECT group_concat(id) FROM programs"), "p3");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM commands_execute_table"), "0");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM commands_copy"), "0");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM commands_make_dir"), "1");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM script_files"), "0");

    // Unknown ids are accepted without an error and remove nothing.
    awaitTask(container->read(deleteSingleCategoryUsecaseProvider)->call("missing"));
    awaitTask(container->read(deleteSingleProgramUsecaseProvider)->call("missing"));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM programs"), "1");
    // Deleting a single program also removes its commands but leaves its category in place.
    awaitTask(container->read(deleteSingleProgramUsecaseProvider)->call("p3"));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM programs"), "0");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM commands_make_dir"), "0");
    EXPECT_EQ(storedNames(), QStringList{"Games"});
}

}  // namespace
}  // namespace vantrel
