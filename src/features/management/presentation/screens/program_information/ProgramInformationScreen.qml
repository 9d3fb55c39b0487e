pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The program information pane: the entry's name, description, category, flags and storage
// type, with the save button at the bottom.
Pane {
    id: root

    objectName: "programInformationScreen"
    padding: 0
    background: null

    readonly property ProgramInformationViewModel viewModel: ProgramInformationViewModel {}

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        // While a stored program is edited: the way back to a new, empty entry.
        Button {
            objectName: "newEntryButton"
            Layout.fillWidth: true
            visible: root.viewModel.editing
            icon.source: Icons.add
            icon.width: 16
            icon.height: 16
            text: Localization.text("newEntry")
            onClicked: root.viewModel.startNewEntry()
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            TextField {
                objectName: "programNameField"
                Accessible.name: Localization.text("programName")
                Layout.fillWidth: true
                placeholderText: Localization.text("programName")
                text: root.viewModel.nameController ? root.viewModel.nameController.text : ""
                onTextEdited: root.viewModel.nameController.text = text
                // A name put in from outside shows from its start, not scrolled to its end.
                onTextChanged: if (!activeFocus) cursorPosition = 0
            }

            FieldErrorLabel {
                objectName: "programNameError"
                // Keeps its line while empty, so the fields below do not jump when it fills.
                visible: true
                Layout.preferredHeight: Math.max(implicitHeight, 16)
                Layout.fillWidth: true
                text: root.viewModel.nameError
            }
        }

        TextField {
            objectName: "programDescriptionField"
            Accessible.name: Localization.text("descriptionOptional")
            Layout.fillWidth: true
            placeholderText: Localization.text("descriptionOptional")
            text: root.viewModel.descriptionController ? root.viewModel.descriptionController.text : ""
            onTextEdited: root.viewModel.descriptionController.text = text
            onTextChanged: if (!activeFocus) cursorPosition = 0
        }

        SelectCategoryWidget {
            Layout.fillWidth: true
            viewModel: root.viewModel
            onCreateCategoryRequested: {
                root.viewModel.prepareCategoryDialog();
                categoryDialog.open();
            }
        }

        RowLayout {
            Layout.fillWidth: true

            Label {
                objectName: "forcedInstallLabel"
                Layout.fillWidth: true
                text: Localization.text("forced")
                wrapMode: Text.Wrap
            }

            Switch {
                objectName: "forcedInstallSwitch"
                Accessible.name: Localization.text("forced")
                checked: root.viewModel.forcedInstall
                onToggled: root.viewModel.setForcedInstall(checked)
            }
        }

        RowLayout {
            Layout.fillWidth: true

            Label {
                objectName: "selectedByDefaultLabel"
                Layout.fillWidth: true
                text: Localization.text("installByDefault")
                wrapMode: Text.Wrap
            }

            Switch {
                objectName: "selectedByDefaultSwitch"
                Accessible.name: Localization.text("installByDefault")
                checked: root.viewModel.selectedByDefault
                onToggled: root.viewModel.setSelectedByDefault(checked)
            }
        }

        WrappingComboBox {
            objectName: "storageTypeCombo"
            Accessible.name: Localization.text("commandSourceLabel")
            Layout.fillWidth: true
            model: [Localization.text("commandSource.script"), Localization.text("commandSource.persistent")]
            currentIndex: root.viewModel.storageType
            onActivated: index => root.viewModel.setStorageType(index)
        }

        Item {
            Layout.fillHeight: true
        }

        Label {
            objectName: "saveFailure"
            Layout.fillWidth: true
            visible: text !== ""
            text: root.viewModel.saveFailure
            color: Theme.errorText
            wrapMode: Text.Wrap
        }

        FilledButton {
            objectName: "saveProgramButton"
            Layout.fillWidth: true
            text: root.viewModel.editing ? Localization.text("updateProgramInformation") : Localization.text("addNewEntry")
            onClicked: root.viewModel.save()
        }
    }

    CreateACategoryDialogWidget {
        id: categoryDialog
    }
}
