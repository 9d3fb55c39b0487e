/*
 * Mirrors the add-command state kept in the provider container into QML properties, and turns the
 * pane's actions into container writes. start() subscribes to the selected command id, the chosen
 * kind, the parse error and the current form. Each callback updates one member and emits
 * changed(). The actions do nothing until the view model is attached. addOrUpdateCommand stores
 * the controller's outcome as the parse error, and it resets the form only after a successful add.
 */
#include "features/management/presentation/screens/add_command/add_command_screen_view_model.h"

#include "features/management/presentation/viewmodels/add_command_controller.h"

namespace vantrel {

AddCommandScreenViewModel::AddCommandScreenViewModel(QObject* parent) : ProviderViewModel(parent) {}

void AddCommandScreenViewModel::start() {
    // The empty callback only keeps this provider followed while the pane is attached; its
    // controller is read on demand in addOrUpdateCommand and cancelEditing.
    follow(addCommandControllerProvider, [](const auto&) {});
    follow(selectedCommandIdProvider, [this](const std::optional<QString>& id) {
        m_editing = id.has_value();
        Q_EMIT changed();
    });
    follow(selectedCommandNameStateProvider, [this](CommandName name) {
        // The index is the name's position in kAllCommandNames; for example, the third name gives
        // 2.
        const auto it = std::find(kAllCommandNames.begin(), kAllCommandNames.end(), name);
        m_kindIndex = int(it - kAllCommandNames.begin());
        Q_EMIT changed();
        // Another kind's form: the last line's failure is no longer about what is shown.
        if (!m_parseError.isEmpty()) container().set(commandParseErrorProvider, QString());
    });
    follow(commandParseErrorProvider, [this](const QString& error) {
        if (error == m_parseError) return;
        m_parseError = error;
        Q_EMIT changed();
    });
    follow(selectedCommandFormProvider, [this](const CommandFormEntry& entry) {
        // Comparing the form pointers avoids emitting changed() when the provider yields the same
        // form again.
        if (entry.second == m_form) return;
        m_form = entry.second;
        Q_EMIT changed();
    });
}

QString AddCommandScreenViewModel::kind() const {
    return commandNameText(kAllCommandNames[std::size_t(m_kindIndex)]);
}

void AddCommandScreenViewModel::chooseKind(int index) {
    if (!isAttached()) return;
    // Rows outside the chooser are ignored, so a -1 from a chooser with nothing selected changes
    // nothing.
    if (index < 0 || index >= int(kAllCommandNames.size())) return;
    container().set(selectedCommandNameStateProvider, kAllCommandNames[std::size_t(index)]);
}

bool AddCommandScreenViewModel::addOrUpdateCommand() {
    if (!isAttached()) return false;
    auto controller = container().read(addCommandControllerProvider);
    const auto outcome = controller->addNewCommand();
    // Every outcome other than parseFailed clears the message, so a success also removes a message
    // left by an earlier press.
    container().set(
        commandParseErrorProvider,
        outcome.kind == AddCommandController::Outcome::parseFailed ? outcome.message : QString());
    // On failure the form keeps its input, so the user can correct the line.
    if (outcome.kind != AddCommandController::Outcome::added) return false;
    controller->reset();
    return true;
}

void AddCommandScreenViewModel::cancelEditing() {
    if (!isAttached()) return;
    container().set(selectedCommandIdProvider, std::optional<QString>());
    container().read(addCommandControllerProvider)->reset();
    container().set(commandParseErrorProvider, QString());
}

}  // namespace vantrel
