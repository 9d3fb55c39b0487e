pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantrel

// Asked before unsaved input of the entry editor would be dropped: Save, Discard or Cancel.
// It closes when the question is answered; Escape counts as Cancel.
Dialog {
    id: root

    required property UnsavedChangesViewModel viewModel

    objectName: "unsavedChangesDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(480, parent.width - 48)
    modal: true
    focus: true
    closePolicy: root.viewModel.saving ? Popup.NoAutoClose : Popup.CloseOnEscape
    title: Localization.text("unsavedChanges.title")

    DialogFocus {
        dialog: root
        initialItem: saveButton
    }

    onClosed: {
        if (root.viewModel.asking && !root.viewModel.saving)
            root.viewModel.cancel();
    }

    readonly property bool asking: root.viewModel.asking
    onAskingChanged: {
        if (!root.asking)
            root.close();
    }

    contentItem: Column {
        spacing: 8

        Label {
            objectName: "unsavedEntryMessage"
            width: parent.width
            visible: root.viewModel.entryChanged
            text: {
                if (!root.viewModel.newEntry)
                    return Localization.text("unsavedChanges.entry", [root.viewModel.entryName]);
                return root.viewModel.entryName === "" ? Localization.text("unsavedChanges.newEntry") : Localization.text("unsavedChanges.newEntryNamed", [root.viewModel.entryName]);
            }
            wrapMode: Text.Wrap
            font.pixelSize: 14
        }

        Label {
            objectName: "unsavedCommandFormMessage"
            width: parent.width
            visible: root.viewModel.commandFormChanged
            text: Localization.text("unsavedChanges.commandForm", [Localization.text(root.viewModel.commandKindKey)])
            wrapMode: Text.Wrap
            font.pixelSize: 14
        }
    }

    footer: Item {
        implicitHeight: buttons.implicitHeight + 32

        Row {
            id: buttons

            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Button {
                objectName: "unsavedCancelButton"
                width: Math.max(implicitWidth, 96)
                enabled: !root.viewModel.saving
                text: Localization.text("cancel")
                onClicked: root.viewModel.cancel()
            }
            Button {
                objectName: "unsavedDiscardButton"
                width: Math.max(implicitWidth, 96)
                enabled: !root.viewModel.saving
                text: Localization.text("unsavedChanges.discard")
                onClicked: root.viewModel.discard()
            }
            FilledButton {
                id: saveButton

                objectName: "unsavedSaveButton"
                width: Math.max(implicitWidth, 96)
                enabled: !root.viewModel.saving
                text: Localization.text("unsavedChanges.save")
                onClicked: root.viewModel.save()
            }
        }
    }
}
