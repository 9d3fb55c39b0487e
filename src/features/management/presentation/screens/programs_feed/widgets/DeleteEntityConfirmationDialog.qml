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
    title: root.titleText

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
            height: warningRow.implicitHeight + 24
            radius: 4
            color: "#fff4ce"
            border.color: "#f2d27a"

            Row {
                id: warningRow

                anchors.verticalCenter: parent.verticalCenter
                x: 12
                width: parent.width - 24
                spacing: 10

                Rectangle {
                    width: 18
                    height: 18
                    radius: 9
                    color: "#9d5d00"

                    Label {
                        anchors.centerIn: parent
                        text: "!"
                        color: "white"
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

    footer: DialogButtonBox {
        Button {
            objectName: "deleteDialogCancelButton"
            text: Localization.text("cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            id: deleteButton

            objectName: "deleteDialogConfirmButton"
            text: Localization.text("delete")
            DialogButtonBox.buttonRole: DialogButtonBox.ActionRole
            contentItem: Label {
                text: deleteButton.text
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 14
            }
            background: Rectangle {
                implicitWidth: 100
                implicitHeight: 32
                radius: 4
                color: deleteButton.down ? "#a4262c" : deleteButton.hovered ? "#b92b32" : "#c42b1c"
            }
            onClicked: root.confirmed()
        }
    }
}
