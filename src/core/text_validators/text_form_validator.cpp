/*
 * Each validator returns no message for any non-empty value, so even a single space passes, and
 * the translated key text for an empty one.
 */
#include "core/text_validators/text_form_validator.h"

namespace vantrel {

std::optional<QString> TextFieldValidators::textRequiredValidator(const QString& value) const {
    if (!value.isEmpty()) return std::nullopt;
    return m_translator->tr(QStringLiteral("errorThisFieldIsRequired"));
}

std::optional<QString> TextFieldValidators::categoryRequiredValidator(
    const QString& categoryId) const {
    if (!categoryId.isEmpty()) return std::nullopt;
    return m_translator->tr(QStringLiteral("errorYouMustSelectACategory"));
}

}  // namespace vantrel
