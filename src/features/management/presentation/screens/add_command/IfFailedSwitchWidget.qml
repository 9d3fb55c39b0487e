pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The switch every command form ends with: on, a failure of the command lets its program go on
// with its next command; off (at first), a failure ends the program.
RowLayout {
    id: root

    property SwitchCommandField field

    spacing: 8

    Label {
        objectName: "ifFailedLabel"
        Layout.fillWidth: true
        text: Localization.text("continueProgramIfCommandFails")
        wrapMode: Text.Wrap
    }

    Switch {
        objectName: "ifFailedSwitch"
        Accessible.name: Localization.text("continueProgramIfCommandFails")
        enabled: root.field !== null
        checked: root.field ? root.field.checked : false
        // Whatever changed it (a click, Space, a screen reader's toggle action).
        onCheckedChanged: {
            if (root.field && checked !== root.field.checked)
                root.field.checked = checked;
        }
    }
}
