pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vantrel

// The copy and move forms: source and destination, each with file and folder buttons, and
// whether the program goes on when the command fails.
ColumnLayout {
    id: root

    property SourceDestinationCommandForm form

    objectName: "commandFormPaths"
    spacing: 8

    FileCommandFieldWidget {
        objectName: "sourcePathField"
        Layout.fillWidth: true
        field: root.form ? root.form.sourceField : null
        label: Localization.text("sourcePath")
    }

    FileCommandFieldWidget {
        objectName: "destinationPathField"
        Layout.fillWidth: true
        field: root.form ? root.form.destinationField : null
        label: Localization.text("destinationPath")
    }

    IfFailedSwitchWidget {
        Layout.fillWidth: true
        field: root.form ? root.form.ifFailedField : null
    }

    Item {
        Layout.fillHeight: true
    }
}
