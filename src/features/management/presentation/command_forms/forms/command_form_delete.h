/*
 * Declares the delete command's form, a single-target path form that adds only how a delete
 * command fills its field, and its provider.
 */
#pragma once

#include "core/providers/provider_container.h"
#include "core/viewmodels/text_editing_controller.h"
#include "features/management/presentation/command_forms/forms/command_form_paths.h"

namespace vantrel {

/// The form of a delete command.
class CommandFormDelete : public vantrel::TargetCommandForm {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its provider")
public:
    using TargetCommandForm::TargetCommandForm;

protected:
    // Puts the target's path into the field.
    void fillFields(const BaseCommand& command) override;
};

extern const Provider<std::shared_ptr<CommandFormDelete>> commandFormDeleteProvider;

}  // namespace vantrel
