#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQuickItem>

namespace vantrel {

/// Puts items in the order Tab visits them, which follows the order of siblings: a page's
/// header comes after its body among the page's children, while it is read first.
class FocusOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit FocusOrder(QObject* parent = nullptr) : QObject(parent) {}

    /// Moves item just before sibling (both children of one parent); nothing else otherwise.
    Q_INVOKABLE static void placeBefore(QQuickItem* item, QQuickItem* sibling) {
        if (item && sibling && item != sibling && item->parentItem() &&
            item->parentItem() == sibling->parentItem()) {
            item->stackBefore(sibling);
        }
    }
};

}  // namespace vantrel
