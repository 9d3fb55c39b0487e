pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantrel

// Asks whether to restart in the language just picked; cancelling returns to the previous one.
Dialog {
    id: root

    required property ChangeLanguageViewModel viewModel

    objectName: "restartDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(440, parent.width - 48)
    modal: true
    closePolicy: Popup.CloseOnEscape
    focus: true
    title: Localization.text("change_language_confirmation_title")

    contentItem: Label {
        objectName: "restartDialogMessage"
        text: Localization.text("change_language_confirmation_message")
        wrapMode: Text.Wrap
        font.pixelSize: 14
    }

    DialogFocus {
        dialog: root
        initialItem: confirmButton
    }

    footer: DialogButtonBox {
        FilledButton {
            id: confirmButton

            objectName: "restartConfirmButton"
            text: Localization.text("change_language_confirm")
            onClicked: root.accept()
        }
        Button {
            objectName: "restartCancelButton"
            text: Localization.text("cancel")
            onClicked: root.reject()
        }
    }

    onAccepted: root.viewModel.confirm()
    onRejected: root.viewModel.cancel()
}
