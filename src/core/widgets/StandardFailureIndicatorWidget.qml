import QtQuick
import QtQuick.Controls
import Vantrel

// A picture and a message, centred, for an empty or failed state; with `glass`, over a
// frosted panel that keeps the message readable on a background picture.
Item {
    id: root

    property url imageSource
    property real imageWidth: 150
    property string message
    property bool glass: false

    implicitWidth: glass ? 533 : Math.max(150, message.implicitWidth)
    implicitHeight: glass ? panel.height : content.implicitHeight

    Rectangle {
        id: panel

        objectName: "glassPanel"
        anchors.centerIn: parent
        // 533 by 300 where there is room; narrower in a narrow window, and taller when the
        // message needs it, so that the message is never cut.
        width: root.width > 0 ? Math.min(533, root.width) : 533
        height: Math.max(300, content.implicitHeight + 32)
        radius: 8
        visible: root.glass
        color: Theme.glassPanel
        border.color: Theme.glassBorder
    }

    Column {
        id: content

        anchors.centerIn: parent
        width: root.glass ? panel.width - 32 : Math.max(150, Math.min(message.implicitWidth, root.width > 0 ? root.width : message.implicitWidth))

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 150
            height: 120

            Image {
                anchors.centerIn: parent
                width: Math.min(root.imageWidth, 150)
                height: 120
                source: root.imageSource
                sourceSize.width: 300
                sourceSize.height: 240
                fillMode: Image.PreserveAspectFit
            }
        }

        VerticalSpace {
            space: 16
        }

        Label {
            id: message

            objectName: "failureMessage"
            width: parent.width
            text: root.message
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: 16
        }
    }
}
