#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "core/localization/translator.h"

namespace vantrel {

/// The validators of the editor's text fields. A validator gives the message to show under its
/// field, or nothing when the value is valid.
class TextFieldValidators {
public:
    explicit TextFieldValidators(std::shared_ptr<Translator> translator)
        : m_translator(std::move(translator)) {}

    /// "errorThisFieldIsRequired" for an empty value; whitespace counts as content.
    [[nodiscard]] std::optional<QString> textRequiredValidator(const QString& value) const;
    /// "errorYouMustSelectACategory" for an empty category id.
    [[nodiscard]] std::optional<QString> categoryRequiredValidator(const QString& categoryId) const;

private:
    std::shared_ptr<Translator> m_translator;
};

}  // namespace vantrel
