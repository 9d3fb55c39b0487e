pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// One setting as a card: icon, title and subtitle at the left, the control at the right, and
// below them the setting's action rows (its children).
Rectangle {
    id: root

    property string title
    property string subtitle
    property url iconSource
    property Item control
    default property alias actions: actionColumn.data

    implicitHeight: content.implicitHeight
    color: Theme.cardBackground
    radius: 4
    // The thinnest line a screen can draw, in the card's light grey.
    border.width: 1
    border.color: Theme.cardBorder

    ColumnLayout {
        id: content

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.minimumHeight: 72
            spacing: 0

            Image {
                Layout.margins: 24
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                source: root.iconSource
                sourceSize.width: 24
                sourceSize.height: 24
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 12
                Layout.bottomMargin: 12
                spacing: 2

                Label {
                    Layout.fillWidth: true
                    text: root.title
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
                Label {
                    Layout.fillWidth: true
                    text: root.subtitle
                    font.pixelSize: 12
                    color: Theme.textSecondary
                    wrapMode: Text.Wrap
                }
            }

            Item {
                id: controlHolder

                Layout.margins: 24
                Layout.topMargin: 12
                Layout.bottomMargin: 12
                Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
                implicitWidth: root.control ? root.control.implicitWidth : 0
                implicitHeight: root.control ? root.control.implicitHeight : 0
            }
        }

        Column {
            id: actionColumn

            Layout.fillWidth: true
        }
    }

    Binding {
        target: root.control
        property: "parent"
        value: controlHolder
        when: root.control !== null
    }
}
