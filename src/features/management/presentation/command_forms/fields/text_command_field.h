/*
 * Declares the plain text field of the command forms: a keyed field drawn as "text", with a
 * constant flag that tells the screen to take digits only.
 */
#pragma once

#include "features/management/presentation/command_forms/fields/keyed_command_field.h"

namespace vantrel {

/// A free text field; the exit-code field takes digits only.
class TextCommandField : public vantrel::KeyedCommandField {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the command forms")
    Q_PROPERTY(bool onlyDigitsAllowed READ onlyDigitsAllowed CONSTANT)
public:
    // With no validator the field is optional (required() is false) and always valid.
    TextCommandField(QString key, std::shared_ptr<TextEditingController> controller,
                     Validator validator = {}, QString label = {}, bool onlyDigitsAllowed = false,
                     QObject* parent = nullptr)
        : KeyedCommandField(std::move(key), std::move(controller), std::move(validator),
                            std::move(label), parent),
          m_onlyDigitsAllowed(onlyDigitsAllowed) {}

    [[nodiscard]] QString fieldType() const override { return QStringLiteral("text"); }
    // Only the screen reads this flag; the field filters no text itself, and only its validator
    // judges the content.
    [[nodiscard]] bool onlyDigitsAllowed() const { return m_onlyDigitsAllowed; }

private:
    bool m_onlyDigitsAllowed;
};

}  // namespace vantrel
