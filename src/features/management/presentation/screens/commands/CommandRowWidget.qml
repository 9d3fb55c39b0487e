pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// One command of the commands pane: a clickable row with the command's kind and paths, and a
// remove button.
AbstractButton {
    id: root

    property int position
    property string commandKind
    property var lines: []
    property bool selected: false

    signal removeClicked

    implicitHeight: content.implicitHeight + 16
    hoverEnabled: true

    background: Rectangle {
        radius: 4
        color: root.selected ? Qt.rgba(0, 0.47, 0.84, 0.08) : (root.hovered ? "#f0f0f0" : "#ffffff")
        border.width: 1
        border.color: root.selected ? "#0078d4" : "#e5e5e5"
    }

    contentItem: Item {}

    RowLayout {
        id: content

        anchors.fill: parent
        anchors.margins: 8
        spacing: 16

        CommandDetailsWidget {
            Layout.fillWidth: true
            position: root.position
            commandKind: root.commandKind
            lines: root.lines
        }

        Button {
            objectName: "removeCommandButton"
            flat: true
            icon.source: Icons.dismiss
            icon.width: 14
            icon.height: 14
            onClicked: root.removeClicked()
        }
    }
}
