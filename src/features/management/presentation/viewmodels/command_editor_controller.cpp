/*
 * Holds the ordered command list of the entry being edited as an async state and records its
 * starting state so that changes can be detected. Each edit copies the current list, changes the
 * copy and publishes it as new data. A change of source replaces both the state and the starting
 * state. The provider builds a new controller for each loaded entry, or a non-data controller
 * while loading or on error. It also connects the controller to the script path field, so each
 * edit of the path reads that script again and the latest reading replaces the list.
 */
#include "features/management/presentation/viewmodels/command_editor_controller.h"

#include <QPointer>
#include <QUuid>

#include "features/management/presentation/providers/command_parser_providers.h"
#include "features/management/presentation/viewmodels/add_program_entry_controller.h"

namespace vantrel {

QString newCommandId() {
    // Dashed text form without the surrounding braces.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

CommandEditorController::CommandEditorController(QList<BaseCommand> commands) {
    // Changes the by-value copy, so the caller's list keeps its empty ids.
    for (BaseCommand& command : commands) {
        if (command.id().isEmpty()) command = command.copyCommandWith(newCommandId());
    }
    m_state = State::data(std::move(commands));
    // The snapshot is taken after ids are assigned, so a new controller reports no changes.
    m_initial = m_state;
}

CommandEditorController::CommandEditorController(State state)
    : m_state(std::move(state)), m_initial(m_state) {}

// Works on a copy of the list; when the state is not data, that copy is empty, so the first edit
// turns the state into data.
void CommandEditorController::addCommand(const BaseCommand& command) {
    QList<BaseCommand> list = commands();
    if (command.id().isEmpty()) {
        list.append(command.copyCommandWith(newCommandId()));
    } else {
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const BaseCommand& c) { return c.id() == command.id(); });
        // Nothing is published for an unknown id, so listeners are not notified.
        if (it == list.end()) return;
        *it = command;
    }
    publish(std::move(list));
}

void CommandEditorController::deleteSingleCommandById(const QString& id) {
    QList<BaseCommand> list = commands();
    list.removeIf([&](const BaseCommand& c) { return c.id() == id; });
    publish(std::move(list));
}

// Example with [a, b, c]: moving c by 1 clamps "to" to 2, the same as "from", so it returns false;
// moving b by -1 moves it to index 0. Because the id was found, the list is not empty and the
// upper bound is never below zero.
bool CommandEditorController::moveCommand(const QString& id, int offset) {
    QList<BaseCommand> list = commands();
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const BaseCommand& c) { return c.id() == id; });
    if (it == list.end()) return false;
    const qsizetype from = it - list.begin();
    const qsizetype to = std::clamp<qsizetype>(from + offset, 0, list.size() - 1);
    if (to == from) return false;
    list.move(from, to);
    publish(std::move(list));
    return true;
}

void CommandEditorController::replaceFromSource(State state) {
    if (const auto list = state.valueOrNull()) {
        // Data goes through a temporary controller so that commands read from a script get ids;
        // loading and error states pass through as they are.
        CommandEditorController fresh(*list);
        state = fresh.m_state;
    }
    m_state = std::move(state);
    // The new source becomes the baseline, so hasChanges is false right after a re-read.
    m_initial = m_state;
    notifyListeners();
}

// Example: the editor started over an error state and one command was then added; the baseline has
// no value, so the result is true. With an empty list, it is false.
bool CommandEditorController::hasChanges() const {
    if (!m_state.hasValue()) return false;
    if (!m_initial.hasValue()) return !m_state.value().isEmpty();
    return m_state.value() != m_initial.value();
}

void CommandEditorController::publish(QList<BaseCommand> commands) {
    m_state = State::data(std::move(commands));
    notifyListeners();
}

namespace {

/// The commands of the script at path, as the command list shows them: none when the path is
/// empty or names no file, the parse error when the script does not parse.
QCoro::Task<CommandEditorController::State> readScript(
    std::shared_ptr<ParseScriptFileUsecase> parse, QString path) {
    // An empty path clears the list; the parse use case is not called.
    if (path.isEmpty()) co_return CommandEditorController::State::data({});
    try {
        auto reading = parse->call(path);
        const auto result = co_await std::move(reading);
        // A returned failure shows as an empty list; only a thrown exception becomes an error
        // state.
        co_return CommandEditorController::State::data(result.isFailure() ? QList<BaseCommand>{}
                                                                          : result.value());
    } catch (...) {
        co_return CommandEditorController::State::error(std::current_exception());
    }
}

/// A script path typed or picked for the entry shows its commands at once, before the entry
/// is saved: each change of the path reads the script again (only the latest reading counts).
void followScriptPath(CommandEditorController& editor,
                      const std::shared_ptr<TextEditingController>& path,
                      const std::shared_ptr<ParseScriptFileUsecase>& parse) {
    // Counter shared by the connection and each reading. Text changes 1 and 2 set it to 1 and then
    // 2; if reading 1 finishes last, it finds 2, not its own 1, and is dropped.
    auto generation = std::make_shared<int>(0);
    // The editor is the connection's context object, so the connection ends when the editor is
    // destroyed; the QPointer covers an editor destroyed while a reading is awaited.
    QObject::connect(path.get(), &TextEditingController::textChanged, &editor,
                     [editor = QPointer<CommandEditorController>(&editor), source = path.get(),
                      parse, generation] {
                         const int mine = ++*generation;
                         [[maybe_unused]] auto running =
                             [](QPointer<CommandEditorController> editor,
                                QCoro::Task<CommandEditorController::State> reading,
                                std::shared_ptr<int> latest, int mine) -> QCoro::Task<> {
                             CommandEditorController::State state = co_await std::move(reading);
                             if (editor && *latest == mine)
                                 editor->replaceFromSource(std::move(state));
                         }(editor, readScript(parse, source->text()), generation, mine);
                     });
}

}  // namespace

VANTREL_PROVIDER(ChangeNotifierProvider<CommandEditorController>, commandEditorControllerProvider,
                 Lifetime::autoDispose, [](Ref& ref) {
                     const auto entry = ref.watch(selectedProgramForEditingProvider);
                     // An empty state that is not data, so the list shows as loading.
                     if (entry.isLoading()) {
                         return std::make_shared<CommandEditorController>(
                             CommandEditorController::State());
                     }
                     if (entry.hasError()) {
                         return std::make_shared<CommandEditorController>(
                             CommandEditorController::State::error(entry.error()));
                     }
                     const std::optional<EditableProgram>& editable = entry.value();
                     // The entry loaded, but its commands could not be produced; the list shows
                     // that error.
                     if (editable && editable->commandsError) {
                         return std::make_shared<CommandEditorController>(
                             CommandEditorController::State::error(editable->commandsError));
                     }
                     QList<BaseCommand> commands;
                     if (editable && editable->commands) commands = *editable->commands;
                     auto controller =
                         std::make_shared<CommandEditorController>(std::move(commands));
                     // Watching the path controller also rebuilds this editor when the path
                     // controller itself is replaced.
                     followScriptPath(*controller, ref.watch(scriptPathTextControllerProvider),
                                      ref.watch(parseScriptFileUsecaseProvider));
                     return controller;
                 });

VANTREL_PROVIDER(Provider<CommandEditorController::State>, commandsListProvider,
                 Lifetime::autoDispose,
                 [](Ref& ref) { return ref.watch(commandEditorControllerProvider)->state(); });

VANTREL_PROVIDER(
    Provider<QList<BaseCommand>>, savableCommandListProvider, Lifetime::autoDispose, [](Ref& ref) {
        // While the editor is loading or has an error, a save stores no commands.
        return ref.watch(commandsListProvider).valueOrNull().value_or(QList<BaseCommand>{});
    });

}  // namespace vantrel
