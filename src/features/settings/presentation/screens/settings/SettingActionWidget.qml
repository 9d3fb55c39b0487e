pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// One action row of a setting card: a separator line above, the label at the left and the
// control at the right.
Item {
    id: root

    property string label
    property Item control

    width: parent ? parent.width : implicitWidth
    implicitHeight: row.implicitHeight + 1

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 1
        color: Theme.cardBorder
    }

    RowLayout {
        id: row

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 1
        spacing: 16

        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.topMargin: 16
            Layout.bottomMargin: 16
            text: root.label
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }

        Item {
            id: controlHolder

            Layout.rightMargin: 24
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
            visible: root.control !== null
            implicitWidth: root.control ? root.control.implicitWidth : 0
            implicitHeight: root.control ? root.control.implicitHeight : 0
        }
    }

    Binding {
        target: root.control
        property: "parent"
        value: controlHolder
        when: root.control !== null
    }
}
