pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// A text box bound to a text field; digits only when the field says so.
ColumnLayout {
    id: root

    property TextCommandField field
    property string label

    spacing: 2

    TextField {
        objectName: "fieldInput"
        Layout.fillWidth: true
        placeholderText: root.label
        text: root.field ? root.field.text : ""
        validator: RegularExpressionValidator {
            regularExpression: root.field && root.field.onlyDigitsAllowed ? /[0-9]*/ : /.*/
        }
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
