pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantrel

// The shell around every page: the title bar, the compact side pane and the page stack.
Item {
    id: root

    required property Window window

    NavigationBridge {
        id: navigation

        onPushed: path => pages.push(navigation.pageUrl(path), navigation.pageProperties(path))
        onPopped: pages.pop()
    }

    TitleBar {
        id: titleBar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        window: root.window
        backEnabled: navigation.backEnabled
        onBackClicked: navigation.goBack()
    }

    NavigationPane {
        id: pane

        anchors.left: parent.left
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        settingsActionVisible: navigation.settingsActionVisible
        onSettingsClicked: navigation.openSettings()
    }

    Rectangle {
        id: body

        anchors.left: pane.right
        anchors.top: titleBar.bottom
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: -radius
        anchors.bottomMargin: -radius
        radius: 8
        color: "#fafafa"
        border.color: "#e5e5e5"

        StackView {
            id: pages

            objectName: "pageStack"
            anchors.fill: parent
            anchors.margins: 1
            anchors.rightMargin: body.radius
            anchors.bottomMargin: body.radius
            clip: true

            Component.onCompleted: {
                for (const path of navigation.stack())
                    pages.push(navigation.pageUrl(path), navigation.pageProperties(path), StackView.Immediate);
            }
        }
    }
}
