/*
 * Adds a command built from the selected form, and declares the providers around it: the map of
 * command kinds to forms, the selected kind and its form, the selected command id, the parse error
 * text and the controller itself. The selected form depends on the kind and the map; the
 * controller depends on the command editor, that form, the parser and the selected id.
 * addNewCommand() validates, parses, completes and adds, and reports which step stopped it.
 */
#include "features/management/presentation/viewmodels/add_command_controller.h"

#include "features/management/domain/command_parser/script_parse_error.h"
#include "features/management/presentation/command_forms/forms/command_form_copy.h"
#include "features/management/presentation/command_forms/forms/command_form_delete.h"
#include "features/management/presentation/command_forms/forms/command_form_execute.h"
#include "features/management/presentation/command_forms/forms/command_form_make_dir.h"
#include "features/management/presentation/command_forms/forms/command_form_move.h"
#include "features/management/presentation/providers/command_parser_providers.h"

namespace vantrel {

// An invalid form and an input the parser does not turn into a command give no message; a parse
// error gives its own message. Only a completed command reaches the command editor.
AddCommandController::Outcome AddCommandController::addNewCommand() {
    const CommandFormPtr& form = m_selectedForm.second;
    if (!form->validate()) return {Outcome::invalid, {}};
    std::optional<BaseCommand> command;
    try {
        command = m_parser->parseSingleCommand(form->arguments(), m_selectedCommandId);
    } catch (const ScriptParseError& error) {
        return {Outcome::parseFailed, error.message()};
    }
    if (!command) return {Outcome::notACommand, {}};
    m_commandEditor->addCommand(form->completeCommand(*command));
    return {Outcome::added, {}};
}

void AddCommandController::reset() {
    // Only the selected form is reset; the other forms keep their input.
    m_selectedForm.second->reset();
}

// Each entry pairs a command kind with its form; selectedCommandFormProvider searches this list in
// order.
VANTREL_PROVIDER(Provider<QList<CommandFormEntry>>, commandMapProvider, Lifetime::autoDispose,
                 [](Ref& ref) {
                     return QList<CommandFormEntry>{
                         {CommandName::copy, ref.watch(commandFormCopyProvider)},
                         {CommandName::exec, ref.watch(commandFormExecuteProvider)},
                         {CommandName::delete_, ref.watch(commandFormDeleteProvider)},
                         {CommandName::move, ref.watch(commandFormMoveProvider)},
                         {CommandName::makedir, ref.watch(commandFormMakeDirProvider)},
                     };
                 });

// Kept rather than auto-disposed, so the chosen kind lasts as long as the container; the first
// kind shown is exec.
VANTREL_PROVIDER(StateProvider<CommandName>, selectedCommandNameStateProvider, Lifetime::kept,
                 [](Ref&) { return CommandName::exec; });

VANTREL_PROVIDER(StateProvider<CommandFormEntry>, selectedCommandFormProvider,
                 Lifetime::autoDispose, [](Ref& ref) {
                     const CommandName name = ref.watch(selectedCommandNameStateProvider);
                     for (const CommandFormEntry& entry : ref.watch(commandMapProvider)) {
                         // The first entry with the selected kind wins.
                         if (entry.first == name) return entry;
                     }
                     // A kind missing from the map is a logic error, thrown rather than returning
                     // an empty form.
                     throw std::logic_error("no form for the selected command kind");
                 });

// No command is selected until one is written here.
VANTREL_PROVIDER(StateProvider<std::optional<QString>>, selectedCommandIdProvider,
                 Lifetime::autoDispose,
                 [](Ref&) -> std::optional<QString> { return std::nullopt; });

// The empty string means no parse error.
VANTREL_PROVIDER(StateProvider<QString>, commandParseErrorProvider, Lifetime::autoDispose,
                 [](Ref&) { return QString(); });

VANTREL_PROVIDER(ChangeNotifierProvider<AddCommandController>, addCommandControllerProvider,
                 Lifetime::autoDispose, [](Ref& ref) {
                     return std::make_shared<AddCommandController>(
                         ref.watch(commandEditorControllerProvider),
                         ref.watch(selectedCommandFormProvider), ref.watch(vantrelParserProvider),
                         ref.watch(selectedCommandIdProvider));
                 });

}  // namespace vantrel
