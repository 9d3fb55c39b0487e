import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The first line of a command: its position in bold, and its kind in upper case in its colour.
RowLayout {
    id: root

    property int position
    property string kindName
    property color kindColor

    Label {
        text: root.position
        font.bold: true
    }

    // Right-aligned in the room left; cut with an ellipsis in a narrow pane.
    Label {
        objectName: "commandKindLabel"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideRight
        text: root.kindName.toUpperCase()
        font.bold: true
        color: root.kindColor
    }
}
