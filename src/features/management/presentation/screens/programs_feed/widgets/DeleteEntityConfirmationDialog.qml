pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantrel

// Asks before a catalogue entry is deleted. "Delete" runs `confirmed`; the caller closes the
// dialog. "Cancel" only closes it.
Dialog {
    id: root

    property string titleText
    property string confirmationText
    property string warningText

    signal confirmed

    objectName: "deleteEntityDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(460, parent.width - 48)
    modal: true
    closePolicy: Popup.CloseOnEscape
    focus: true
    title: root.titleText

    // "Cancel" is the default: Enter never deletes by surprise.
    DialogFocus {
        dialog: root
        initialItem: cancelButton
    }

    contentItem: Column {
        spacing: 8

        Label {
            objectName: "deleteDialogMessage"
            width: parent.width
            text: root.confirmationText
            wrapMode: Text.Wrap
            font.pixelSize: 14
        }

        Rectangle {
            objectName: "deleteDialogWarning"
            width: parent.width
            height: childrenRect.height + 24
            radius: 4
            color: Theme.warningBackground
            border.color: Theme.warningBorder

            Row {
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 10

                Rectangle {
                    width: 18
                    height: 18
                    radius: 9
                    color: Theme.warningText

                    Label {
                        anchors.centerIn: parent
                        text: "!"
                        color: Theme.textOnDanger
                        font.pixelSize: 12
                        font.weight: Font.Bold
                    }
                }

                Label {
                    width: parent.width - 28
                    text: root.warningText
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }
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
                id: cancelButton

                objectName: "deleteDialogCancelButton"
                width: Math.max(implicitWidth, 110)
                text: Localization.text("cancel")
                onClicked: root.close()
            }
            Button {
                id: deleteButton

                objectName: "deleteDialogConfirmButton"
                width: Math.max(implicitWidth, 110)
                text: Localization.text("delete")
                contentItem: Label {
                    text: deleteButton.text
                    color: Theme.textOnDanger
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 14
                }
                background: Rectangle {
                    implicitWidth: 100
                    implicitHeight: 32
                    radius: 4
                    color: deleteButton.down ? Theme.dangerPressed : deleteButton.hovered ? Theme.dangerHover : Theme.danger
                }
                onClicked: root.confirmed()
            }
        }
    }
}
