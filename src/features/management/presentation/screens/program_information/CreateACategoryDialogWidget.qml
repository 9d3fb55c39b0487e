pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The category dialog: creates a category, or renames the one selected for edition.
Dialog {
    id: root

    objectName: "createCategoryDialog"
    modal: true
    title: Localization.text("createCategory")
    anchors.centerIn: Overlay.overlay
    width: Math.min(420, (Overlay.overlay ? Overlay.overlay.width : 420) - 32)
    closePolicy: Popup.CloseOnEscape

    property CategoryDialogViewModel viewModel: null

    onAboutToShow: viewModel = dialogModel.createObject(root)
    onClosed: {
        if (viewModel)
            viewModel.destroy();
        viewModel = null;
    }
    onRejected: {
        if (viewModel)
            viewModel.cancel();
    }

    Component {
        id: dialogModel

        CategoryDialogViewModel {
            onFinished: root.close()
        }
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 8

        TextField {
            objectName: "categoryNameField"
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
            color: "#c42b1c"
            wrapMode: Text.Wrap
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "categoryCancelButton"
            text: Localization.text("cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }

        Button {
            objectName: "categoryConfirmButton"
            highlighted: true
            text: root.viewModel && root.viewModel.renaming ? Localization.text("update") : Localization.text("create")
            onClicked: root.viewModel.confirm()
        }
    }
}
