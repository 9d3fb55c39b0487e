import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The first line of a command: its position in bold, and its kind in upper case in its colour.
// A kind name longer than the room left wraps rather than being cut.
RowLayout {
    id: root

    property int position
    property string kindName
    property color kindColor

    spacing: 8

    Label {
        objectName: "commandPositionLabel"
        Layout.alignment: Qt.AlignTop
        text: root.position
        font.bold: true
    }

    Label {
        objectName: "commandKindLabel"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.Wrap
        text: root.kindName.toUpperCase()
        font.bold: true
        color: root.kindColor
    }
}
