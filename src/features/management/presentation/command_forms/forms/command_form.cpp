/*
 * Builds a command form's line from its keyword, field group and optional switch. It also tracks
 * whether that line differs from the saved state, which is either a loaded command's line or the
 * blank line.
 */
#include "features/management/presentation/command_forms/forms/command_form.h"

namespace vantrel {

CommandForm::CommandForm(QString commandKeyword, std::shared_ptr<GroupCommandField> fieldGroup,
                         std::shared_ptr<FormKey> formKey,
                         std::shared_ptr<SwitchCommandField> ifFailed)
    : m_commandKeyword(std::move(commandKeyword)),
      m_fieldGroup(std::move(fieldGroup)),
      m_formKey(std::move(formKey)),
      m_ifFailed(std::move(ifFailed)) {
    // The form key's check is the group's validity, and validate() shows the fields' errors before
    // asking the key.
    m_formKey->addValidator(this, [group = m_fieldGroup] { return group->isValid(); });
}

QStringList CommandForm::arguments() const {
    QStringList line = QStringList{m_commandKeyword} + m_fieldGroup->getArguments();
    if (m_ifFailed) line += m_ifFailed->getArguments();
    return line;
}

void CommandForm::reset() {
    m_fieldGroup->reset();
    if (m_ifFailed) m_ifFailed->reset();
    // After a reset the form counts as new again and is compared with the blank line.
    m_loaded.reset();
    notifyListeners();
}

void CommandForm::updateForm(const BaseCommand& command) {
    fillFields(command);
    if (m_ifFailed) m_ifFailed->setChecked(command.continuesOnFailure());
}

void CommandForm::loadCommand(const BaseCommand& command) {
    updateForm(command);
    // The snapshot is taken after filling, so the loaded command itself counts as saved.
    m_loaded = arguments();
}

bool CommandForm::hasUnsavedInput() const {
    const QStringList line = arguments();
    if (m_loaded) return line != *m_loaded;
    // An off switch adds nothing to either side. For example, a copy form with empty fields gives
    // [copy, --source, "", --destination, ""] both ways, so this returns false.
    return line != QStringList{m_commandKeyword} + m_fieldGroup->blankArguments();
}

}  // namespace vantrel
