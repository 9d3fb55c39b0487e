#pragma once

#include "features/management/presentation/command_forms/fields/command_field.h"

namespace vantrel {

/// A field that is on or off: on, it gives its long option followed by its value; off, it
/// gives nothing, so a line made with it off is the line made without it. Off when made and
/// after reset.
class SwitchCommandField : public vantrel::CommandField {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the command forms")
    Q_PROPERTY(QString key READ key CONSTANT)
    /// Whether the field is on; writing it switches the field.
    Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY changed)
public:
    /// key: the long option, e.g. "--if-failed"; onValue: the value it gives while on.
    SwitchCommandField(QString key, QString onValue, QObject* parent = nullptr)
        : CommandField({}, parent), m_key(std::move(key)), m_onValue(std::move(onValue)) {}

    [[nodiscard]] QString fieldType() const override { return QStringLiteral("switch"); }
    [[nodiscard]] const QString& key() const { return m_key; }
    [[nodiscard]] bool checked() const { return m_checked; }
    void setChecked(bool checked) {
        if (checked == m_checked) return;
        m_checked = checked;
        notifyListeners();
    }

    [[nodiscard]] QStringList getArguments() const override {
        return m_checked ? QStringList{m_key, m_onValue} : QStringList();
    }
    void reset() override { setChecked(false); }
    [[nodiscard]] QStringList blankArguments() const override { return {}; }

private:
    QString m_key;
    QString m_onValue;
    bool m_checked = false;
};

}  // namespace vantrel
