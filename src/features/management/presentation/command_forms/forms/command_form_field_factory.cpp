/*
 * Builds the shared pieces of the command forms: a required-text validator, required file path
 * fields over a text controller, path field specs whose controller lives in a provider of its own,
 * and the if-failed switch spec. The form factories turn each spec into a provider of the form's
 * parts by calling its factory once with that part's provider name and lifetime.
 */
#include "features/management/presentation/command_forms/forms/command_form_field_factory.h"

#include "core/providers/global_validators.h"
#include "core/providers/path_providers.h"
#include "features/management/presentation/command_forms/forms/command_form_providers.h"

namespace vantrel {

KeyedCommandField::Validator requiredFieldValidator(Ref& ref) {
    // Watched rather than read, so a provider that builds a field with this validator depends on
    // the validators provider and is made again when it changes.
    auto validators = ref.watch(textFieldValidatorsProvider);
    return [validators](const QString& text) { return validators->textRequiredValidator(text); };
}

std::shared_ptr<FileCommandField> makeFileField(Ref& ref, const QString& key,
                                                std::shared_ptr<TextEditingController> controller,
                                                std::optional<QStringList> allowedExtensions) {
    return std::make_shared<FileCommandField>(
        key, std::move(controller), ref.watch(selectFileUsecaseProvider),
        requiredFieldValidator(ref), std::move(allowedExtensions));
}

FormFieldSpec<FileCommandField> pathField(const QString& key) {
    return {key, [key](const QString& name, Lifetime lifetime) {
                using Text = std::shared_ptr<TextEditingController>;
                // The controller provider is named after the field's provider and has its
                // lifetime; e.g. part "move form --source" gives "move form --source text". The
                // field provider watches it, so a field made again gets the same controller and
                // keeps the typed text.
                auto text = std::make_shared<const Provider<Text>>(
                    name + QStringLiteral(" text"), lifetime,
                    [](Ref&) { return std::make_shared<TextEditingController>(); });
                // The provider object is held by shared pointer in the capture, so it lives as
                // long as this factory does.
                return [key, text](Ref& ref) { return makeFileField(ref, key, ref.watch(*text)); };
            }};
}

FormFieldSpec<SwitchCommandField> ifFailedField() {
    return formField<SwitchCommandField>(QStringLiteral("--if-failed"), [](Ref&) {
        return std::make_shared<SwitchCommandField>(QStringLiteral("--if-failed"),
                                                    QStringLiteral("continue"));
    });
}

}  // namespace vantrel
