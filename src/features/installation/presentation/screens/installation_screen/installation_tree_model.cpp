/*
 * Turns a snapshot of categories, programs and commands into flat rows, one per node in
 * depth-first order, and keeps those rows in step with the run's states. show() compares the
 * snapshot with the tree held. A different tree goes through rebuild(), which reads every node,
 * refills the parallel vectors and resets the counters and the frontier. The same tree goes
 * through refresh(). refresh() and setRunStopped() call update(), which rewrites a row only when
 * the node's state, failure or shown state differ, and keeps the command counts in step. m_nodes,
 * m_depths, m_titles and m_keys share their indexes with the rows.
 */
#include "features/installation/presentation/screens/installation_screen/installation_tree_model.h"

#include "features/installation/domain/usecases/calculate_installation_progress_usecase.h"

namespace vantrel {

namespace {

// Prefix of every row's icon source: the icon is this prefix followed by a file name.
const QString kIconFolder = QStringLiteral("image://vectors/icons/");

/// Whether the program's command is held by a pause.
bool holdsPausedCommand(const InteractableProgram& program) {
    // Commands are scanned in order and the scan stops at the first idle command, so a paused
    // command after an idle one is not counted.
    for (const InteractableCommandPtr& command : program.commands) {
        if (command->executionState == ExecutionState::paused) return true;
        if (command->executionState == ExecutionState::idle) break;
    }
    return false;
}

/// Whether a command of the category is held by a pause.
bool holdsPausedCommand(const InteractableCategory& category) {
    // Only an executing program is searched for a paused command, and the scan stops at the first
    // idle program, as in the command overload.
    for (const InteractableProgramPtr& program : category.programs) {
        if (program->executionState == ExecutionState::executing && holdsPausedCommand(*program)) {
            return true;
        }
        if (program->executionState == ExecutionState::idle) break;
    }
    return false;
}

// Whether refresh() may move its frontier past a node: a command once isFinished says so, a
// program only once executed or failed. Categories never reach this test.
bool settled(ExecutionState state, bool command) {
    if (command) return CalculateInstallationProgressUsecase::isFinished(state);
    return state == ExecutionState::executed || state == ExecutionState::failed;
}

}  // namespace

// valuesOf() returns its eleven values in this same order.
InstallationTreeModel::InstallationTreeModel(QObject* parent)
    : KeyedListModel({"nodeKind", "depth", "title", "iconSource", "executionState", "shownState",
                      "stateText", "details", "failureText", "output", "restartNeeded"},
                     parent) {}

void InstallationTreeModel::setTranslator(std::shared_ptr<Translator> translator) {
    m_translator = std::move(translator);
    // Rebuilding redoes every row, so titles, details and state texts take the new translator.
    // With no tree held there is nothing to redo.
    if (!m_tree.isEmpty()) rebuild(m_tree);
}

bool InstallationTreeModel::shows(const FeedTree& snapshot) const {
    // An empty model never counts as showing a snapshot, so the first show() always rebuilds.
    // Categories are compared element by element in order, so the same categories in another order
    // also rebuild.
    if (m_nodes.empty() || snapshot.size() != m_tree.size()) return false;
    for (qsizetype i = 0; i < snapshot.size(); ++i) {
        if (snapshot.at(i) != m_tree.at(i)) return false;
    }
    return true;
}

void InstallationTreeModel::show(const FeedTree& snapshot) {
    if (!shows(snapshot)) {
        rebuild(snapshot);
        return;
    }
    refresh();
}

void InstallationTreeModel::refresh() {
    // Category rows are updated only here, on every call, wherever the frontier is; the scan below
    // skips them.
    for (size_t index : m_categoryIndexes) update(index);
    // The run goes through the tree in order: past the settled nodes, the nodes it changed
    // since the last look end at the first program it has not reached.
    for (size_t i = m_frontier; i < m_nodes.size(); ++i) {
        const Node& node = m_nodes[i];
        if (node.kind == Kind::category) continue;
        update(i);
        // The first idle program ends the scan after its own row is updated. Its commands and
        // every node after it are left alone.
        if (node.kind == Kind::program && node.state == ExecutionState::idle) break;
    }
    // The frontier moves over categories and settled nodes and stops at the first open one. For
    // example, with nodes category, executed program, finished command, executing program and a
    // frontier of 0, it ends at 3.
    while (m_frontier < m_nodes.size()) {
        const Node& node = m_nodes[m_frontier];
        if (node.kind != Kind::category && !settled(node.state, node.kind == Kind::command)) break;
        ++m_frontier;
    }
}

void InstallationTreeModel::setRunStopped(bool stopped) {
    // A repeated flag returns early. A change updates every row, not only those past the frontier,
    // because any node under way may start or stop showing "stopped".
    if (stopped == m_runStopped) return;
    m_runStopped = stopped;
    for (size_t i = 0; i < m_nodes.size(); ++i) update(i);
}

void InstallationTreeModel::addToCounts(const Node& node, int sign) {
    // Callers pass -1 with the old state and 1 with the new one, so a command is counted at most
    // once in each total. A failure enters m_failedCount only when its command does not continue
    // on failure.
    if (CalculateInstallationProgressUsecase::isFinished(node.state)) m_finishedCount += sign;
    if (node.state == ExecutionState::failed && !node.command->command.continuesOnFailure()) {
        m_failedCount += sign;
    }
}

QString InstallationTreeModel::shownStateOf(const Node& node) const {
    // The state is read live from the item rather than from node.state, so it can differ from the
    // stored state until update() copies it over.
    const ExecutionState state = node.item->executionState;
    // A failure that lets its program go on, and a program that had one, say so.
    if (node.kind == Kind::command && node.command->failureIgnored()) {
        return QStringLiteral("failedIgnored");
    }
    if (node.kind == Kind::program && state == ExecutionState::executed &&
        static_cast<const InteractableProgram&>(*node.item).warnings() > 0) {
        return QStringLiteral("executedWithWarnings");
    }
    const bool underWay = state == ExecutionState::executing || state == ExecutionState::paused;
    // After a stop, executing and paused nodes show "stopped", and this takes precedence over the
    // pause check below.
    if (m_runStopped && underWay) return QStringLiteral("stopped");
    if (state == ExecutionState::executing) {
        // An executing program or category shows "paused" when a command inside it is paused. A
        // command has nothing under it, so it keeps its own state.
        const bool held =
            node.kind == Kind::program
                ? holdsPausedCommand(static_cast<const InteractableProgram&>(*node.item))
            : node.kind == Kind::category
                ? holdsPausedCommand(static_cast<const InteractableCategory&>(*node.item))
                : false;
        if (held) return executionStateName(ExecutionState::paused);
    }
    return executionStateName(state);
}

void InstallationTreeModel::rebuild(const FeedTree& snapshot) {
    // The tree is copied before anything else, so the item pointers the nodes take below stay
    // alive as long as the rows that use them.
    m_tree = FeedTree(snapshot.cbegin(), snapshot.cend());
    m_nodes.clear();
    m_depths.clear();
    m_titles.clear();
    m_categoryIndexes.clear();
    // The frontier and the counts start over. The refresh() at the end moves the frontier past the
    // settled start of the new tree.
    m_frontier = 0;
    m_commandCount = 0;
    m_finishedCount = 0;
    m_failedCount = 0;
    std::vector<Row> rows;
    // Each node's shown state is set before its row is built, so the row's state text matches it.
    // Only command nodes enter the counts. The vectors grow together, so one index reaches a node,
    // its depth and its title.
    auto add = [&](Node node, const QString& key, int depth, QString title) {
        node.shown = shownStateOf(node);
        if (node.kind == Kind::command) {
            ++m_commandCount;
            addToCounts(node, 1);
        }
        rows.push_back(rowOf(node, key, depth, title));
        m_nodes.push_back(node);
        m_depths.push_back(depth);
        m_titles.push_back(std::move(title));
    };
    for (const InteractableCategoryPtr& category : m_tree) {
        // Keys nest. A category is "c/" plus its id, a program adds "/p/" plus its id, and a
        // command adds its position, e.g. "c/A/p/B/0" for the first command. The position keeps
        // two commands of one program apart.
        const QString categoryKey = QStringLiteral("c/") + category->category.id();
        // This is recorded before add() pushes the node, so it holds the category's own index.
        m_categoryIndexes.push_back(m_nodes.size());
        add(Node{Kind::category, category.get(), nullptr, category->executionState, nullptr, {}},
            categoryKey, 0, category->category.categoryName());
        for (const InteractableProgramPtr& program : category->programs) {
            const QString programKey = categoryKey + QStringLiteral("/p/") + program->program.id();
            add(Node{Kind::program, program.get(), nullptr, program->executionState, nullptr, {}},
                programKey, 1, program->program.name());
            for (qsizetype c = 0; c < program->commands.size(); ++c) {
                const InteractableCommandPtr& command = program->commands.at(c);
                // A command gets an empty title here; valuesOf() writes its title from the command
                // kind through the translator.
                add(Node{Kind::command,
                         command.get(),
                         command.get(),
                         command->executionState,
                         command->failure.get(),
                         {}},
                    programKey + QStringLiteral("/") + QString::number(c), 2, QString());
            }
        }
    }
    setRows(std::move(rows));
    // The keys are taken from the rows the model now holds, so m_keys[i] is the key update()
    // passes for node i.
    m_keys.clear();
    for (const Row& row : this->rows()) m_keys.push_back(row.key);
    refresh();
}

InstallationTreeModel::Row InstallationTreeModel::rowOf(const Node& node, const QString& key,
                                                        int depth, const QString& title) const {
    return Row{key, valuesOf(node, depth, title)};
}

QVariantList InstallationTreeModel::valuesOf(const Node& node, int depth,
                                             const QString& title) const {
    const Translator* tr = m_translator.get();
    // Without a translator, each text is its key itself, with no arguments filled in.
    auto text = [tr](const QString& key, const QStringList& args = {}) {
        return tr ? tr->tr(key, args) : key;
    };
    QString kind;
    QString icon;
    QString shownTitle = title;
    QStringList details;
    QString failure;
    QString output;
    bool restartNeeded = false;
    switch (node.kind) {
        case Kind::category:
            kind = QStringLiteral("category");
            icon = kIconFolder + QStringLiteral("ic_category.svg");
            break;
        case Kind::program:
            kind = QStringLiteral("program");
            icon = kIconFolder + QStringLiteral("ic_deployment_package.svg");
            break;
        case Kind::command: {
            kind = QStringLiteral("command");
            icon = kIconFolder + QStringLiteral("ic_terminal.svg");
            const BaseCommand& command = node.command->command;
            // A command's title is the translation of its kind's key, not the title passed in.
            shownTitle = text(commandTitleKey(command.commandName()));
            if (const auto* copy = command.as<CommandCopy>()) {
                // Copy and move show only the base names of source and destination; delete,
                // execute and makedir show the full path.
                details << text(QStringLiteral("copy.from"), {baseName(copy->sourceFile().path())})
                        << text(QStringLiteral("move.to"),
                                {baseName(copy->destinationFile().path())});
            } else if (const auto* move = command.as<CommandMove>()) {
                details << text(QStringLiteral("move.from"), {baseName(move->sourceFile().path())})
                        << text(QStringLiteral("move.to"),
                                {baseName(move->destinationFile().path())});
            } else if (const auto* remove = command.as<CommandDelete>()) {
                details << text(QStringLiteral("delete_target"), {remove->targetEntity().path()});
            } else if (const auto* execute = command.as<CommandExecute>()) {
                details << text(QStringLiteral("executable"), {execute->executableFile().path()});
            } else if (const auto* makeDir = command.as<CommandMakeDir>()) {
                details << text(QStringLiteral("makedir_target"),
                                {makeDir->targetDirectory().path()});
            }
            // The reason is shown only while the command is failed and a translator is set. A
            // notRun command gets the earlier-failure text instead.
            if (node.failure != nullptr && node.state == ExecutionState::failed) {
                failure = tr ? failureText(*node.failure, *tr) : QString();
            }
            if (node.state == ExecutionState::notRun) {
                failure = text(QStringLiteral("installFailure.earlierCommandFailed"));
            }
            // The output goes with a failure only, and the restart flag only with a command that
            // executed.
            if (node.state == ExecutionState::failed) output = node.command->output;
            restartNeeded = node.state == ExecutionState::executed && node.command->restartNeeded;
            break;
        }
    }
    const QString state = executionStateName(node.state);
    // An idle node has no state text. Any other node uses the shown state, so a "stopped" or
    // "paused" text appears while executionState keeps the run's own name.
    const QString stateText = node.state == ExecutionState::idle
                                  ? QString()
                                  : text(QStringLiteral("executionState.") + node.shown);
    return {kind,      depth,   shownTitle, icon,   state,        node.shown,
            stateText, details, failure,    output, restartNeeded};
}

bool InstallationTreeModel::update(size_t index) {
    Node& node = m_nodes[index];
    const ExecutionState state = node.item->executionState;
    // Only command nodes carry a failure. Comparing the pointer catches a new failure object even
    // when the state stays the same.
    const InstallFailure* failure = node.command != nullptr ? node.command->failure.get() : nullptr;
    QString shown = shownStateOf(node);
    // When nothing changed there is no row update and the counts stay as they are.
    if (state == node.state && failure == node.failure && shown == node.shown) return false;
    // The old state leaves the counts before the node is overwritten, and the new state enters
    // after, so each change is counted exactly once.
    if (node.kind == Kind::command) addToCounts(node, -1);
    node.state = state;
    node.failure = failure;
    node.shown = std::move(shown);
    if (node.kind == Kind::command) addToCounts(node, 1);
    updateRow(m_keys[index], valuesOf(node, m_depths[index], m_titles[index]));
    return true;
}

}  // namespace vantrel
