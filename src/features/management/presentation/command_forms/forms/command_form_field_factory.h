#pragma once

#include <memory>
#include <optional>

#include "core/domain/usecases/select_file_usecase.h"
#include "core/providers/provider_container.h"
#include "core/viewmodels/text_editing_controller.h"
#include "features/management/presentation/command_forms/fields/file_command_field.h"
#include "features/management/presentation/command_forms/fields/text_command_field.h"

namespace vantrel {

/// The required-text validator of the current language, for the fields of the command forms.
[[nodiscard]] KeyedCommandField::Validator requiredFieldValidator(Ref& ref);

/// A required path field with key over controller, picking through the file dialogs.
[[nodiscard]] std::shared_ptr<FileCommandField> makeFileField(
    Ref& ref, const QString& key, std::shared_ptr<TextEditingController> controller,
    std::optional<QStringList> allowedExtensions = std::nullopt);

}  // namespace vantrel
