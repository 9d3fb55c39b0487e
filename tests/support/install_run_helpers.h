#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "core/async/stream.h"
#include "core/data/models/interactable_category.h"
#include "features/installation/domain/command_executor/any_command_executor.h"
#include "features/installation/domain/command_executor/command_coordinator.h"

namespace vantrel::testing {

/// A make-directory command whose path serves as its label in tests.
[[nodiscard]] BaseCommand labelledCommand(const QString& label);
/// The label of a command made by labelledCommand; the kind's name for other kinds.
[[nodiscard]] QString labelOf(const BaseCommand& command);

/// Builds a tree from a compact description: categories with programs with command labels.
struct ProgramSpec {
    QString name;
    QStringList commands;
};
struct CategorySpec {
    QString name;
    std::vector<ProgramSpec> programs;
};
[[nodiscard]] FeedTree makeTree(const std::vector<CategorySpec>& categories);

/// One line per node state, e.g. "A:executing{p1:executed[c1:executed c2:failed]}", with
/// categories separated by " | ".
[[nodiscard]] QString describe(const FeedTree& tree);

/// An executor for every kind whose behaviour per command is given by the test; it records
/// the labels of the commands it was handed, in order.
class ScriptedExecutor : public AnyCommandExecutor {
public:
    using Behaviour = std::function<QCoro::Task<InstallResult<BaseCommand>>(BaseCommand)>;

    explicit ScriptedExecutor(Behaviour behaviour = {});

    QCoro::Task<InstallResult<BaseCommand>> callCommand(BaseCommand command) override;

    QStringList calls;

private:
    Behaviour m_behaviour;
};

/// A coordinator with the real executor of every kind.
[[nodiscard]] CommandCoordinator realCoordinator();

/// A coordinator that sends every kind to `executor`.
[[nodiscard]] CommandCoordinator coordinatorFor(std::shared_ptr<ScriptedExecutor> executor);

/// Everything a stream of trees delivered, as seen at the moment of each event.
struct RunRecord {
    QStringList snapshots;        ///< describe() of each snapshot when it arrived
    std::vector<FeedTree> lists;  ///< the snapshot lists themselves, kept alive
    QStringList errors;
    bool done = false;
};

/// Listens to `stream` and pumps the event loop until it ends (or the timeout passes).
/// `onSnapshot` runs after each snapshot has been recorded.
RunRecord recordRun(const Stream<FeedTree>& stream,
                    std::function<void(const FeedTree&, const RunRecord&)> onSnapshot = {},
                    std::chrono::milliseconds timeout = std::chrono::seconds(20));

/// Pumps the event loop until `condition` holds or the timeout passes; returns the condition.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));

}  // namespace vantrel::testing
