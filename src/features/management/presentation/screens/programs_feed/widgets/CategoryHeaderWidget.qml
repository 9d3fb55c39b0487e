import QtQuick
import QtQuick.Controls
import Vantrel

// A category's name with its actions: a check box in normal mode, edit and delete in edit mode.
Item {
    id: root

    property string categoryId
    property string categoryName
    property bool selected
    property bool editMode

    /// Tab (true) or Shift+Tab (false) pressed on an action of the header; true when the feed
    /// moved the focus itself.
    property var tabHandler: null

    signal selectionChanged(bool value)
    signal editClicked
    signal deleteClicked

    implicitHeight: Math.max(title.implicitHeight + 4, 40)

    Label {
        id: title

        objectName: "categoryName"
        Accessible.role: Accessible.Heading
        anchors.left: parent.left
        anchors.right: actions.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.categoryName
        // Smaller in the narrow feed of edit mode; a long name wraps rather than being cut.
        font.pixelSize: root.editMode ? 18 : 24
        font.weight: root.editMode ? Font.DemiBold : Font.Normal
        wrapMode: Text.Wrap
    }

    Row {
        id: actions

        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        // Only the actions of the current mode are made: a long feed makes many headers.
        // Qt 6.4 cannot load bound components through a Loader, so these reach the header by id.
        // qmllint disable unqualified
        Loader {
            active: !root.editMode
            // An inactive loader keeps the size of what it last held: hidden, it takes no room.
            visible: active
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: CheckBox {
                id: checkBox

                objectName: "categoryCheckBox"
                Keys.onTabPressed: event => event.accepted = root.tabHandler ? root.tabHandler(true) : false
                Keys.onBacktabPressed: event => event.accepted = root.tabHandler ? root.tabHandler(false) : false
                Accessible.name: root.categoryName
                checked: root.selected
                onToggled: {
                    root.selectionChanged(checkBox.checkState === Qt.Checked);
                    // The box shows the feed's state, which follows once the tick is applied.
                    checkBox.checked = Qt.binding(() => root.selected);
                }
            }
        }
        Loader {
            active: root.editMode
            visible: active
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: Row {
                spacing: 4

                ToolButton {
                    id: editButton

                    objectName: "categoryEditButton"
                    Keys.onTabPressed: event => event.accepted = root.tabHandler ? root.tabHandler(true) : false
                    Keys.onBacktabPressed: event => event.accepted = root.tabHandler ? root.tabHandler(false) : false
                    implicitWidth: 36
                    implicitHeight: 36
                    icon.source: Icons.edit
                    ToolTip.visible: editButton.hovered
                    ToolTip.text: Localization.text("edit")
                    Accessible.name: Localization.text("editNamed", [root.categoryName])
                    onClicked: root.editClicked()
                }
                ToolButton {
                    id: deleteButton

                    objectName: "categoryDeleteButton"
                    Keys.onTabPressed: event => event.accepted = root.tabHandler ? root.tabHandler(true) : false
                    Keys.onBacktabPressed: event => event.accepted = root.tabHandler ? root.tabHandler(false) : false
                    implicitWidth: 36
                    implicitHeight: 36
                    icon.source: Icons.remove
                    ToolTip.visible: deleteButton.hovered
                    ToolTip.text: Localization.text("delete")
                    Accessible.name: Localization.text("deleteNamed", [root.categoryName])
                    onClicked: root.deleteClicked()
                }
            }
        }
        // qmllint enable unqualified
    }
}
