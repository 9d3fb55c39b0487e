/*
 * Builds the commands pane from the container's state. start() follows the command list, the
 * selected command, the storage type, the script path controller and the shown-errors flag, and
 * stores each in a member. showCommands turns the command list into keyed rows through rowValues.
 * A new list clears the command selection, unless the new list only reorders the old one. The
 * pane's actions write to the container or call the editor controllers, and the list callback then
 * refreshes the rows.
 */
#include "features/management/presentation/screens/commands/commands_screen_view_model.h"

#include <QtDebug>
#include <algorithm>

#include "core/async/detached.h"
#include "core/data/entities/commands/exit_code.h"
#include "core/data/entities/commands/time_limit.h"
#include "core/providers/global_validators.h"
#include "features/management/presentation/providers/controllers_providers.h"
#include "features/management/presentation/viewmodels/add_command_controller.h"
#include "features/management/presentation/viewmodels/add_program_entry_controller.h"
#include "features/management/presentation/viewmodels/command_editor_controller.h"

namespace vantrel {

namespace {

/// The kind's name and its shown path lines, as the row displays them.
QVariantList rowValues(const BaseCommand& command) {
    // Only execute, copy and move commands fill a second line; delete and makedir leave secondKey
    // and secondValue empty.
    QString kind = commandNameText(command.commandName());
    QString firstKey, firstValue, secondKey, secondValue;
    if (const auto* c = command.as<CommandExecute>()) {
        firstKey = QStringLiteral("commandDescriptionHeaders.executable");
        firstValue = c->executableFile().path();
        // The time limit and the further success codes, when set, on the second line.
        const QString codes = exit_codes::listText(c->successExitCodes(), QStringLiteral(", "));
        // For example, with a time limit set and codes "0, 3", the key is timeLimitAndSuccessCodes
        // and the value is the limit's text followed by "; 0, 3".
        if (c->timeLimit()) {
            secondKey = codes.isEmpty()
                            ? QStringLiteral("commandDescriptionHeaders.timeLimit")
                            : QStringLiteral("commandDescriptionHeaders.timeLimitAndSuccessCodes");
            secondValue = time_limits::toText(*c->timeLimit());
            if (!codes.isEmpty()) secondValue += QStringLiteral("; ") + codes;
        } else if (!codes.isEmpty()) {
            secondKey = QStringLiteral("commandDescriptionHeaders.successCodes");
            secondValue = codes;
        }
    } else if (const auto* c = command.as<CommandCopy>()) {
        firstKey = QStringLiteral("commandDescriptionHeaders.origin");
        firstValue = c->sourceFile().path();
        secondKey = QStringLiteral("commandDescriptionHeaders.destination");
        secondValue = c->destinationFile().path();
    } else if (const auto* c = command.as<CommandMove>()) {
        firstKey = QStringLiteral("commandDescriptionHeaders.origin");
        firstValue = c->sourceFile().path();
        secondKey = QStringLiteral("commandDescriptionHeaders.destination");
        secondValue = c->destinationFile().path();
    } else if (const auto* c = command.as<CommandDelete>()) {
        firstKey = QStringLiteral("commandDescriptionHeaders.target");
        firstValue = c->targetEntity().path();
    } else if (const auto* c = command.as<CommandMakeDir>()) {
        firstKey = QStringLiteral("commandDescriptionHeaders.target");
        firstValue = c->targetDirectory().path();
    }
    // The order of these values must match the role names given to m_commands in the constructor.
    return {command.id(),
            kind,
            firstKey,
            firstValue,
            secondKey,
            secondValue,
            command.continuesOnFailure()};
}

}  // namespace

CommandsScreenViewModel::CommandsScreenViewModel(QObject* parent)
    : ProviderViewModel(parent),
      m_commands({QByteArrayLiteral("commandId"), QByteArrayLiteral("kind"),
                  QByteArrayLiteral("firstKey"), QByteArrayLiteral("firstValue"),
                  QByteArrayLiteral("secondKey"), QByteArrayLiteral("secondValue"),
                  QByteArrayLiteral("continuesOnFailure")}) {}

void CommandsScreenViewModel::start() {
    // The validators are read once, not followed, so a later change to that provider does not
    // reach this pane.
    m_validators = container().read(textFieldValidatorsProvider);
    // Keeps the entry's editor alive with this pane, also when it is shown alone.
    follow(addProgramEntryViewModelProvider, [](const auto&) {});
    follow(selectedCommandIdProvider, [this](const std::optional<QString>& id) {
        m_selectedId = id;
        Q_EMIT changed();
    });
    follow(selectedProgramCommandStorageTypeProvider, [this](ProgramCommandStorageType type) {
        m_script = type == ProgramCommandStorageType::script;
        Q_EMIT changed();
    });
    follow(scriptPathTextControllerProvider,
           [this](const std::shared_ptr<TextEditingController>& controller) {
               // Disconnecting the previous controller stops its edits from marking the path as
               // typed. The flag is reset so that a new controller shows no error until it is
               // typed into.
               if (m_scriptPath) disconnect(m_scriptPath.get(), nullptr, this, nullptr);
               m_scriptPath = controller;
               m_scriptPathTyped = false;
               connect(m_scriptPath.get(), &TextEditingController::textChanged, this, [this] {
                   m_scriptPathTyped = true;
                   Q_EMIT changed();
               });
               Q_EMIT changed();
           });
    follow(entryErrorsShownProvider, [this](bool shown) {
        m_errorsShown = shown;
        Q_EMIT changed();
    });
    follow(commandsListProvider, [this](const CommandEditorController::State& state) {
        if (state.hasError()) {
            m_state = QStringLiteral("error");
            m_errorText = state.errorText();
            // An error empties the rows, so no stale commands are shown beside the message.
            showCommands({});
        } else if (state.hasValue()) {
            // A command moved to another place is still the same command: its editing goes on.
            const bool reordered = m_state == QStringLiteral("data") && m_list != state.value() &&
                                   std::is_permutation(m_list.begin(), m_list.end(),
                                                       state.value().begin(), state.value().end());
            m_state = QStringLiteral("data");
            m_errorText.clear();
            showCommands(state.value());
            // The early return skips the clearing of the selected command below, so the command
            // being edited stays selected after a move.
            if (reordered) {
                Q_EMIT changed();
                return;
            }
        } else {
            m_state = QStringLiteral("loading");
            m_errorText.clear();
        }
        // Every other change of the list ends the editing of a command.
        container().set(selectedCommandIdProvider, std::optional<QString>());
        Q_EMIT changed();
    });
}

void CommandsScreenViewModel::showCommands(const QList<BaseCommand>& commands) {
    m_list = commands;
    std::vector<KeyedListModel::Row> rows;
    // Rows are keyed by command id, which lets the model change matching rows in place.
    for (const BaseCommand& c : commands) rows.push_back({c.id(), rowValues(c)});
    m_commands.setRows(std::move(rows));
}

QString CommandsScreenViewModel::scriptPathError() const {
    // The message stays empty until the path has been typed into or a save has marked errors as
    // shown. value_or also gives an empty string when the validator returns no message.
    if (!m_scriptPath || !(m_scriptPathTyped || m_errorsShown)) return {};
    return m_validators->textRequiredValidator(m_scriptPath->text()).value_or(QString());
}

void CommandsScreenViewModel::selectCommand(const QString& commandId) {
    if (!isAttached()) return;
    auto it = std::find_if(m_list.begin(), m_list.end(),
                           [&](const BaseCommand& c) { return c.id() == commandId; });
    // An id that is not in the current list is ignored.
    if (it == m_list.end()) return;
    // The command is copied, so the writes below no longer depend on the iterator into m_list.
    const BaseCommand command = *it;
    container().set(selectedCommandIdProvider, std::optional<QString>(command.id()));
    // The kind is set before the form is read, so the form that loads the command belongs to this
    // command's kind.
    container().set(selectedCommandNameStateProvider, command.commandName());
    container().read(selectedCommandFormProvider).second->loadCommand(command);
}

void CommandsScreenViewModel::removeCommand(const QString& commandId) {
    if (!isAttached()) return;
    container().read(commandEditorControllerProvider)->deleteSingleCommandById(commandId);
    // The form is emptied whether or not the removed command was the one being edited.
    container().read(addCommandControllerProvider)->reset();
}

void CommandsScreenViewModel::moveCommand(const QString& commandId, int offset) {
    if (!isAttached()) return;
    // Moves change only the order. The list callback detects that case and keeps the selection.
    container().read(commandEditorControllerProvider)->moveCommand(commandId, offset);
}

void CommandsScreenViewModel::browseScript() {
    if (!isAttached()) return;
    auto viewModel = container().read(addProgramEntryViewModelProvider);
    // The view model lives as long as the choice.
    auto choosing = [](std::shared_ptr<AddProgramEntryViewModel> vm) -> QCoro::Task<> {
        co_await vm->importScriptFileWithFilePicker();
    }(std::move(viewModel));
    // The task is not awaited; this call returns before the user has chosen a file.
    detached(std::move(choosing), QStringLiteral("Choosing a script file"));
}

}  // namespace vantrel
