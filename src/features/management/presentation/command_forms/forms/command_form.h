#pragma once

#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/data/entities/commands/base_command.h"
#include "core/forms/form_key.h"
#include "core/providers/change_notifier.h"
#include "features/management/presentation/command_forms/fields/group_command_field.h"
#include "features/management/presentation/command_forms/fields/switch_command_field.h"

namespace vantrel {

/// The form of one command kind: its fields give the tokens of one command line, which the
/// script parser turns into the command. Every kind's form ends with the same switch: whether
/// the command lets its program go on when it fails ("--if-failed continue").
class CommandForm : public vantrel::ChangeNotifier {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the command form providers")
    Q_PROPERTY(QString commandKeyword READ commandKeyword CONSTANT)
    /// The "--if-failed continue" switch; null on a form made without one.
    Q_PROPERTY(vantrel::SwitchCommandField* ifFailedField READ ifFailedField CONSTANT)
public:
    CommandForm(QString commandKeyword, std::shared_ptr<GroupCommandField> fieldGroup,
                std::shared_ptr<FormKey> formKey,
                std::shared_ptr<SwitchCommandField> ifFailed = nullptr);

    [[nodiscard]] const QString& commandKeyword() const { return m_commandKeyword; }
    [[nodiscard]] const std::shared_ptr<GroupCommandField>& fieldGroup() const {
        return m_fieldGroup;
    }
    [[nodiscard]] const std::shared_ptr<FormKey>& formKey() const { return m_formKey; }
    [[nodiscard]] SwitchCommandField* ifFailedField() const { return m_ifFailed.get(); }

    /// Whether every field of the form passes its validator; every field shows its message
    /// from now on.
    [[nodiscard]] bool validate() const {
        m_fieldGroup->showErrors();
        return m_formKey->validate();
    }
    /// The command line: the keyword, each field's tokens in order, then the switch's.
    [[nodiscard]] QStringList arguments() const;
    /// Empties every field and turns the switch off.
    void reset();
    /// Fills the fields from command (updateForm) and takes that as the form's saved state.
    void loadCommand(const BaseCommand& command);
    /// Whether the fields hold input that is in no command of the list: anything typed into
    /// an empty form, or a change to the command loaded for editing.
    [[nodiscard]] bool hasUnsavedInput() const;
    /// Fills the fields with the values of command, which is of the form's own kind, and the
    /// switch with whether it lets its program go on when it fails.
    void updateForm(const BaseCommand& command);
    /// The command that the parser made of the form's line, with what the line's text rules
    /// cannot carry put back as the user typed it (each argument row is one argument).
    [[nodiscard]] virtual BaseCommand completeCommand(const BaseCommand& parsed) const {
        return parsed;
    }

protected:
    /// Fills the kind's own fields with the values of command.
    virtual void fillFields(const BaseCommand& command) = 0;

private:
    /// The line of the command loaded for editing; absent while the form makes a new one.
    std::optional<QStringList> m_loaded;
    QString m_commandKeyword;
    std::shared_ptr<GroupCommandField> m_fieldGroup;
    std::shared_ptr<FormKey> m_formKey;
    std::shared_ptr<SwitchCommandField> m_ifFailed;
};

using CommandFormPtr = std::shared_ptr<CommandForm>;

}  // namespace vantrel
