#pragma once

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << "{" << list.join(QStringLiteral(", ")).toStdString() << "}";
}

namespace vantrel::testing {

/// The name a screen reader gives item (its Accessible.name, or its text).
inline QString accessibleName(QQuickItem* item) {
    QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    const QString name = face ? face->text(QAccessible::Name) : QString();
    // Without a screen reader listening, a control names itself by its text only once that
    // text changes; the text is then what a reader would hear.
    return name.isEmpty() && item ? item->property("text").toString() : name;
}

/// The item that has the keyboard focus, named "objectName:accessible name" (the class stands
/// in for a missing objectName, so that an unnamed stop shows up in a comparison).
inline QString focusName(QQuickWindow& window) {
    QQuickItem* item = window.activeFocusItem();
    if (!item) return QStringLiteral("<none>");
    QString name =
        item->objectName().isEmpty()
            ? QStringLiteral("<%1>").arg(QString::fromLatin1(item->metaObject()->className()))
            : item->objectName();
    const QString spoken = accessibleName(item);
    if (!spoken.isEmpty()) name += QLatin1Char(':') + spoken;
    return name;
}

/// Presses key (Tab, or Shift+Tab with backward) presses times and names every control the
/// focus stops on, in order.
inline QStringList tabWalk(QQuickWindow& window, int presses, bool backward = false) {
    QStringList names;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(&window, backward ? Qt::Key_Backtab : Qt::Key_Tab,
                        backward ? Qt::ShiftModifier : Qt::NoModifier);
        QTest::qWait(10);
        names << focusName(window);
    }
    return names;
}

/// Presses Tab until the focused item's objectName is name; false when it never got there.
inline bool tabTo(QQuickWindow& window, const QString& name, int limit = 40) {
    auto there = [&] {
        return window.activeFocusItem() && window.activeFocusItem()->objectName() == name;
    };
    for (int i = 0; i < limit && !there(); ++i) {
        QTest::keyClick(&window, Qt::Key_Tab);
        QTest::qWait(10);
    }
    return there();
}

/// Presses key on the window (Enter, Space, Escape) and lets the result settle.
inline void press(QQuickWindow& window, Qt::Key key) {
    QTest::keyClick(&window, key);
    QTest::qWait(30);
}

/// Whether the focus ring is drawn around the focused control.
inline bool focusRingShown(QQuickWindow& window) {
    QQuickItem* focused = window.activeFocusItem();
    if (!focused) return false;
    for (QQuickItem* child : focused->childItems()) {
        if (child->objectName() == QLatin1String("focusRing")) return child->isVisible();
    }
    return false;
}

}  // namespace vantrel::testing
