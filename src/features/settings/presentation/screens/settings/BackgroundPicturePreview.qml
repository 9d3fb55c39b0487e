import QtQuick
import Vantrel

// The background picture scaled to 90 pixels high, with rounded corners.
Item {
    id: root

    property url source

    implicitHeight: 90
    implicitWidth: Math.min(200, picture.status === Image.Ready
                                 ? picture.implicitWidth * 90 / Math.max(1, picture.implicitHeight) : 160)

    Image {
        id: picture

        objectName: "backgroundPreviewImage"
        anchors.fill: parent
        source: root.source
        sourceSize.height: 180
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: false
    }

    // Rounds the corners by covering them in the card's colour.
    Rectangle {
        readonly property int cover: 4

        anchors.fill: parent
        anchors.margins: -cover
        radius: 6 + cover
        color: Theme.transparent
        border.width: cover
        border.color: Theme.pictureFrame
    }
}
