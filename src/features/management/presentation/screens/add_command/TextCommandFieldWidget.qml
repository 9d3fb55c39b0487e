pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// A text box bound to a text field; digits only when the field says so. The label is the box's
// header above it, where a long label wraps; a field without a header (a child of a group)
// shows it as the box's placeholder instead.
ColumnLayout {
    id: root

    property TextCommandField field
    property string label
    property bool header: true

    spacing: 4

    Label {
        objectName: "fieldLabel"
        Layout.fillWidth: true
        visible: root.header && root.label !== ""
        text: root.label
        wrapMode: Text.Wrap
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2

        TextField {
            objectName: "fieldInput"
            Accessible.name: root.label
            Layout.fillWidth: true
            placeholderText: root.header ? "" : root.label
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
}
