#include "features/management/presentation/viewmodels/command_editor_controller.h"

#include <QUuid>

#include "features/management/presentation/viewmodels/add_program_entry_controller.h"

namespace vantrel {

QString newCommandId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

CommandEditorController::CommandEditorController(QList<BaseCommand> commands) {
    for (BaseCommand& command : commands) {
        if (command.id().isEmpty()) command = command.copyCommandWith(newCommandId());
    }
    m_state = State::data(std::move(commands));
}

CommandEditorController::CommandEditorController(State state) : m_state(std::move(state)) {}

void CommandEditorController::addCommand(const BaseCommand& command) {
    QList<BaseCommand> list = commands();
    if (command.id().isEmpty()) {
        list.append(command.copyCommandWith(newCommandId()));
    } else {
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const BaseCommand& c) { return c.id() == command.id(); });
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

void CommandEditorController::publish(QList<BaseCommand> commands) {
    m_state = State::data(std::move(commands));
    notifyListeners();
}

const ChangeNotifierProvider<CommandEditorController> commandEditorControllerProvider{
    QStringLiteral("commandEditorControllerProvider"), Lifetime::autoDispose, [](Ref& ref) {
        const auto entry = ref.watch(selectedProgramForEditingProvider);
        if (entry.isLoading()) {
            return std::make_shared<CommandEditorController>(CommandEditorController::State());
        }
        if (entry.hasError()) {
            return std::make_shared<CommandEditorController>(
                CommandEditorController::State::error(entry.error()));
        }
        const std::optional<EditableProgram>& editable = entry.value();
        if (editable && editable->commandsError) {
            return std::make_shared<CommandEditorController>(
                CommandEditorController::State::error(editable->commandsError));
        }
        QList<BaseCommand> commands;
        if (editable && editable->commands) commands = *editable->commands;
        return std::make_shared<CommandEditorController>(std::move(commands));
    }};

const Provider<CommandEditorController::State> commandsListProvider{
    QStringLiteral("commandsListProvider"), Lifetime::autoDispose,
    [](Ref& ref) { return ref.watch(commandEditorControllerProvider)->state(); }};

const Provider<QList<BaseCommand>> savableCommandListProvider{
    QStringLiteral("savableCommandListProvider"), Lifetime::autoDispose, [](Ref& ref) {
        return ref.watch(commandsListProvider).valueOrNull().value_or(QList<BaseCommand>{});
    }};

}  // namespace vantrel
