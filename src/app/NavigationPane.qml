pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantrel

// The compact side pane: no items, only the settings action at its foot.
Item {
    id: root

    property bool settingsActionVisible: true

    signal settingsClicked

    implicitWidth: 48

    ToolButton {
        objectName: "settingsAction"
        Accessible.name: Localization.text("settings")
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        width: 40
        height: 36
        visible: root.settingsActionVisible
        icon.source: Icons.settings
        icon.width: 18
        icon.height: 18
        onClicked: root.settingsClicked()
    }
}
