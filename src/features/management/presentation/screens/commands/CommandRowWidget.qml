pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// One command of the commands pane: a clickable row with the command's kind and paths, a note
// when the command lets its program go on if it fails, and a remove button.
AbstractButton {
    id: root

    property int position
    property string commandKind
    property var lines: []
    property bool selected: false
    /// Whether the command lets its program go on when it fails.
    property bool continuesIfFailed: false
    property bool canMoveUp: true
    property bool canMoveDown: true

    signal removeClicked
    /// Move the command one place: -1 up, 1 down.
    signal moveRequested(int offset)

    implicitHeight: content.implicitHeight + 16
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Keys.onPressed: event => {
        if (!(event.modifiers & Qt.AltModifier))
            return;
        if (event.key === Qt.Key_Up && root.canMoveUp) {
            root.moveRequested(-1);
            event.accepted = true;
        } else if (event.key === Qt.Key_Down && root.canMoveDown) {
            root.moveRequested(1);
            event.accepted = true;
        }
    }

    background: Rectangle {
        radius: 4
        color: root.selected ? Theme.accentSubtle : (root.hovered ? Theme.rowHover : Theme.cardBackground)
        border.width: root.visualFocus ? 2 : 1
        border.color: root.selected ? Theme.accentLine : Theme.rowBorder
    }

    contentItem: Item {
    }

    // Two parts, so that a narrow pane cuts nothing: the heading line with the buttons, then
    // the paths below it at the row's whole width.
    ColumnLayout {
        id: content

        anchors.fill: parent
        anchors.margins: 8
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            CommandDescriptionWidget {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                position: root.position
                kindName: Localization.text(root.commandKind === "exec" ? "commandNames.execute" : "commandNames." + root.commandKind)
                kindColor: root.commandKind === "copy" ? Theme.kindCopy : (root.commandKind === "move" ? Theme.kindMove : Theme.kindOther)
            }

            // The move buttons and the remove button, close together.
            Row {
                Layout.alignment: Qt.AlignVCenter

                ToolButton {
                    objectName: "moveCommandUpButton"
                    implicitWidth: 28
                    implicitHeight: 28
                    enabled: root.canMoveUp
                    focusPolicy: Qt.NoFocus
                    icon.source: "image://vectors/fluent/arrow_up_20_regular.svg"
                    icon.width: 14
                    icon.height: 14
                    onClicked: root.moveRequested(-1)
                    ToolTip.visible: hovered
                    ToolTip.text: Localization.text("moveCommandUp")
                    Accessible.name: Localization.text("moveCommandUp")
                }
                ToolButton {
                    objectName: "moveCommandDownButton"
                    implicitWidth: 28
                    implicitHeight: 28
                    enabled: root.canMoveDown
                    focusPolicy: Qt.NoFocus
                    icon.source: "image://vectors/fluent/arrow_down_20_regular.svg"
                    icon.width: 14
                    icon.height: 14
                    onClicked: root.moveRequested(1)
                    ToolTip.visible: hovered
                    ToolTip.text: Localization.text("moveCommandDown")
                    Accessible.name: Localization.text("moveCommandDown")
                }
                ToolButton {
                    objectName: "removeCommandButton"
                    implicitWidth: 28
                    implicitHeight: 28
                    focusPolicy: Qt.NoFocus
                    icon.source: Icons.dismiss
                    icon.width: 14
                    icon.height: 14
                    onClicked: root.removeClicked()
                    ToolTip.visible: hovered
                    ToolTip.text: Localization.text("delete")
                    Accessible.name: Localization.text("delete")
                }
            }
        }

        CommandDetailsWidget {
            Layout.fillWidth: true
            lines: root.lines
        }

        Label {
            objectName: "continuesOnFailureMark"
            Layout.fillWidth: true
            visible: root.continuesIfFailed
            text: Localization.text("commandContinuesIfItFails")
            color: Theme.textSecondary
            font.italic: true
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }
}
