#pragma once

#include <memory>

#include "core/providers/provider_container.h"
#include "core/text_validators/text_form_validator.h"

namespace vantrel {

/// The validators of the editor's text fields, in the current language.
extern const Provider<std::shared_ptr<TextFieldValidators>> textFieldValidatorsProvider;

}  // namespace vantrel
