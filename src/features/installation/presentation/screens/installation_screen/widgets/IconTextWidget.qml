import QtQuick
import QtQuick.Controls

// An icon and a bold title side by side.
Row {
    id: root

    property url iconSource
    property string title
    property real maximumTitleWidth: 10000

    spacing: 8

    Image {
        anchors.verticalCenter: parent.verticalCenter
        width: 18
        height: 18
        sourceSize.width: 18
        sourceSize.height: 18
        source: root.iconSource
        fillMode: Image.PreserveAspectFit
    }

    Label {
        objectName: "nodeTitle"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, root.maximumTitleWidth)
        text: root.title
        font.bold: true
        font.pixelSize: 14
        elide: Text.ElideRight
    }
}
