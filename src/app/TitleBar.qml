pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The custom caption: back button, the draggable "Vantrel" caption and the window buttons.
Item {
    id: root

    required property Window window
    property bool backEnabled: false

    signal backClicked

    implicitHeight: 50

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ToolButton {
            objectName: "backButton"
            Accessible.name: Localization.text("back")
            Layout.leftMargin: 5
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            enabled: root.backEnabled
            icon.source: Icons.back
            icon.width: 16
            icon.height: 16
            onClicked: root.backClicked()
        }

        Item {
            objectName: "captionArea"
            Layout.fillWidth: true
            Layout.fillHeight: true

            Label {
                objectName: "caption"
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: "Vantrel"
                font.pixelSize: 12
            }

            DragHandler {
                target: null
                onActiveChanged: if (active)
                    root.window.startSystemMove()
            }

            TapHandler {
                onDoubleTapped: root.window.visibility === Window.Maximized ? root.window.showNormal() : root.window.showMaximized()
            }
        }

        WindowButtons {
            Layout.preferredWidth: 138
            Layout.preferredHeight: 50
            Layout.alignment: Qt.AlignTop
            window: root.window
        }
    }
}
