pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// A path box with its required-field message, and file and folder buttons. The label is the
// box's header above it, where a long label wraps; a field without a header (a child of a
// group) shows it as the box's placeholder instead.
ColumnLayout {
    id: root

    property FileCommandField field
    property string label
    property bool header: true
    property bool fileButton: true
    property bool folderButton: true

    spacing: 4

    Label {
        objectName: "fieldLabel"
        Layout.fillWidth: true
        visible: root.header && root.label !== ""
        text: root.label
        wrapMode: Text.Wrap
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 2

            TextField {
                objectName: "fieldInput"
                Accessible.name: root.label
                Layout.fillWidth: true
                placeholderText: root.header ? "" : root.label
                text: root.field ? root.field.text : ""
                onTextEdited: root.field.text = text
            }

            FieldErrorLabel {
                objectName: "fieldError"
                // Keeps its line while empty, so the fields below do not jump when it fills.
                visible: true
                Layout.preferredHeight: Math.max(implicitHeight, 16)
                Layout.fillWidth: true
                text: root.field ? root.field.error : ""
            }
        }

        Button {
            objectName: "pickFileButton"
            Layout.alignment: Qt.AlignTop
            visible: root.fileButton
            icon.source: Icons.openFile
            icon.width: 16
            icon.height: 16
            onClicked: root.field.openFilePicker(false)
            ToolTip.visible: hovered
            ToolTip.text: Localization.text("pickFile")
            Accessible.name: Localization.text("pickFile")
        }

        Button {
            objectName: "pickFolderButton"
            Layout.alignment: Qt.AlignTop
            visible: root.folderButton
            icon.source: Icons.openFolder
            icon.width: 16
            icon.height: 16
            onClicked: root.field.openFilePicker(true)
            ToolTip.visible: hovered
            ToolTip.text: Localization.text("pickFolder")
            Accessible.name: Localization.text("pickFolder")
        }
    }
}
