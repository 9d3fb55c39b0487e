/*
 * Helps tests of installation runs. It builds coordinators that use either the real executors or
 * one scripted executor, and builds feed trees from compact specs. In those trees every command is
 * a make-directory command whose path is its label; labelOf and describe read these labels back,
 * so a run can be compared as plain strings. recordRun and waitUntil pump the event loop until a
 * stream of trees ends or a time limit passes.
 */
#include "support/install_run_helpers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "core/async/async_value.h"
#include "features/installation/domain/command_executor/executors/command_executor_copy.h"
#include "features/installation/domain/command_executor/executors/command_executor_delete.h"
#include "features/installation/domain/command_executor/executors/command_executor_execute.h"
#include "features/installation/domain/command_executor/executors/command_executor_make_dir.h"
#include "features/installation/domain/command_executor/executors/command_executor_move.h"

namespace vantrel::testing {

CommandCoordinator realCoordinator() {
    // The copy and delete executors are shared with the move executor built below.
    auto copy = std::make_shared<CommandExecutorCopy>();
    auto remove = std::make_shared<CommandExecutorDelete>();
    return CommandCoordinator::defaultExecutors(
        copy, remove, std::make_shared<CommandExecutorExecute>(),
        std::make_shared<CommandExecutorMakeDir>(),
        std::make_shared<CommandExecutorMove>(copy, remove));
}

BaseCommand labelledCommand(const QString& label) {
    // Empty ids and an order of -1, because only the path is read back as the label.
    return CommandMakeDir(QString(), QString(), -1, FileSystemEntity::directory(label));
}

QString labelOf(const BaseCommand& command) {
    // A command of any other kind is labelled with the name of its kind.
    const auto* makeDir = command.as<CommandMakeDir>();
    return makeDir != nullptr ? makeDir->targetDirectory().path()
                              : commandNameText(command.commandName());
}

FeedTree makeTree(const std::vector<CategorySpec>& categories) {
    FeedTree tree;
    for (const CategorySpec& c : categories) {
        // Each name is used both as the id and as the display name. A program's category id is the
        // category's name.
        auto category = std::make_shared<InteractableCategory>(Category(c.name, c.name));
        for (const ProgramSpec& p : c.programs) {
            auto program = std::make_shared<InteractableProgram>(
                Program(p.name, c.name, p.name, std::nullopt, false, false,
                        ProgramCommandStorageType::persistent));
            for (const QString& label : p.commands) {
                program->commands.append(
                    std::make_shared<InteractableCommand>(labelledCommand(label)));
            }
            category->programs.append(program);
        }
        tree.append(category);
    }
    return tree;
}

QString describe(const FeedTree& tree) {
    QStringList categories;
    for (const auto& category : tree) {
        QStringList programs;
        for (const auto& program : category->programs) {
            QStringList commands;
            for (const auto& command : program->commands) {
                commands.append(labelOf(command->command) + QLatin1Char(':') +
                                executionStateName(command->executionState));
            }
            programs.append(program->program.name() + QLatin1Char(':') +
                            executionStateName(program->executionState) + QLatin1Char('[') +
                            commands.join(QLatin1Char(' ')) + QLatin1Char(']'));
        }
        categories.append(category->category.categoryName() + QLatin1Char(':') +
                          executionStateName(category->executionState) + QLatin1Char('{') +
                          programs.join(QLatin1Char(' ')) + QLatin1Char('}'));
    }
    // Categories are joined with " | ", for example "A:…{…} | B:…{…}".
    return categories.join(QStringLiteral(" | "));
}

ScriptedExecutor::ScriptedExecutor(Behaviour behaviour) : m_behaviour(std::move(behaviour)) {}

QCoro::Task<InstallResult<BaseCommand>> ScriptedExecutor::callCommand(BaseCommand command) {
    // The label is recorded before the behaviour runs, so a command whose behaviour throws or
    // fails is still listed in calls.
    calls.append(labelOf(command));
    // Without a behaviour, each command succeeds unchanged.
    if (!m_behaviour) co_return InstallResult<BaseCommand>::success(command);
    co_return co_await m_behaviour(command);
}

CommandCoordinator coordinatorFor(std::shared_ptr<ScriptedExecutor> executor) {
    CommandCoordinator::Executors executors;
    // Every command kind is sent to the same executor, so its calls list shows the order across
    // all kinds.
    for (CommandName name : kAllCommandNames) executors[name] = executor;
    return CommandCoordinator(std::move(executors));
}

RunRecord recordRun(const Stream<FeedTree>& stream,
                    std::function<void(const FeedTree&, const RunRecord&)> onSnapshot,
                    std::chrono::milliseconds timeout) {
    // The callbacks hold the record through the shared pointer, so it stays valid for as long as
    // any of them can run. The caller receives a copy.
    auto record = std::make_shared<RunRecord>();
    Subscription subscription =
        stream.listen(StreamObserver<FeedTree>{[record, onSnapshot](const FeedTree& tree) {
                                                   record->snapshots.append(describe(tree));
                                                   record->lists.push_back(tree);
                                                   // The hook runs after the snapshot has been
                                                   // appended, so it sees the record with this snapshot
                                                   // included.
                                                   if (onSnapshot) onSnapshot(tree, *record);
                                               },
                                               [record](const std::exception_ptr& error) {
                                                   record->errors.append(describeException(error));
                                               },
                                               [record] { record->done = true; }});
    // The wait's result is ignored. After a timeout the record is returned with done still false.
    waitUntil([&] { return record->done; }, timeout);
    return *record;
}

// The condition is tested before the clock is read, so a condition that already holds returns true
// even with a zero timeout.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeout.count()) return false;
        // Handles events for up to 5 ms and sleeps 1 ms only when the condition still fails, which
        // keeps the loop from spinning the processor.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!condition()) QThread::msleep(1);
    }
    return true;
}

}  // namespace vantrel::testing
