pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantrel

// Asked when the window is closed while an installation runs: "yes" ends the command under way
// (with everything it started) and closes once it has ended; "no" (or Escape) keeps the run
// and the window.
Dialog {
    id: root

    required property WindowCloseGuard guard

    objectName: "closeDuringInstallationDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(440, parent.width - 48)
    modal: true
    focus: true
    closePolicy: root.guard.stopping ? Popup.NoAutoClose : Popup.CloseOnEscape
    title: Localization.text("close_during_installation")

    DialogFocus {
        dialog: root
        initialItem: noButton
    }

    contentItem: Label {
        objectName: "closeDuringInstallationMessage"
        text: root.guard.stopping ? Localization.text("close_during_installation_stopping") : Localization.text("close_during_installation_confirmation")
        wrapMode: Text.Wrap
        font.pixelSize: 14
    }

    footer: DialogButtonBox {
        enabled: !root.guard.stopping

        Button {
            id: noButton

            objectName: "closeDuringInstallationNo"
            text: Localization.text("no")
            onClicked: root.reject()
        }
        Button {
            objectName: "closeDuringInstallationYes"
            text: Localization.text("yes")
            onClicked: root.guard.stopInstallation()
        }
    }
}
