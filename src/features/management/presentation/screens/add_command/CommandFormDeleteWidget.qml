pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vantrel

// The delete and make-directory forms: one target path (make-directory: folder button only),
// and whether the program goes on when the command fails.
ColumnLayout {
    id: root

    property TargetCommandForm form
    property bool fileButton: true

    objectName: "commandFormTarget"
    spacing: 8

    FileCommandFieldWidget {
        objectName: "targetPathField"
        Layout.fillWidth: true
        field: root.form ? root.form.targetField : null
        label: Localization.text("targetPath")
        fileButton: root.fileButton
    }

    IfFailedSwitchWidget {
        Layout.fillWidth: true
        field: root.form ? root.form.ifFailedField : null
    }

    Item {
        Layout.fillHeight: true
    }
}
