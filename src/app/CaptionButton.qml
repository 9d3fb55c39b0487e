import QtQuick
import QtQuick.Controls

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
    icon.color: closeStyle && hovered ? "white" : "#1a1a1a"

    background: Rectangle {
        color: {
            if (!root.hovered)
                return "transparent";
            if (root.closeStyle)
                return root.pressed ? "#c8463c" : "#c42b1c";
            return root.pressed ? "#0f000000" : "#09000000";
        }
    }
}
