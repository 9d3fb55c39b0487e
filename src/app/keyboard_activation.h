#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>

namespace vantrel {

/// The keys a Windows user expects beyond what the controls do themselves. Enter and Return
/// press the focused push button (the controls only answer Space; elsewhere, in a text field
/// for one, the keys go on as usual), and an Escape that no control or dialog took is
/// reported, so that the page can go back.
class KeyboardActivation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The window (a QQuickWindow) whose keys are watched.
    Q_PROPERTY(QObject* window READ window WRITE setWindow NOTIFY windowChanged)
public:
    explicit KeyboardActivation(QObject* parent = nullptr);

    [[nodiscard]] QObject* window() const { return m_window; }
    void setWindow(QObject* window);

Q_SIGNALS:
    void windowChanged();
    /// Escape was pressed and nothing in the window used it.
    void escapeUnhandled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickWindow> m_window;
    bool m_delivering = false;
};

}  // namespace vantrel
