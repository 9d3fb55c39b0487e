pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vantrel

// The execute form: executable (file button only), expected exit code (digits), time limit
// (minutes:seconds), further success codes, whether the program goes on when it fails, arguments.
ColumnLayout {
    id: root

    property CommandFormExecute form

    objectName: "commandFormExecute"
    spacing: 8

    FileCommandFieldWidget {
        objectName: "executablePathField"
        Layout.fillWidth: true
        field: root.form ? root.form.filePathField : null
        label: Localization.text("filePath")
        folderButton: false
    }

    TextCommandFieldWidget {
        objectName: "exitCodeField"
        Layout.fillWidth: true
        field: root.form ? root.form.exitCodeField : null
        label: Localization.text("exitCode")
    }

    TextCommandFieldWidget {
        objectName: "timeLimitField"
        Layout.fillWidth: true
        field: root.form ? root.form.timeLimitField : null
        label: Localization.text("timeLimit")
    }

    TextCommandFieldWidget {
        objectName: "successCodesField"
        Layout.fillWidth: true
        field: root.form ? root.form.successCodesField : null
        label: Localization.text("successCodes")
    }

    IfFailedSwitchWidget {
        Layout.fillWidth: true
        field: root.form ? root.form.ifFailedField : null
    }

    GroupCommandFieldWidget {
        objectName: "argumentGroup"
        Layout.fillWidth: true
        Layout.fillHeight: true
        group: root.form ? root.form.argumentGroupField : null
    }
}
