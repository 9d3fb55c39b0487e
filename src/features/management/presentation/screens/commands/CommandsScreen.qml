pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The commands pane: the edited entry's command list; for a script entry, the script path row.
Page {
    id: root

    /// Shown alone on its own route (with a title), or as a pane of the home page's editor.
    property bool standalone: true

    /// A command row was clicked: the command is now the one being edited.
    signal commandPicked

    objectName: "commandsScreen"
    Accessible.name: Localization.text("programActionsEditor")
    padding: standalone ? 24 : 0
    topPadding: standalone ? 4 : 0
    background: null

    header: Label {
        objectName: "pageTitle"
        visible: root.standalone
        height: root.standalone ? implicitHeight : 0
        text: Localization.text("programActionsEditor")
        leftPadding: 24
        topPadding: 20
        bottomPadding: 12
        font.pixelSize: 28
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }

    readonly property CommandsScreenViewModel viewModel: CommandsScreenViewModel {}

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            objectName: "scriptPathRow"
            Layout.fillWidth: true
            visible: root.viewModel.script
            spacing: 8

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 2

                TextField {
                    objectName: "scriptPathField"
                    Accessible.name: Localization.text("scriptPath")
                    Layout.fillWidth: true
                    placeholderText: Localization.text("scriptPath")
                    text: root.viewModel.scriptPathController ? root.viewModel.scriptPathController.text : ""
                    onTextEdited: root.viewModel.scriptPathController.text = text
                }

                FieldErrorLabel {
                    objectName: "scriptPathError"
            // Keeps its line while empty, so the fields below do not jump when it fills.
            visible: true
            Layout.preferredHeight: Math.max(implicitHeight, 16)
                    Layout.fillWidth: true
                    text: root.viewModel.scriptPathError
                }
            }

            Button {
                objectName: "browseScriptButton"
                Layout.alignment: Qt.AlignTop
                icon.source: Icons.openFile
                icon.width: 16
                icon.height: 16
                onClicked: root.viewModel.browseScript()
                ToolTip.visible: hovered
                ToolTip.text: Localization.text("scriptPath")
                Accessible.name: Localization.text("scriptPath")
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Label {
                objectName: "commandsLoading"
                anchors.centerIn: parent
                visible: root.viewModel.state === "loading"
                text: Localization.text("commandsLoading")
            }

            StandardFailureIndicatorWidget {
                objectName: "commandsError"
                anchors.centerIn: parent
                width: parent.width
                visible: root.viewModel.state === "error"
                imageSource: "image://vectors/vectors/vec_script.svg"
                imageWidth: 120
                // A script that does not parse says where and why; other failures have no text.
                message: root.viewModel.errorText !== "" ? Localization.text("failureMessages.scriptError", [root.viewModel.errorText]) : Localization.text("failureMessages.fileNotFound")
            }

            StandardFailureIndicatorWidget {
                objectName: "commandsEmpty"
                anchors.centerIn: parent
                width: parent.width
                visible: root.viewModel.state === "data" && root.viewModel.commands.count === 0
                imageSource: root.viewModel.script ? "image://vectors/vectors/vec_folder.svg" : "image://vectors/vectors/vec_script.svg"
                imageWidth: 120
                // No path yet is not a missing file.
                message: !root.viewModel.script ? Localization.text("failureMessages.commandListEmpty") : root.viewModel.scriptPathController && root.viewModel.scriptPathController.text === "" ? Localization.text("failureMessages.noScriptChosen") : Localization.text("failureMessages.fileNotFound")
            }

            ListView {
                id: list

                objectName: "commandList"
                anchors.fill: parent
                visible: root.viewModel.state === "data" && count > 0
                clip: true
                spacing: 4
                model: root.viewModel.commands
                boundsBehavior: Flickable.StopAtBounds
                // The rows leave the scroll bar its own room, so that it never lies over a
                // row's buttons.
                ScrollBar.vertical: ScrollBar {
                    id: listScrollBar
                }

                delegate: CommandRowWidget {
                    required property int index
                    required property string commandId
                    required property string kind
                    required property string firstKey
                    required property string firstValue
                    required property string secondKey
                    required property string secondValue
                    required property bool continuesOnFailure

                    objectName: "commandRow_" + index
                    width: list.width - (listScrollBar.size < 1.0 ? 14 : 0)
                    position: index + 1
                    commandKind: kind
                    lines: secondKey === "" ? [[firstKey, firstValue]] : [[firstKey, firstValue], [secondKey, secondValue]]
                    continuesIfFailed: continuesOnFailure
                    selected: commandId === root.viewModel.selectedCommandId
                    canMoveUp: index > 0
                    canMoveDown: index < list.count - 1
                    onMoveRequested: offset => root.viewModel.moveCommand(commandId, offset)
                    onClicked: {
                        root.viewModel.selectCommand(commandId);
                        root.commandPicked();
                    }
                    onRemoveClicked: root.viewModel.removeCommand(commandId)
                }
            }
        }
    }
}
