pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantrel

// Asks whether to cancel the installation: "yes" aborts the run, "no" (or Escape) resumes it.
Dialog {
    id: root

    required property InstallationScreenViewModel viewModel

    objectName: "cancelInstallationDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(440, parent.width - 48)
    modal: true
    closePolicy: Popup.CloseOnEscape
    focus: true
    title: Localization.text("cancel_installation")

    contentItem: Label {
        objectName: "cancelInstallationMessage"
        text: Localization.text("cancel_installation_confirmation")
        wrapMode: Text.Wrap
        font.pixelSize: 14
    }

    // "No" is the default: Enter keeps the run going.
    DialogFocus {
        dialog: root
        initialItem: noButton
    }

    footer: DialogButtonBox {
        Button {
            id: noButton

            objectName: "cancelInstallationNo"
            text: Localization.text("no")
            onClicked: root.reject()
        }
        Button {
            objectName: "cancelInstallationYes"
            text: Localization.text("yes")
            onClicked: root.accept()
        }
    }

    onAccepted: root.viewModel.confirmAbort()
    onRejected: root.viewModel.declineAbort()
}
