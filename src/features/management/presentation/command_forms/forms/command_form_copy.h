/*
 * Declares the copy command's form, a source-and-destination path form that adds only how a copy
 * command fills its fields, and its provider.
 */
#pragma once

#include "core/providers/provider_container.h"
#include "core/viewmodels/text_editing_controller.h"
#include "features/management/presentation/command_forms/forms/command_form_paths.h"

namespace vantrel {

/// The form of a copy command.
class CommandFormCopy : public vantrel::SourceDestinationCommandForm {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its provider")
public:
    using SourceDestinationCommandForm::SourceDestinationCommandForm;

protected:
    // Puts the source and destination paths into the fields.
    void fillFields(const BaseCommand& command) override;
};

extern const Provider<std::shared_ptr<CommandFormCopy>> commandFormCopyProvider;

}  // namespace vantrel
