#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/data/entities/commands/command_name.h"
#include "core/providers/change_notifier.h"
#include "core/providers/provider_container.h"
#include "features/management/domain/command_parser/vantrel_parser.h"
#include "features/management/presentation/command_forms/forms/command_form.h"
#include "features/management/presentation/viewmodels/command_editor_controller.h"

namespace vantrel {

/// A command kind with the form that edits it.
using CommandFormEntry = std::pair<CommandName, CommandFormPtr>;

/// Turns the selected form into a command and hands it to the command editor.
class AddCommandController : public ChangeNotifier {
    Q_OBJECT
public:
    /// What became of one press of the add button.
    struct Outcome {
        enum Kind { added, invalid, notACommand, parseFailed } kind = invalid;
        /// What is wrong, for parseFailed.
        QString message;
    };

    AddCommandController(std::shared_ptr<CommandEditorController> commandEditor,
                         CommandFormEntry selectedForm, std::shared_ptr<VantrelParser> parser,
                         std::optional<QString> selectedCommandId)
        : m_commandEditor(std::move(commandEditor)),
          m_selectedForm(std::move(selectedForm)),
          m_parser(std::move(parser)),
          m_selectedCommandId(std::move(selectedCommandId)) {}

    /// Validates the selected form, parses its command line and adds the command (or, while a
    /// command is being edited, replaces it in place). The form is left as it is.
    Outcome addNewCommand();
    /// Empties the selected form.
    void reset();

    [[nodiscard]] const CommandFormEntry& selectedForm() const { return m_selectedForm; }

private:
    std::shared_ptr<CommandEditorController> m_commandEditor;
    CommandFormEntry m_selectedForm;
    std::shared_ptr<VantrelParser> m_parser;
    std::optional<QString> m_selectedCommandId;
};

/// The five kinds with their forms: copy, exec, delete, move, makedir.
extern const Provider<QList<CommandFormEntry>> commandMapProvider;
/// The kind chosen in the add-command pane; `exec` at first.
extern const StateProvider<CommandName> selectedCommandNameStateProvider;
/// The kind chosen and its form.
extern const StateProvider<CommandFormEntry> selectedCommandFormProvider;
/// The id of the command picked for editing; absent while a new command is made.
extern const StateProvider<std::optional<QString>> selectedCommandIdProvider;
/// Why the add-command form's last command line did not parse, whoever pressed for it (the
/// add button, or a save of the whole entry); empty otherwise.
extern const StateProvider<QString> commandParseErrorProvider;
extern const ChangeNotifierProvider<AddCommandController> addCommandControllerProvider;

}  // namespace vantrel
