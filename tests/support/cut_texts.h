#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

namespace vantrel::testing {

namespace detail {

inline void collectCutTexts(QQuickItem* item, const QRectF& visibleArea, QStringList& cut) {
    if (!item || !item->isVisible() || item->opacity() <= 0) return;
    QRectF area = visibleArea;
    if (item->clip()) area &= item->mapRectToScene(item->boundingRect());

    // A button narrower than its label needs cuts the label, however the label is drawn.
    if (item->inherits("QQuickButton") && item->width() + 0.5 < item->implicitWidth()) {
        cut << QStringLiteral("button \"%1\": %2 of %3 px")
                   .arg(item->property("text").toString())
                   .arg(item->width())
                   .arg(item->implicitWidth());
    }
    if (item->inherits("QQuickText")) {
        const QString text = item->property("text").toString();
        if (!text.trimmed().isEmpty()) {
            const double contentWidth = item->property("contentWidth").toDouble();
            const double contentHeight = item->property("contentHeight").toDouble();
            // Where the text is drawn, from its padding on; a centred text is centred in the box.
            const double left = item->property("leftPadding").toDouble();
            const double right = item->property("rightPadding").toDouble();
            const int align = item->property("effectiveHorizontalAlignment").toInt();
            const double room = item->width() - left - right;
            double x = left;
            if (align & Qt::AlignHCenter) x = left + (room - contentWidth) / 2;
            if (align & Qt::AlignRight) x = left + room - contentWidth;
            const QRectF drawn = item->mapRectToScene(
                QRectF(x, item->property("topPadding").toDouble(), contentWidth, contentHeight));
            QString why;
            if (item->property("truncated").toBool()) {
                why = QStringLiteral("elided");
            } else if (contentWidth > room + 1) {
                why =
                    QStringLiteral("wider than its box (%1 of %2 px)").arg(contentWidth).arg(room);
            } else if (drawn.left() < area.left() - 1 || drawn.right() > area.right() + 1) {
                why = QStringLiteral("cut at the side (drawn %1 to %2, shown %3 to %4)")
                          .arg(drawn.left())
                          .arg(drawn.right())
                          .arg(area.left())
                          .arg(area.right());
            }
            if (!why.isEmpty()) cut << QStringLiteral("\"%1\": %2").arg(text, why);
        }
    }
    for (QQuickItem* child : item->childItems()) collectCutTexts(child, area, cut);
}

}  // namespace detail

/// The texts shown under root that are not shown whole: elided, wider than their box, or cut
/// at the side by a clipping parent or the window; and buttons narrower than their label.
/// Each named with the reason. A text cut at the top or bottom of a scrolling view is not
/// counted: scrolling shows it.
inline QStringList cutTexts(QQuickItem* root) {
    QStringList cut;
    if (!root || !root->window()) return {QStringLiteral("<nothing shown>")};
    const QRectF window(QPointF(0, 0), root->window()->size());
    detail::collectCutTexts(root, window, cut);
    return cut;
}

/// The popup (dialog) item that holds item, or item's top when it is in no popup.
inline QQuickItem* popupOf(QQuickItem* item) {
    while (item && item->parentItem() && !item->parentItem()->inherits("QQuickOverlay")) {
        item = item->parentItem();
    }
    return item;
}

}  // namespace vantrel::testing
