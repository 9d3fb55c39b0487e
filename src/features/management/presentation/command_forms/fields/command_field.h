#pragma once

#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>

#include "core/providers/change_notifier.h"

namespace vantrel {

/// One field of a command form. It gives its part of the command line and can be emptied.
class CommandField : public vantrel::ChangeNotifier {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the command forms")
    /// Text shown with the field; may be empty.
    Q_PROPERTY(QString label READ label CONSTANT)
    /// "file", "text", "group" or "editableGroup": which element renders the field.
    Q_PROPERTY(QString fieldType READ fieldType CONSTANT)
public:
    explicit CommandField(QString label = {}, QObject* parent = nullptr)
        : ChangeNotifier(parent), m_label(std::move(label)) {}

    [[nodiscard]] const QString& label() const { return m_label; }
    [[nodiscard]] virtual QString fieldType() const = 0;
    /// The field's tokens of the command line.
    [[nodiscard]] virtual QStringList getArguments() const = 0;
    /// Empties the field.
    virtual void reset() = 0;
    /// The field's tokens once it has been emptied.
    [[nodiscard]] virtual QStringList blankArguments() const = 0;
    /// Whether the field's content passes its validator.
    [[nodiscard]] virtual bool isValid() const { return true; }
    /// Shows the validator's message from now on, also on a field nobody has typed in (the
    /// form's button was pressed).
    virtual void showErrors() {}

private:
    QString m_label;
};

}  // namespace vantrel
