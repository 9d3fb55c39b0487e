pragma ComponentBehavior: Bound
import QtQuick
import Vantrel

// A command of any kind: its key-value lines, one per shown path, under its description line
// (which the row lays out with its buttons).
Column {
    id: root

    property var lines: []

    spacing: 4

    Repeater {
        model: root.lines

        KeyValueWidget {
            required property var modelData

            width: root.width
            key: Localization.text(modelData[0])
            value: modelData[1]
        }
    }
}
