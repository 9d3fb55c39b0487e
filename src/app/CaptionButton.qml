import QtQuick
import QtQuick.Controls
import Vantrel

// One window button of the title bar; the close button turns red under the pointer.
ToolButton {
    id: root

    property url iconSource
    property bool closeStyle: false

    width: 46
    height: 50
    focusPolicy: Qt.NoFocus
    icon.source: iconSource
    icon.width: 10
    icon.height: 10
    icon.color: closeStyle && hovered ? Theme.textOnClose : Theme.captionIcon

    background: Rectangle {
        color: {
            if (!root.hovered)
                return Theme.transparent;
            if (root.closeStyle)
                return root.pressed ? Theme.closePressed : Theme.closeHover;
            return root.pressed ? Theme.captionPressed : Theme.captionHover;
        }
    }
}
