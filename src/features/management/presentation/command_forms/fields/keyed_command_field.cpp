#include "features/management/presentation/command_forms/fields/keyed_command_field.h"

namespace vantrel {

KeyedCommandField::KeyedCommandField(QString key, std::shared_ptr<TextEditingController> controller,
                                     Validator validator, QString label, QObject* parent)
    : CommandField(std::move(label), parent),
      m_key(std::move(key)),
      m_controller(std::move(controller)),
      m_validator(std::move(validator)) {
    connect(m_controller.get(), &TextEditingController::textChanged, this,
            &KeyedCommandField::notifyListeners);
}

QString KeyedCommandField::error() const {
    if (!m_validator) return {};
    return m_validator(text()).value_or(QString());
}

}  // namespace vantrel
