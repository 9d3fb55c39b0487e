#pragma once

#include "core/providers/provider_container.h"
#include "features/management/presentation/command_forms/fields/file_command_field.h"
#include "features/management/presentation/command_forms/fields/group_command_field.h"
#include "features/management/presentation/command_forms/fields/text_command_field.h"
#include "features/management/presentation/command_forms/forms/command_form.h"

namespace vantrel {

/// The form of an execute command: executable path, expected exit code, time limit (minutes
/// and seconds), further success codes, arguments, and the switch of every form.
class CommandFormExecute : public vantrel::CommandForm {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its provider")
    Q_PROPERTY(vantrel::FileCommandField* filePathField READ filePathField CONSTANT)
    Q_PROPERTY(vantrel::TextCommandField* exitCodeField READ exitCodeField CONSTANT)
    Q_PROPERTY(vantrel::TextCommandField* timeLimitField READ timeLimitField CONSTANT)
    Q_PROPERTY(vantrel::TextCommandField* successCodesField READ successCodesField CONSTANT)
    Q_PROPERTY(
        vantrel::GroupEditableCommandField* argumentGroupField READ argumentGroupField CONSTANT)
public:
    CommandFormExecute(std::shared_ptr<GroupEditableCommandField> arguments,
                       std::shared_ptr<TextCommandField> exitCode,
                       std::shared_ptr<FileCommandField> filePath, std::shared_ptr<FormKey> formKey,
                       KeyedCommandField::Validator argumentValidator,
                       std::shared_ptr<TextCommandField> timeLimit,
                       std::shared_ptr<TextCommandField> successCodes,
                       std::shared_ptr<SwitchCommandField> ifFailed);

    [[nodiscard]] FileCommandField* filePathField() const { return m_filePath.get(); }
    [[nodiscard]] TextCommandField* exitCodeField() const { return m_exitCode.get(); }
    [[nodiscard]] TextCommandField* timeLimitField() const { return m_timeLimit.get(); }
    [[nodiscard]] TextCommandField* successCodesField() const { return m_successCodes.get(); }
    [[nodiscard]] GroupEditableCommandField* argumentGroupField() const {
        return m_arguments.get();
    }

    /// The parsed command with the argument rows as its arguments, one row one argument: the
    /// script language splits an argument at its commas, a row is never split.
    [[nodiscard]] BaseCommand completeCommand(const BaseCommand& parsed) const override;
    /// The text of each argument row, in order, empty rows included.
    [[nodiscard]] QStringList argumentRows() const;

protected:
    void fillFields(const BaseCommand& command) override;

private:
    std::shared_ptr<GroupEditableCommandField> m_arguments;
    std::shared_ptr<TextCommandField> m_exitCode;
    std::shared_ptr<FileCommandField> m_filePath;
    KeyedCommandField::Validator m_argumentValidator;
    std::shared_ptr<TextCommandField> m_timeLimit;
    std::shared_ptr<TextCommandField> m_successCodes;
};

extern const Provider<std::shared_ptr<CommandFormExecute>> commandFormExecuteProvider;

}  // namespace vantrel
