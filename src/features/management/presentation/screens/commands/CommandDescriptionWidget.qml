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

    Item {
        Layout.fillWidth: true
    }

    Label {
        objectName: "commandKindLabel"
        text: root.kindName.toUpperCase()
        font.bold: true
        color: root.kindColor
    }
}
