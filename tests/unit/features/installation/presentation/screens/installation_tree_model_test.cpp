/*
 * Tests for the model that flattens a category, program and command tree into rows, read by role
 * name through valueAt: kind, depth, title, details, icon, run and shown states, and translated
 * texts. The fixture gives the model an English translator before each test. Calling show() again
 * with a new list holding the same node pointers is expected to emit dataChanged only for rows
 * whose state changed. A different tree replaces the rows. refresh() re-reads states changed in
 * place, and setRunStopped() changes what rows still under way show. The static failureText and
 * baseName are checked on their own.
 */
#include "features/installation/presentation/screens/installation_screen/installation_tree_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/data/entities/commands/exit_code.h"
#include "core/localization/localization_service.h"
#include "features/installation/domain/failures/failure_file_not_found.h"
#include "features/installation/domain/failures/failure_file_operation.h"
#include "features/installation/domain/failures/failure_refused.h"
#include "features/installation/domain/failures/failure_timed_out.h"
#include "features/installation/domain/failures/failure_unexpected_exit_code.h"
#include "features/installation/domain/failures/failure_unsupported_command.h"
#include "support/install_run_helpers.h"
#include "support/isolated_preferences.h"

namespace vantrel {
namespace {

using testing::makeTree;

class InstallationTreeModelTest : public ::testing::Test {
protected:
    // Every state and failure text goes through the translator, so it is set before any test calls
    // show(); the Spanish test swaps it later.
    void SetUp() override { model.setTranslator(translator); }

    // Reads a row by role name, converting the UTF-8 literal, so the tests need no QModelIndex or
    // role numbers.
    [[nodiscard]] QVariant value(int row, const char* role) const {
        return model.valueAt(row, QString::fromUtf8(role));
    }
    /// "kind depth title (state)" of each row.
    [[nodiscard]] QStringList lines() const {
        QStringList result;
        for (int row = 0; row < model.count(); ++row) {
            // One row formats as, for example, "command 2 Copy ()", where empty parentheses mean
            // the node has no state text yet.
            result << QStringLiteral("%1 %2 %3 (%4)")
                          .arg(value(row, "nodeKind").toString(),
                               QString::number(value(row, "depth").toInt()),
                               value(row, "title").toString(), value(row, "stateText").toString());
        }
        return result;
    }

    // Declared first, so it is built before the container and translator below, because members
    // are initialised in declaration order.
    testing::IsolatedPreferences preferences{Locale("en", "US")};
    ProviderContainer container;
    std::shared_ptr<Translator> translator = container.read(translatorProvider);
    InstallationTreeModel model;
};

// Builds one category "Tools" with one program "Editor" that has one command of each of the five
// kinds, with ordinals 0 to 4. The paths mix both separators, spaces and a trailing backslash so
// that the details exercise baseName.
FeedTree treeWithEveryKind() {
    FeedTree tree = makeTree({{"Tools", {{"Editor", {}}}}});
    auto& commands = tree.first()->programs.first()->commands;
    const QList<BaseCommand> records{
        CommandCopy("", "p", 0, FileSystemEntity::directory("install\\a\\setup files"),
                    FileSystemEntity::directory("C:\\Program Files\\Editor\\")),
        CommandMove("", "p", 1, FileSystemEntity::file("downloads/readme.txt"),
                    FileSystemEntity::file("docs/read me.txt")),
        CommandDelete("", "p", 2, FileSystemEntity::directory("install\\old cache"), true),
        CommandExecute("", "p", 3, FileSystemEntity::file("install\\setup.exe"), 0, {"/S"}),
        CommandMakeDir("", "p", 4, FileSystemEntity::directory("install\\plugins")),
    };
    for (const BaseCommand& record : records) {
        // Each plain record is wrapped in an InteractableCommand, which carries the run state and
        // failure that the model shows.
        commands.append(std::make_shared<InteractableCommand>(record));
    }
    return tree;
}

TEST_F(InstallationTreeModelTest, showsEveryNodeWithItsDetailsAndNoStateBeforeItIsReached) {
    model.show(treeWithEveryKind());

    // There are seven rows: the category at depth 0, the program at depth 1, and five commands at
    // depth 2, titled by their kind.
    EXPECT_EQ(lines(), (QStringList{"category 0 Tools ()", "program 1 Editor ()",
                                    "command 2 Copy ()", "command 2 Move ()", "command 2 Delete ()",
                                    "command 2 Run ()", "command 2 Make folder ()"}));
    // Copy and Move show only base names, for example "C:\Program Files\Editor\" gives "Editor",
    // while Delete, Run and Make folder show the full path.
    EXPECT_EQ(value(2, "details").toStringList(), (QStringList{"Copy: setup files", "To: Editor"}));
    EXPECT_EQ(value(3, "details").toStringList(),
              (QStringList{"Move: readme.txt", "To: read me.txt"}));
    EXPECT_EQ(value(4, "details").toStringList(), QStringList{"Delete: install\\old cache"});
    EXPECT_EQ(value(5, "details").toStringList(), QStringList{"Run: install\\setup.exe"});
    EXPECT_EQ(value(6, "details").toStringList(), QStringList{"Make folder: install\\plugins"});
    EXPECT_TRUE(value(0, "iconSource").toString().endsWith("ic_category.svg"));
    EXPECT_TRUE(value(1, "iconSource").toString().endsWith("ic_deployment_package.svg"));
    EXPECT_TRUE(value(2, "iconSource").toString().endsWith("ic_terminal.svg"));
    EXPECT_EQ(value(2, "executionState").toString(), "idle");
    // commandCount counts only the five command rows, not all seven rows.
    EXPECT_EQ(model.commandCount(), 5);
    EXPECT_EQ(model.finishedCount(), 0);
}

TEST_F(InstallationTreeModelTest, aSnapshotOfTheSameTreeChangesOnlyTheRowsWhoseStateChanged) {
    // The rows are 0 A, 1 p1, 2 a1, 3 a2, 4 p2, 5 b1, 6 B, 7 p3 and 8 c1.
    const FeedTree tree =
        makeTree({{"A", {{"p1", {"a1", "a2"}}, {"p2", {"b1"}}}}, {"B", {{"p3", {"c1"}}}}});
    model.show(tree);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    // The states are changed on the shared nodes themselves. The new list passed to show() holds
    // the same pointers, so the model should see them as the same rows.
    tree[0]->executionState = ExecutionState::executing;
    tree[0]->programs[0]->executionState = ExecutionState::executing;
    tree[0]->programs[0]->commands[0]->executionState = ExecutionState::executed;
    tree[0]->programs[0]->commands[1]->executionState = ExecutionState::failed;
    tree[0]->programs[0]->commands[1]->failure = std::make_shared<FailureUnexpectedExitCode>(3, 0);
    model.show(FeedTree(tree.cbegin(), tree.cend()));  // a new list of the same nodes

    QList<int> changedRows;
    // Each dataChanged signal covers the range from top to bottom. A row may be covered more than
    // once, so the rows are collected, sorted and deduplicated before comparing.
    for (const QList<QVariant>& signal : changes) {
        const auto top = signal.at(0).toModelIndex();
        const auto bottom = signal.at(1).toModelIndex();
        for (int row = top.row(); row <= bottom.row(); ++row) changedRows << row;
    }
    std::sort(changedRows.begin(), changedRows.end());
    changedRows.erase(std::unique(changedRows.begin(), changedRows.end()), changedRows.end());
    // Only A, p1 and its two commands changed state, and no reset, insert, remove or move may
    // replace the rows.
    EXPECT_EQ(changedRows, (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(resets.size() + inserts.size() + removes.size() + moves.size(), 0);
    EXPECT_EQ(value(3, "stateText").toString(), "failed");
    EXPECT_EQ(value(3, "failureText").toString(), "Exit code 3, expected 0.");
    // Executed and failed both count as finished; the failure counts as one that ended its
    // program.
    EXPECT_EQ(model.finishedCount(), 2);
    EXPECT_EQ(model.failedCount(), 1);

    // The last changes of an aborted run come without a snapshot: a refresh shows them.
    changes.clear();
    // Row 1 (p1) shows "done", rows 0 and 6 show "aborted", and row 4 (p2) is never touched, so
    // its text stays empty.
    tree[0]->programs[0]->executionState = ExecutionState::executed;
    tree[0]->executionState = ExecutionState::aborted;
    tree[1]->executionState = ExecutionState::aborted;
    model.refresh();
    EXPECT_EQ(value(0, "stateText").toString(), "aborted");
    EXPECT_EQ(value(1, "stateText").toString(), "done");
    EXPECT_EQ(value(6, "stateText").toString(), "aborted");
    EXPECT_EQ(value(4, "stateText").toString(), "") << "the skipped program stays idle";
    EXPECT_EQ(resets.size() + inserts.size() + removes.size(), 0);
}

/// "title shownState (stateText)" of each row, with the run's own state when it differs.
QStringList shownLines(const InstallationTreeModel& model) {
    QStringList result;
    for (int row = 0; row < model.count(); ++row) {
        const QString run = model.valueAt(row, "executionState").toString();
        const QString shown = model.valueAt(row, "shownState").toString();
        result << QStringLiteral("%1 %2%3 (%4)")
                      .arg(model.valueAt(row, "title").toString(), shown,
                           run == shown ? QString() : QStringLiteral(" [run: %1]").arg(run),
                           model.valueAt(row, "stateText").toString());
    }
    return result;
}

// Holding the second command of p1 makes its program and category show paused, while their run
// state stays executing.
TEST_F(InstallationTreeModelTest, aHeldCommandShowsItsProgramAndCategoryPausedUntilItRuns) {
    const FeedTree tree =
        makeTree({{"A", {{"p1", {"a1", "a2"}}, {"p2", {"b1"}}}}, {"B", {{"p3", {"c1"}}}}});
    model.show(tree);
    tree[0]->executionState = ExecutionState::executing;
    tree[0]->programs[0]->executionState = ExecutionState::executing;
    tree[0]->programs[0]->commands[0]->executionState = ExecutionState::executed;
    tree[0]->programs[0]->commands[1]->executionState = ExecutionState::paused;
    model.show(FeedTree(tree.cbegin(), tree.cend()));

    // Commands made by makeTree are titled by their kind, so every command row reads "Make
    // folder".
    EXPECT_EQ(shownLines(model), (QStringList{
                                     "A paused [run: executing] (paused)",
                                     "p1 paused [run: executing] (paused)",
                                     "Make folder executed (done)",
                                     "Make folder paused (paused)",
                                     "p2 idle ()",
                                     "Make folder idle ()",
                                     "B idle ()",
                                     "p3 idle ()",
                                     "Make folder idle ()",
                                 }));

    // Resumed: the held command starts, and so its program and category run again.
    tree[0]->programs[0]->commands[1]->executionState = ExecutionState::executing;
    model.show(FeedTree(tree.cbegin(), tree.cend()));
    EXPECT_EQ(shownLines(model).mid(0, 4), (QStringList{
                                               "A executing (running)",
                                               "p1 executing (running)",
                                               "Make folder executed (done)",
                                               "Make folder executing (running)",
                                           }));
}

TEST_F(InstallationTreeModelTest, aRunStoppedByAnErrorShowsWhatWasUnderWayStoppedAndTheRestIdle) {
    // The rows are 0 A, 1 p1, 2 a1, 3 a2, 4 a3, 5 p2, 6 b1, 7 B, 8 p3 and 9 c1.
    const FeedTree tree =
        makeTree({{"A", {{"p1", {"a1", "a2", "a3"}}, {"p2", {"b1"}}}}, {"B", {{"p3", {"c1"}}}}});
    model.show(tree);
    // The run marks the command under way failed and ends with its error.
    tree[0]->executionState = ExecutionState::executing;
    tree[0]->programs[0]->executionState = ExecutionState::executing;
    tree[0]->programs[0]->commands[0]->executionState = ExecutionState::executed;
    tree[0]->programs[0]->commands[1]->executionState = ExecutionState::failed;
    model.show(FeedTree(tree.cbegin(), tree.cend()));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    // After the stop, rows still executing show "stopped". Finished commands keep their own state,
    // and untouched rows stay idle.
    model.setRunStopped(true);

    EXPECT_TRUE(model.runStopped());
    EXPECT_EQ(shownLines(model), (QStringList{
                                     "A stopped [run: executing] (stopped)",
                                     "p1 stopped [run: executing] (stopped)",
                                     "Make folder executed (done)",
                                     "Make folder failed (failed)",
                                     "Make folder idle ()",
                                     "p2 idle ()",
                                     "Make folder idle ()",
                                     "B idle ()",
                                     "p3 idle ()",
                                     "Make folder idle ()",
                                 }));
    EXPECT_EQ(changes.size(), 2) << "only the rows of the category and the program change";
    EXPECT_EQ(resets.size(), 0);

    // A command held by a pause when the run stopped is not under way either.
    tree[0]->programs[0]->commands[2]->executionState = ExecutionState::paused;
    model.refresh();
    EXPECT_EQ(model.valueAt(4, "shownState").toString(), "stopped");
    EXPECT_EQ(model.valueAt(0, "shownState").toString(), "stopped");
}

TEST_F(InstallationTreeModelTest, theShownStatesHaveTheirTextsInSpanish) {
    // Built before spanishContainer, so the translator read from that container is the Spanish
    // one.
    testing::IsolatedPreferences spanishPreferences{Locale("es")};
    ProviderContainer spanishContainer;
    model.setTranslator(spanishContainer.read(translatorProvider));
    const FeedTree tree = makeTree({{"A", {{"p1", {"a1"}}}}});
    tree[0]->executionState = ExecutionState::executing;
    tree[0]->programs[0]->executionState = ExecutionState::executing;
    tree[0]->programs[0]->commands[0]->executionState = ExecutionState::paused;
    // The states are set before the first show(), so the rows already carry them and row 0 (the
    // category) shows paused.
    model.show(tree);
    EXPECT_EQ(model.valueAt(0, "stateText").toString(), "en pausa");
    model.setRunStopped(true);
    EXPECT_EQ(model.valueAt(0, "stateText").toString(), "detenido");
    // A timeout of 3600 seconds is written as "1 h" in the text.
    EXPECT_EQ(InstallationTreeModel::failureText(FailureTimedOut(std::chrono::seconds(3600)),
                                                 *spanishContainer.read(translatorProvider)),
              "No terminó en el plazo de 1 h y se detuvo.");
}

TEST_F(InstallationTreeModelTest, anotherTreeReplacesTheRows) {
    // The second tree's nodes are new objects, so it is expected to replace every row, and
    // commandCount follows the new tree's two commands.
    model.show(makeTree({{"A", {{"p1", {"a1"}}}}}));
    model.show(makeTree({{"B", {{"p2", {"b1", "b2"}}}}}));

    EXPECT_EQ(lines(), (QStringList{"category 0 B ()", "program 1 p2 ()",
                                    "command 2 Make folder ()", "command 2 Make folder ()"}));
    EXPECT_EQ(model.commandCount(), 2);
}

TEST_F(InstallationTreeModelTest, eachFailureKindIsToldWithItsDetails) {
    struct Case {
        std::shared_ptr<InstallFailure> failure;
        const char* text;
    };
    const Case cases[] = {
        {std::make_shared<FailureUnexpectedExitCode>(3, 0), "Exit code 3, expected 0."},
        {std::make_shared<FailureUnexpectedExitCode>(0, 3010), "Exit code 0, expected 3010."},
        {std::make_shared<FailureUnexpectedExitCode>(9, 0, true),
         "The program stopped abnormally; exit code 0 was expected."},
        // Windows codes keep their 32 bits and are shown unsigned.
        {std::make_shared<FailureUnexpectedExitCode>(3221225477u, 0),
         "Exit code 3221225477, expected 0."},
        {std::make_shared<FailureUnexpectedExitCode>(0, *exit_codes::parse(u"-1073741819")),
         "Exit code 0, expected 3221225477."},
        {std::make_shared<FailureTimedOut>(std::chrono::seconds(90)),
         "Did not finish within 1 min 30 s and was ended."},
        {std::make_shared<FailureFileNotFound>("install\\setup files\\setup.exe"),
         "Not found: install\\setup files\\setup.exe"},
        {std::make_shared<FailureUnsupportedCommand>(CommandName::move),
         "Commands of the kind \"Move\" are not supported."},
        {std::make_shared<FailureFileOperation>(FileOperation::write, "install\\app\\a.dll",
                                                "Permission denied"),
         "Could not write install\\app\\a.dll: Permission denied"},
        {std::make_shared<FailureFileOperation>(FileOperation::createFolder, "install\\app",
                                                "File exists"),
         "Could not create the folder install\\app: File exists"},
        {std::make_shared<FailureFileOperation>(FileOperation::start, "install\\setup.exe",
                                                "Argument list too long"),
         "Could not start install\\setup.exe: Argument list too long"},
        {std::make_shared<FailureRefused>(RefusalReason::workingFolder, "install\\.."),
         "Not done: install\\.. is the working folder or holds it."},
        {std::make_shared<FailureRefused>(RefusalReason::catalogue, "data"),
         "Not done: data is or holds the program catalogue."},
        {std::make_shared<FailureRefused>(RefusalReason::nulCharacter,
                                          QStringLiteral("a") + QChar(0) + "b"),
         "Not done: \"a\\0b\" holds a NUL character, which no path or argument can hold."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InstallationTreeModel::failureText(*c.failure, *translator), c.text);
    }
}

TEST_F(InstallationTreeModelTest, theBaseNameIsTheLastComponentWhateverTheSeparator) {
    // baseName takes the last component after either kind of separator and skips a trailing
    // separator. A name with no separator is returned whole, and an empty path gives an empty
    // result.
    const std::pair<const char*, const char*> cases[] = {
        {"install\\a\\setup files", "setup files"},
        {"install/a/setup.exe", "setup.exe"},
        {"C:\\Program Files\\Editor\\", "Editor"},
        {"setup.exe", "setup.exe"},
        {"", ""},
    };
    for (const auto& [path, base] : cases) {
        EXPECT_EQ(InstallationTreeModel::baseName(path), base) << path;
    }
}

}  // namespace
}  // namespace vantrel
