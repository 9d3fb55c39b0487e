/*
 * Tests that KeyedListModel moves from one list of keyed rows to another with row-level signals
 * (insert, remove, move, dataChanged) and no model reset, and that a view model following
 * providers drives it the same way. Lists are written as compact "key:value" texts, built into
 * rows by rowsOf and read back by textOf, so each case reads as before and after. A
 * QAbstractItemModelTester in fatal mode watches each diff, so any breach of the Qt model contract
 * ends the test. The last test checks that an auto-disposed provider lives only while a view model
 * follows it.
 */
#include "core/viewmodels/keyed_list_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringList>

#include "core/providers/provider_container.h"
#include "core/providers/provider_view_model.h"

using namespace vantrel;

namespace {

using Row = KeyedListModel::Row;

/// Rows "key:value" from a compact text such as "a:1 b:2".
std::vector<Row> rowsOf(const QString& text) {
    std::vector<Row> rows;
    for (const QString& item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto parts = item.split(QLatin1Char(':'));
        // parts.value(1) gives an empty string when an item has no colon, so "a" becomes key a
        // with an empty value; each row holds one value, matching the single "label" role.
        rows.push_back({parts.at(0), {parts.value(1)}});
    }
    return rows;
}

// Joins each row's key and first value, the inverse of rowsOf, so a model compares directly with
// the expected text.
QString textOf(const KeyedListModel& model) {
    QStringList items;
    for (const auto& row : model.rows()) items << row.key + ":" + row.values.at(0).toString();
    return items.join(QLatin1Char(' '));
}

// What the move from before to after must produce.
struct DiffCase {
    const char* name;
    const char* before;
    const char* after;
    int inserted;  ///< rows inserted, summed over the signals
    // rows removed, summed over the signals
    int removed;
    // rowsMoved signals
    int moved;
    int changed;  ///< dataChanged signals
};

// Names the case in test output instead of printing its bytes.
void PrintTo(const DiffCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyedDiff : public ::testing::TestWithParam<DiffCase> {};

TEST_P(KeyedDiff, reachesTheNewListWithRowSignalsOnly) {
    const auto& c = GetParam();
    KeyedListModel model({"label"});
    model.setRows(rowsOf(c.before));
    // Attached after the first fill, so it checks only the diff under test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    // Rows are summed as last - first + 1 over each signal because one signal may cover a run: in
    // insertRuns, a, then c and x, then e are three runs holding four rows.
    int inserted = 0, removed = 0;
    QObject::connect(
        &model, &QAbstractItemModel::rowsInserted,
        [&](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int first, int last) { removed += last - first + 1; });
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    model.setRows(rowsOf(c.after));

    EXPECT_EQ(textOf(model), QString::fromUtf8(c.after));
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(inserted, c.inserted);
    EXPECT_EQ(removed, c.removed);
    EXPECT_EQ(moved.count(), c.moved);
    EXPECT_EQ(changed.count(), c.changed);
    // After every diff the key index must agree with the row order, or lookup by key would find
    // stale positions.
    for (int i = 0; i < model.count(); ++i) {
        EXPECT_EQ(model.indexOf(model.rows().at(i).key), i);
    }
}

// Worked example, "everything": from a b c d to d x b, a and c are removed, d moves to the front,
// x is inserted and b's value goes from 2 to 5, giving 1 inserted, 2 removed, 1 move and 1 change.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyedDiff,
    ::testing::Values(DiffCase{"fill", "", "a:1 b:2 c:3", 3, 0, 0, 0},
                      DiffCase{"same", "a:1 b:2", "a:1 b:2", 0, 0, 0, 0},
                      DiffCase{"oneValue", "a:1 b:2 c:3", "a:1 b:9 c:3", 0, 0, 0, 1},
                      DiffCase{"removeMiddleAndEnds", "a:1 b:2 c:3 d:4 e:5", "b:2 d:4", 0, 3, 0, 0},
                      DiffCase{"insertRuns", "b:2 d:4", "a:1 b:2 c:3 x:0 d:4 e:5", 4, 0, 0, 0},
                      DiffCase{"moveUp", "a:1 b:2 c:3", "c:3 a:1 b:2", 0, 0, 1, 0},
                      DiffCase{"moveAndChange", "a:1 b:2 c:3", "c:7 a:1 b:2", 0, 0, 1, 1},
                      DiffCase{"everything", "a:1 b:2 c:3 d:4", "d:4 x:1 b:5", 1, 2, 1, 1},
                      DiffCase{"clear", "a:1 b:2", "", 0, 2, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyedListModelTest, aRepeatedKeyKeepsItsFirstRowAndUpdateRowTouchesOneRow) {
    KeyedListModel model({"label"});
    model.setRows(rowsOf("a:1 b:2 a:3"));
    // The second a is dropped and the first keeps its value 1.
    EXPECT_EQ(textOf(model), "a:1 b:2");

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // updateRow returns whether the key exists, not whether the value changed; only b's change is
    // signalled.
    EXPECT_TRUE(model.updateRow("b", {"5"}));
    EXPECT_TRUE(model.updateRow("a", {"1"}));  // no change, no signal
    // An unknown key reports false and changes nothing.
    EXPECT_FALSE(model.updateRow("zz", {"1"}));
    ASSERT_EQ(changed.count(), 1);
    // The signal's top-left index points at b's row, 1.
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(model.valueAt(1, "label"), QVariant("5"));
}

// ---- a view model over providers ---------------------------------------------------------

VANTREL_PROVIDER(StateProvider<QStringList>, names, Lifetime::kept, [](Ref&) {
    return QStringList{"ada", "bob"};
});
VANTREL_PROVIDER(StateProvider<QString>, highlighted, Lifetime::autoDispose,
                 [](Ref&) { return QString(); });

/// Shows names with a flag on the highlighted one, as a screen's pane would.
class NamesViewModel : public ProviderViewModel {
public:
    // Two roles per row: the name, and whether it equals the highlighted name.
    KeyedListModel model{{"name", "highlighted"}};

protected:
    // Each callback stores its value and rebuilds every row; setRows then diffs against the shown
    // rows, so a change in either provider arrives as row signals, not a reset.
    void start() override {
        follow(names, [this](const QStringList& v) {
            m_names = v;
            refresh();
        });
        follow(highlighted, [this](const QString& v) {
            m_highlighted = v;
            refresh();
        });
    }

private:
    void refresh() {
        std::vector<Row> rows;
        // The name is both key and first value, so a row keeps its identity across rebuilds.
        for (const auto& n : m_names) rows.push_back({n, {n, n == m_highlighted}});
        model.setRows(std::move(rows));
    }
    QStringList m_names;
    QString m_highlighted;
};

TEST(ProviderViewModelTest, followsTwoProvidersAndChangesRowsInPlace) {
    ProviderContainer container;
    auto vm = std::make_unique<NamesViewModel>();
    vm->attach(container);
    // After attach the model already holds the two initial names.
    EXPECT_EQ(vm->model.count(), 2);

    QSignalSpy reset(&vm->model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&vm->model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&vm->model, &QAbstractItemModel::rowsInserted);
    // Highlighting bob changes row 1 in place, one dataChanged; adding cy then inserts one row and
    // leaves the other rows' data alone, so exactly one change is seen.
    container.set(highlighted, QStringLiteral("bob"));
    container.set(names, QStringList{"ada", "bob", "cy"});

    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(vm->model.valueAt(1, "highlighted"), QVariant(true));

    // While the view model lives, the auto-disposed state it follows lives; then it goes.
    vm.reset();
    // Disposal is expected only after pending events run, so they are processed before the checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(container.exists(highlighted));
    // names is kept, so it outlives the view model that followed it.
    EXPECT_TRUE(container.exists(names));
}

}  // namespace
