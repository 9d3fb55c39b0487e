#include "features/installation/domain/usecases/install_programs_usecase.h"

#include <QCoroTimer>
#include <QElapsedTimer>
#include <stdexcept>

namespace vantrel {

namespace {

using Sink = Stream<FeedTree>::Sink;

/// The longest stretch of commands run without letting the event loop turn. Commands that end
/// at once (folders, small files) would otherwise hold it for the whole run: the page would
/// not be drawn, and pause, abort and interrupts would wait for the run's end.
constexpr qint64 kLongestStretchMs = 100;

/// Ends a program that ran to its end or to its first failed command: failed when a command
/// that does not let its program go on failed, executed otherwise. The category ends with its
/// last program, failed when any of its programs failed.
void finishProgram(InteractableCategory& category, InteractableProgram& program, bool failed,
                   bool& categoryFailed, bool lastProgram) {
    program.executionState = failed ? ExecutionState::failed : ExecutionState::executed;
    categoryFailed = categoryFailed || failed;
    if (lastProgram) {
        category.executionState =
            categoryFailed ? ExecutionState::failed : ExecutionState::executed;
    }
}

/// After a failed command that ends its program: the commands after it are not run.
void markRestNotRun(InteractableProgram& program, qsizetype failedAt) {
    for (qsizetype rest = failedAt + 1; rest < program.commands.size(); ++rest) {
        program.commands.at(rest)->executionState = ExecutionState::notRun;
    }
}

QCoro::Task<> run(std::shared_ptr<InstallProgramsUsecase::State> state, FeedTree tree, Sink sink) {
    InteractableCommandPtr current;
    QElapsedTimer currentTimer;
    QElapsedTimer sinceTurn;
    // The working list: its own list object, holding the tree's nodes.
    const FeedTree working(tree.cbegin(), tree.cend());
    // "A copy" is a fresh list object each time, so consecutive snapshots always differ.
    auto emitCopy = [&] { sink->add(FeedTree(working.cbegin(), working.cend())); };
    auto emitList = [&] { sink->add(working); };
    try {
        co_await QCoro::sleepFor(state->stepDelay);
        sinceTurn.start();
        for (const InteractableCategoryPtr& category : working) {
            if (!sink->isOpen()) co_return;
            category->executionState = ExecutionState::executing;
            if (state->status == InstallStatus::aborted) {
                category->executionState = ExecutionState::aborted;
                break;
            }
            const qsizetype programCount = category->programs.size();
            bool categoryFailed = false;
            for (qsizetype p = 0; p < programCount; ++p) {
                const InteractableProgramPtr& program = category->programs.at(p);
                const bool lastProgram = p == programCount - 1;
                if (state->stop.stop_requested()) {
                    category->executionState = ExecutionState::aborted;
                    break;
                }
                if (state->status == InstallStatus::aborted) {
                    category->executionState = ExecutionState::aborted;
                    continue;
                }
                program->executionState = ExecutionState::executing;
                if (program->commands.isEmpty()) {
                    finishProgram(*category, *program, false, categoryFailed, lastProgram);
                    emitCopy();
                    if (!sink->isOpen()) co_return;
                    continue;
                }
                const qsizetype commandCount = program->commands.size();
                for (qsizetype c = 0; c < commandCount;) {
                    if (sinceTurn.elapsed() >= kLongestStretchMs) {
                        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
                        if (!sink->isOpen()) co_return;
                        sinceTurn.start();
                    }
                    const InteractableCommandPtr& command = program->commands.at(c);
                    if (state->stop.stop_requested()) {
                        // Nothing further runs, not even the rest of this program.
                        if (command->executionState == ExecutionState::paused) {
                            command->executionState = ExecutionState::idle;
                        }
                        program->executionState = ExecutionState::aborted;
                        category->executionState = ExecutionState::aborted;
                        emitCopy();
                        if (!sink->isOpen()) co_return;
                        break;
                    }
                    if (state->status == InstallStatus::paused) {
                        co_await QCoro::sleepFor(state->stepDelay);
                        if (!sink->isOpen()) co_return;
                        command->executionState = ExecutionState::paused;
                        emitCopy();
                        if (!sink->isOpen()) co_return;
                        continue;
                    }
                    command->executionState = ExecutionState::executing;
                    command->failure.reset();
                    command->output.clear();
                    command->restartNeeded = false;
                    command->durationMs = -1;
                    emitCopy();
                    if (!sink->isOpen()) co_return;
                    current = command;
                    currentTimer.start();
                    CommandRunDetails details;
                    const auto result = co_await state->coordinator.call(
                        command->command, state->stop.get_token(), details);
                    current.reset();
                    command->durationMs = currentTimer.elapsed();
                    command->output = std::move(details.output);
                    command->restartNeeded = result.isSuccess() && details.restartNeeded;
                    command->executionState =
                        result.isFailure() ? ExecutionState::failed : ExecutionState::executed;
                    if (result.isFailure()) command->failure = result.failureValue();
                    const bool programDone = c == commandCount - 1 && result.isSuccess();
                    if (state->stop.stop_requested() && !programDone) {
                        program->executionState = ExecutionState::aborted;
                        category->executionState = ExecutionState::aborted;
                        emitList();
                        if (!sink->isOpen()) co_return;
                        break;
                    }
                    // The first failed command ends its program, unless it lets it go on.
                    const bool endsProgram =
                        result.isFailure() && !command->command.continuesOnFailure();
                    if (endsProgram) markRestNotRun(*program, c);
                    if (endsProgram || c == commandCount - 1) {
                        finishProgram(*category, *program, endsProgram, categoryFailed,
                                      lastProgram);
                    }
                    emitList();
                    if (!sink->isOpen()) co_return;
                    if (endsProgram) break;
                    ++c;
                }
            }
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (current) {
            current->durationMs = currentTimer.elapsed();
            current->executionState = ExecutionState::failed;
            emitCopy();
        }
        sink->addError(error);
    }
    sink->close();
}

}  // namespace

InstallProgramsUsecase::InstallProgramsUsecase(CommandCoordinator coordinator,
                                               std::chrono::milliseconds stepDelay)
    : m_state(std::make_shared<State>(
          State{std::move(coordinator), InstallStatus::ongoing, stepDelay})) {}

InstallStatus InstallProgramsUsecase::status() const {
    return m_state->status;
}

void InstallProgramsUsecase::setStatus(InstallStatus status) {
    // A stopped run stays aborted.
    m_state->status = m_state->stop.stop_requested() ? InstallStatus::aborted : status;
}

void InstallProgramsUsecase::stopNow() {
    m_state->status = InstallStatus::aborted;
    m_state->stop.request_stop();
}

bool InstallProgramsUsecase::stopRequested() const {
    return m_state->stop.stop_requested();
}

std::chrono::milliseconds InstallProgramsUsecase::stepDelay() const {
    return m_state->stepDelay;
}

Stream<FeedTree> InstallProgramsUsecase::call(FeedTree tree) const {
    auto listened = std::make_shared<bool>(false);
    return Stream<FeedTree>([state = m_state, tree = std::move(tree), listened](
                                const Stream<FeedTree>::Sink& sink) -> std::function<void()> {
        if (*listened) {
            sink->addError(std::make_exception_ptr(
                std::logic_error("an installation run can be listened to only once")));
            sink->close();
            return {};
        }
        *listened = true;
        // Runs on by itself; it stops early once the sink is detached by a cancellation.
        run(state, tree, sink);
        return {};
    });
}

}  // namespace vantrel
