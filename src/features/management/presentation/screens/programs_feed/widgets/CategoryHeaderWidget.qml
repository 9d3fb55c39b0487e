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

    signal selectionChanged(bool value)
    signal editClicked
    signal deleteClicked

    implicitHeight: Math.max(title.implicitHeight, 40)

    Label {
        id: title

        objectName: "categoryName"
        anchors.left: parent.left
        anchors.right: actions.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.categoryName
        font.pixelSize: 24
        elide: Text.ElideRight
    }

    Row {
        id: actions

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        CheckBox {
            objectName: "categoryCheckBox"
            visible: !root.editMode
            checked: root.selected
            onToggled: {
                root.selectionChanged(checkState === Qt.Checked);
                // The box shows the feed's state, which follows once the tick is applied.
                checked = Qt.binding(() => root.selected);
            }
        }
        ToolButton {
            objectName: "categoryEditButton"
            visible: root.editMode
            icon.source: Icons.edit
            ToolTip.visible: hovered
            ToolTip.text: Localization.text("edit")
            onClicked: root.editClicked()
        }
        ToolButton {
            objectName: "categoryDeleteButton"
            visible: root.editMode
            icon.source: Icons.remove
            ToolTip.visible: hovered
            ToolTip.text: Localization.text("delete")
            onClicked: root.deleteClicked()
        }
    }
}
