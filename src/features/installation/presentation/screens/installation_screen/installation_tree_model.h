#pragma once

#include <memory>
#include <vector>

#include "core/data/models/interactable_category.h"
#include "core/localization/translator.h"
#include "core/viewmodels/keyed_list_model.h"

namespace vantrel {

class InstallFailure;

/// The installation tree as the page shows it: one row per category, program and command
/// node, depth first, with the node's depth, icon, title, state and (for a command) its detail
/// lines, the reason it failed with its program's last output, and whether it asked for a
/// restart. A snapshot of the same tree changes only the rows of the
/// nodes whose state changed; only the nodes the run can still change are looked at.
///
/// Each row has the run's own state of its node ("executionState") and the state the page
/// shows ("shownState", with its text "stateText"), which tells two things the run's states
/// do not: a program and a category whose command is held by a pause show "paused", and
/// after the run has stopped on an error, the nodes it left under way show "stopped"; a
/// failed command that lets its program go on shows "failedIgnored", and a program that
/// ended with such failures "executedWithWarnings".
class InstallationTreeModel : public KeyedListModel {
    Q_OBJECT
public:
    explicit InstallationTreeModel(QObject* parent = nullptr);

    /// The texts (titles of command kinds, states, details) come from translator.
    void setTranslator(std::shared_ptr<Translator> translator);

    /// Shows snapshot. Other category nodes than the ones shown bring the rows to the new
    /// tree; the same nodes update the rows whose state changed.
    void show(const FeedTree& snapshot);
    /// Whether snapshot holds the category nodes shown (so that show() only looks again).
    [[nodiscard]] bool shows(const FeedTree& snapshot) const;
    /// Looks again at the nodes shown, for state changes the run made without a snapshot.
    void refresh();
    /// Whether the run has stopped on an error, so that nothing shown is still under way.
    void setRunStopped(bool stopped);
    [[nodiscard]] bool runStopped() const { return m_runStopped; }

    /// The command nodes of the tree shown.
    [[nodiscard]] int commandCount() const { return m_commandCount; }
    /// Those of them the run has finished with (CalculateInstallationProgressUsecase).
    [[nodiscard]] int finishedCount() const { return m_finishedCount; }
    /// Those of them that failed and ended their program (not those allowed to fail).
    [[nodiscard]] int failedCount() const { return m_failedCount; }

    /// The text of the reason why a command failed, for the line under it.
    [[nodiscard]] static QString failureText(const InstallFailure& failure,
                                             const Translator& translator);
    /// The last component of a path written with "\" or "/" separators.
    [[nodiscard]] static QString baseName(const QString& path);
    /// The translation key of a command kind's title.
    [[nodiscard]] static QString commandTitleKey(CommandName name);

private:
    enum class Kind { category, program, command };
    struct Node {
        Kind kind;
        const InteractableItem* item;
        const InteractableCommand* command;  // for command nodes
        ExecutionState state;
        const InstallFailure* failure;
        QString shown;  ///< the state shown, a name of ExecutionState or "stopped"
    };

    void rebuild(const FeedTree& snapshot);
    [[nodiscard]] Row rowOf(const Node& node, const QString& key, int depth,
                            const QString& title) const;
    [[nodiscard]] QVariantList valuesOf(const Node& node, int depth, const QString& title) const;
    /// Updates the row of nodes[index] if its node's state changed; true if it did.
    bool update(size_t index);
    /// Adds (sign 1) or takes away (sign -1) a command node's state from the counts.
    void addToCounts(const Node& node, int sign);
    /// The state the page shows for node, from the states of the run's nodes now.
    [[nodiscard]] QString shownStateOf(const Node& node) const;

    std::shared_ptr<Translator> m_translator;
    FeedTree m_tree;  // keeps the nodes shown alive
    std::vector<Node> m_nodes;
    std::vector<int> m_depths;
    std::vector<QString> m_titles;
    std::vector<QString> m_keys;
    std::vector<size_t> m_categoryIndexes;
    /// Everything before this node is settled: commands and programs that have ended.
    size_t m_frontier = 0;
    int m_commandCount = 0;
    int m_finishedCount = 0;
    int m_failedCount = 0;
    bool m_runStopped = false;
};

}  // namespace vantrel
