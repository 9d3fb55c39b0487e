import QtQuick
import QtQuick.Controls
import Vantrel

// A bold key with its value on the line below, so that the value has the whole width. A path
// too long for it is shortened in the middle, where the start (the drive or folder) and the end
// (the file name) stay readable, and shown whole in a tooltip.
Column {
    id: root

    property string key
    property string value

    spacing: 0

    Label {
        objectName: "keyValueKey"
        width: root.width
        text: root.key
        font.bold: true
        font.pixelSize: 12
        color: Theme.textPrimary
        wrapMode: Text.Wrap
    }

    Label {
        id: valueLabel

        objectName: "keyValueValue"
        width: root.width
        text: root.value
        elide: Text.ElideMiddle
        maximumLineCount: 1

        HoverHandler {
            id: hover
        }

        ToolTip.visible: hover.hovered && valueLabel.truncated
        ToolTip.text: root.value
    }
}
