import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The form components reach the pane from a Loader, which Qt 6.4 refuses for bound
// components, so this file is not bound and its components use the outer ids.
// qmllint disable unqualified

// The add-command pane: the kind chooser, the kind's form, and add / update / cancel.
Pane {
    id: root

    objectName: "addCommandScreen"
    padding: 0
    background: null

    readonly property AddCommandScreenViewModel viewModel: AddCommandScreenViewModel {}

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        WrappingComboBox {
            objectName: "commandKindCombo"
            Accessible.name: Localization.text("commandKindLabel")
            Layout.fillWidth: true
            enabled: !root.viewModel.editing
            model: [Localization.text("commandNames.execute"), Localization.text("commandNames.copy"), Localization.text("commandNames.delete"), Localization.text("commandNames.move"), Localization.text("commandNames.makedir")]
            currentIndex: root.viewModel.kindIndex
            onActivated: index => root.viewModel.chooseKind(index)
        }

        Loader {
            id: formLoader

            objectName: "commandFormLoader"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: {
                switch (root.viewModel.kind) {
                case "exec":
                    return executeForm;
                case "copy":
                case "move":
                    return pathsForm;
                default:
                    return targetForm;
                }
            }
        }

        FieldErrorLabel {
            objectName: "commandParseError"
            Layout.fillWidth: true
            text: root.viewModel.parseError
        }

        Button {
            id: cancelButton

            objectName: "cancelCommandEditingButton"
            Layout.fillWidth: true
            visible: root.viewModel.editing
            text: Localization.text("cancelCommandEditing")
            contentItem: Label {
                text: Localization.text("cancelCommandEditing")
                color: Theme.textOnDanger
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
            }
            background: Rectangle {
                implicitHeight: 32
                radius: 4
                color: cancelButton.down ? Theme.dangerPressed : Theme.danger
            }
            onClicked: root.viewModel.cancelEditing()
        }

        FilledButton {
            objectName: "addCommandButton"
            Layout.fillWidth: true
            text: root.viewModel.editing ? Localization.text("updateCommandInformation") : Localization.text("addNewCommand")
            onClicked: root.viewModel.addOrUpdateCommand()
        }
    }

    Component {
        id: executeForm

        CommandFormExecuteWidget {
            form: root.viewModel.form as CommandFormExecute
        }
    }

    Component {
        id: pathsForm

        CommandFormCopyWidget {
            form: root.viewModel.form as SourceDestinationCommandForm
        }
    }

    Component {
        id: targetForm

        CommandFormDeleteWidget {
            form: root.viewModel.form as TargetCommandForm
            fileButton: root.viewModel.kind === "delete"
        }
    }
}
