pragma ComponentBehavior: Bound
import QtQuick
import Vantrel

// A command of any kind: its description line, then one key-value line per shown path.
Column {
    id: root

    property int position
    property string commandKind
    property var lines: []

    spacing: 2

    CommandDescriptionWidget {
        width: root.width
        position: root.position
        kindName: Localization.text(root.commandKind === "exec" ? "commandNames.execute" : "commandNames." + root.commandKind)
        kindColor: root.commandKind === "copy" ? "#ca5010" : (root.commandKind === "move" ? "#c42b1c" : "#0078d4")
    }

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
