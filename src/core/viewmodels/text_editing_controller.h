#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

namespace vantrel {

/// The text of one input box, owned by C++ so that it outlives the view that edits it.
class TextEditingController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its provider")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
public:
    explicit TextEditingController(QString text = {}, QObject* parent = nullptr)
        : QObject(parent), m_text(std::move(text)) {}

    [[nodiscard]] const QString& text() const { return m_text; }
    void setText(const QString& text) {
        if (text == m_text) return;
        m_text = text;
        Q_EMIT textChanged();
    }

Q_SIGNALS:
    void textChanged();

private:
    QString m_text;
};

}  // namespace vantrel
