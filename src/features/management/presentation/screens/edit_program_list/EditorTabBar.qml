pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The tab bar of compact edit mode: picks the one part of the editor that fills the body.
// Loaded only in compact edit mode.
RowLayout {
    id: root

    /// The part shown: "programs", "information", "commands" or "addCommand".
    property string currentTab
    property bool addCommandTabAvailable

    signal tabClicked(string tab)

    objectName: "editorTabBar"
    spacing: 0

    Repeater {
        model: ["programs", "information", "commands", "addCommand"]

        TabButton {
            id: tab

            required property string modelData

            objectName: "editorTab_" + tab.modelData
            visible: tab.modelData !== "addCommand" || root.addCommandTabAvailable
            Layout.fillWidth: true
            leftPadding: 8
            rightPadding: 8
            checkable: false
            checked: root.currentTab === tab.modelData
            text: Localization.text("editorTabs." + tab.modelData)
            font.pixelSize: 14
            onClicked: root.tabClicked(tab.modelData)
            contentItem: Label {
                text: tab.text
                font: tab.font
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: tab.checked ? Theme.accent : Theme.textSecondary
            }
            background: Rectangle {
                implicitHeight: 36
                color: tab.hovered && !tab.checked ? Theme.subtleHover : Theme.transparent

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: tab.checked ? 3 : 1
                    color: tab.checked ? Theme.accentLine : Theme.tabLine
                }
            }
        }
    }
}
