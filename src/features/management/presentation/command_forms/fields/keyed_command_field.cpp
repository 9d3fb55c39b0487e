/*
 * Binds a keyed field to its text controller and decides when its validator's message shows: from
 * the first text change or showErrors call, until reset.
 */
#include "features/management/presentation/command_forms/fields/keyed_command_field.h"

namespace vantrel {

KeyedCommandField::KeyedCommandField(QString key, std::shared_ptr<TextEditingController> controller,
                                     Validator validator, QString label, QObject* parent)
    : CommandField(std::move(label), parent),
      m_key(std::move(key)),
      m_controller(std::move(controller)),
      m_validator(std::move(validator)) {
    // Any text change, whether typed or set through updateField, turns messages on and tells
    // listeners that the text and error changed.
    connect(m_controller.get(), &TextEditingController::textChanged, this, [this] {
        m_errorsShown = true;
        notifyListeners();
    });
}

QString KeyedCommandField::validationMessage() const {
    if (!m_validator) return {};
    // When the validator returns no message, the text is valid and the result is an empty string.
    return m_validator(text()).value_or(QString());
}

void KeyedCommandField::reset() {
    m_controller->setText(QString());
    // This is cleared after setText, so a textChanged that setText emits cannot leave messages on.
    m_errorsShown = false;
    notifyListeners();
}

void KeyedCommandField::showErrors() {
    // When messages already show, this skips a redundant notification.
    if (m_errorsShown) return;
    m_errorsShown = true;
    notifyListeners();
}

}  // namespace vantrel
