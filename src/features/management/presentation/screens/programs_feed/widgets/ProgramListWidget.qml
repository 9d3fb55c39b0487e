import QtQuick
import QtQuick.Controls
import Vantrel

// One row of a category's program list: name and description, a check box (normal mode) or
// a delete action (edit mode); the row itself toggles the program or selects it for editing.
AbstractButton {
    id: root

    property string programId
    property string programName
    property string description
    property string commandsError
    property bool selected
    property bool editMode
    property bool highlightedForEditing

    /// Tab (true) or Shift+Tab (false) pressed on the row or its action; true when the feed
    /// moved the focus itself.
    property var tabHandler: null

    signal selectionChanged(bool value)
    signal deleteClicked

    implicitHeight: Math.max(36, texts.implicitHeight + 16)
    hoverEnabled: true
    // The row is the control: Tab stops on it, Space and Enter toggle it (or, in edit mode,
    // select it for editing), and a screen reader hears it as the program's check box.
    focusPolicy: Qt.StrongFocus
    Keys.onTabPressed: event => event.accepted = root.tabHandler ? root.tabHandler(true) : false
    Keys.onBacktabPressed: event => event.accepted = root.tabHandler ? root.tabHandler(false) : false
    // In normal mode the row is a check box showing the feed's tick; a click asks the feed to
    // change it, and the box follows the feed.
    checkable: !root.editMode
    checked: !root.editMode && root.selected
    onClicked: root.checked = Qt.binding(() => !root.editMode && root.selected)
    Accessible.name: root.programName
    Accessible.description: root.commandsError !== "" ? scriptError.text : root.description

    background: Rectangle {
        radius: 4
        color: root.highlightedForEditing ? Theme.accentSubtle : root.down ? Theme.rowPressed : root.hovered ? Theme.rowHover : Theme.rowBackground
        border.width: 1
        border.color: root.highlightedForEditing ? Theme.accentLine : Theme.rowBorder
    }

    Item {
        anchors.fill: parent

        // The parts a row shows only in some states are made only then: a long feed makes
        // many rows.
        Item {
            id: warning

            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: root.commandsError !== "" ? 26 : 0
            height: 18

            Loader {
                active: root.commandsError !== ""
                sourceComponent: Rectangle {
                    objectName: "scriptErrorMark"
                    width: 18
                    height: 18
                    radius: 9
                    color: Theme.danger

                    Label {
                        anchors.centerIn: parent
                        text: "!"
                        color: Theme.textOnDanger
                        font.pixelSize: 12
                        font.weight: Font.Bold
                    }
                }
            }
        }

        Column {
            id: texts

            anchors.left: warning.right
            anchors.leftMargin: warning.width > 0 ? 0 : 12
            anchors.right: actions.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Label {
                objectName: "programName"
                width: parent.width
                text: root.programName
                font.pixelSize: 14
                // The narrow feed of edit mode wraps a long name rather than cutting it.
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "programDescription"
                width: parent.width
                visible: root.description !== ""
                text: root.description
                color: Theme.textSecondary
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
            Label {
                id: scriptError

                objectName: "programScriptError"
                width: parent.width
                visible: root.commandsError !== ""
                // Nothing to format or lay out on the rows without an error.
                text: root.commandsError !== "" ? Localization.text("failureMessages.scriptError", [root.commandsError]) : ""
                color: Theme.errorText
                font.pixelSize: 12
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight

                // A message longer than its three lines is shown whole on hover.
                HoverHandler {
                    id: scriptErrorHover
                }

                ToolTip.visible: scriptErrorHover.hovered && scriptError.truncated
                ToolTip.text: scriptError.text
            }
        }

        Row {
            id: actions

            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter

            // Qt 6.4 cannot load bound components through a Loader, so these reach the row by id.
            // qmllint disable unqualified
            Loader {
                active: !root.editMode
                // An inactive loader keeps the size of what it last held: hidden, it takes no room.
                visible: active
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: CheckBox {
                    id: checkBox

                    objectName: "programCheckBox"
                    // The row takes the keyboard focus and speaks for the box.
                    focusPolicy: Qt.NoFocus
                    Accessible.ignored: true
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
                sourceComponent: ToolButton {
                    id: deleteButton

                    objectName: "programDeleteButton"
                    Keys.onTabPressed: event => event.accepted = root.tabHandler ? root.tabHandler(true) : false
                    Keys.onBacktabPressed: event => event.accepted = root.tabHandler ? root.tabHandler(false) : false
                    implicitWidth: 36
                    implicitHeight: 36
                    icon.source: Icons.remove
                    ToolTip.visible: deleteButton.hovered
                    ToolTip.text: Localization.text("delete")
                    Accessible.name: Localization.text("deleteNamed", [root.programName])
                    onClicked: root.deleteClicked()
                }
            }
            // qmllint enable unqualified
        }
    }
}
