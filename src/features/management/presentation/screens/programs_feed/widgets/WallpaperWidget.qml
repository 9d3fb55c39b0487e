import QtQuick
import Vantrel

// The background layer of a stacked page: the chosen picture, scaled to cover the whole area,
// under a clear glass pane. Shows nothing while the background is off or has no picture.
Item {
    id: root

    objectName: "wallpaper"
    anchors.fill: parent
    visible: root.viewModel.shown && picture.status === Image.Ready
    z: -1

    readonly property WallpaperViewModel viewModel: WallpaperViewModel {}

    Image {
        id: picture

        objectName: "wallpaperImage"
        anchors.fill: parent
        source: root.viewModel.source
        fillMode: Image.PreserveAspectCrop
        // A large photograph is decoded no larger than the screen needs.
        sourceSize.width: Math.ceil(Screen.width * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(Screen.height * Screen.devicePixelRatio)
        asynchronous: true
        cache: false
        smooth: true
    }

    Rectangle {
        objectName: "wallpaperGlass"
        anchors.fill: parent
        border.width: 1
        border.color: Theme.wallpaperBorder
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Theme.wallpaperVeilTop
            }
            GradientStop {
                position: 1
                color: Theme.wallpaperVeilBottom
            }
        }
    }
}
