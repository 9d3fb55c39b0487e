#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/viewmodels/text_editing_controller.h"
#include "features/management/presentation/command_forms/fields/command_field.h"

namespace vantrel {

/// A field that gives its long option followed by its text.
class KeyedCommandField : public vantrel::CommandField {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the command forms")
    Q_PROPERTY(QString key READ key CONSTANT)
    /// The field's text; writing it replaces the text.
    Q_PROPERTY(QString text READ text WRITE updateField NOTIFY changed)
    /// The validator's message for the current text, once the field has been typed in or the
    /// form's button pressed; empty otherwise and when valid.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool required READ required CONSTANT)
public:
    using Validator = std::function<std::optional<QString>(const QString&)>;

    KeyedCommandField(QString key, std::shared_ptr<TextEditingController> controller,
                      Validator validator, QString label = {}, QObject* parent = nullptr);

    [[nodiscard]] const QString& key() const { return m_key; }
    [[nodiscard]] QString text() const { return m_controller->text(); }
    [[nodiscard]] const std::shared_ptr<TextEditingController>& controller() const {
        return m_controller;
    }
    [[nodiscard]] QString error() const { return m_errorsShown ? validationMessage() : QString(); }
    /// The validator's message for the current text, shown or not; empty when valid.
    [[nodiscard]] QString validationMessage() const;
    [[nodiscard]] bool required() const { return static_cast<bool>(m_validator); }

    /// Replaces the field's text.
    Q_INVOKABLE void updateField(const QString& text) { m_controller->setText(text); }

    [[nodiscard]] QStringList getArguments() const override { return {m_key, text()}; }
    /// Empties the field, which then shows no message until it is typed in again.
    void reset() override;
    void showErrors() override;
    [[nodiscard]] QStringList blankArguments() const override { return {m_key, QString()}; }
    [[nodiscard]] bool isValid() const override { return validationMessage().isEmpty(); }

private:
    QString m_key;
    std::shared_ptr<TextEditingController> m_controller;
    Validator m_validator;
    bool m_errorsShown = false;
};

}  // namespace vantrel
