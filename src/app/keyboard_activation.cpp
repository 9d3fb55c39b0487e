#include "app/keyboard_activation.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>

namespace vantrel {

namespace {

/// A push button of any kind (Button, ToolButton, a clickable row), but not a check box or a
/// switch: Enter on those would change a setting the user only meant to pass over.
bool isPushButton(const QQuickItem* item) {
    return item && item->inherits("QQuickAbstractButton") && item->isEnabled() &&
           item->isVisible() && !item->property("checkable").toBool();
}

}  // namespace

KeyboardActivation::KeyboardActivation(QObject* parent) : QObject(parent) {}

void KeyboardActivation::setWindow(QObject* object) {
    auto* window = qobject_cast<QQuickWindow*>(object);
    if (window == m_window) return;
    if (m_window) m_window->removeEventFilter(this);
    m_window = window;
    if (m_window) m_window->installEventFilter(this);
    Q_EMIT windowChanged();
}

bool KeyboardActivation::eventFilter(QObject* watched, QEvent* event) {
    // The type first: while the window is being destroyed it is no longer a QQuickWindow, and
    // reading the pointer to it as one would be undefined.
    if (event->type() != QEvent::KeyPress || m_delivering || watched != m_window) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool escape = key->key() == Qt::Key_Escape;
    if ((!enter && !escape) || (key->modifiers() & ~Qt::KeypadModifier)) return false;

    QQuickItem* focused = m_window->activeFocusItem();
    if (enter && isPushButton(focused)) {
        // A button has no use for Enter of its own (and a dialog around it would swallow the
        // key): it is pressed the way the button answers Space, so it is drawn pressed and
        // every handler of the click (a dialog's button box too) runs as for a mouse click.
        if (!key->isAutoRepeat()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier,
                              QStringLiteral(" "));
            m_delivering = true;
            QCoreApplication::sendEvent(m_window, &press);
            if (m_window) QCoreApplication::sendEvent(m_window, &release);
            m_delivering = false;
        }
        return true;
    }
    if (!escape) return false;

    // The window's own delivery first: whatever takes the key (a dialog, an open list) keeps it.
    m_delivering = true;
    key->setAccepted(false);
    QCoreApplication::sendEvent(m_window, key);
    m_delivering = false;
    if (!key->isAccepted() && m_window) Q_EMIT escapeUnhandled();
    return true;
}

}  // namespace vantrel
