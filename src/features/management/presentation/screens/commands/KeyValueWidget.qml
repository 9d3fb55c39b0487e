import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A bold key and its value on one line; a value too long is cut with an ellipsis and shown
// whole in a tooltip.
RowLayout {
    id: root

    property string key
    property string value

    spacing: 16

    Label {
        text: root.key
        font.bold: true
        color: Qt.rgba(0, 0, 0, 0.85)
    }

    Label {
        id: valueLabel

        objectName: "keyValueValue"
        Layout.fillWidth: true
        text: root.value
        elide: Text.ElideRight
        maximumLineCount: 1

        HoverHandler {
            id: hover
        }

        ToolTip.visible: hover.hovered && valueLabel.truncated
        ToolTip.text: root.value
    }
}
