pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQml.Models
import Vantrel

// The category dialog: creates a category, or renames the one selected for edition.
Dialog {
    id: root

    objectName: "createCategoryDialog"
    modal: true
    title: Localization.text("createCategory")
    anchors.centerIn: Overlay.overlay
    width: Math.min(420, (Overlay.overlay ? Overlay.overlay.width : 420) - 32)
    // The dialog holds two items (the fields and the focus helper), so it cannot take its
    // height from a single child: the fields give it.
    contentHeight: fields.implicitHeight
    closePolicy: Popup.CloseOnEscape
    focus: true

    // The view model lives while the dialog is open, so each opening starts afresh.
    readonly property CategoryDialogViewModel viewModel: modelInstance.object as CategoryDialogViewModel

    onRejected: {
        if (viewModel)
            viewModel.cancel();
    }

    // The name field takes the focus; Enter in it confirms.
    DialogFocus {
        dialog: root
        initialItem: nameField
    }

    Instantiator {
        id: modelInstance

        active: root.visible

        CategoryDialogViewModel {
            onFinished: root.close()
        }
    }

    ColumnLayout {
        id: fields

        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 8

        TextField {
            id: nameField

            objectName: "categoryNameField"
            Accessible.name: Localization.text("newCategoryName")
            Layout.fillWidth: true
            placeholderText: Localization.text("newCategoryName")
            text: root.viewModel && root.viewModel.nameController ? root.viewModel.nameController.text : ""
            onTextEdited: {
                root.viewModel.nameController.text = text;
                root.viewModel.nameEdited();
            }
            onAccepted: root.viewModel.confirm()
        }

        Label {
            objectName: "categoryFailure"
            Layout.fillWidth: true
            visible: root.viewModel !== null && root.viewModel.hasFailure
            text: root.viewModel ? root.viewModel.failureText : ""
            color: Theme.errorText
            wrapMode: Text.Wrap
        }
    }

    footer: RowLayout {
        spacing: 8

        Item {
            Layout.fillWidth: true
        }

        Button {
            objectName: "categoryCancelButton"
            Layout.bottomMargin: 16
            text: Localization.text("cancel")
            onClicked: root.reject()
        }

        FilledButton {
            objectName: "categoryConfirmButton"
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            text: root.viewModel && root.viewModel.renaming ? Localization.text("update") : Localization.text("create")
            onClicked: root.viewModel.confirm()
        }
    }
}
