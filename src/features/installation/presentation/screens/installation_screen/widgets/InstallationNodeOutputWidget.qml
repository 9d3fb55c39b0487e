pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantrel

// The output a command left, under its node: a button that unfolds it, and the text,
// selectable and copyable, filled only while unfolded.
Column {
    id: section

    property string output
    property bool shown: false

    signal toggleRequested()

    spacing: 2

    ToolButton {
        objectName: "nodeOutputToggle"
        padding: 4
        display: AbstractButton.TextBesideIcon
        font.pixelSize: 13
        text: Localization.text(section.shown ? "hideOutput" : "showOutput")
        onClicked: section.toggleRequested()
    }

    ScrollView {
        objectName: "nodeOutputSection"
        visible: section.shown
        x: 4
        width: section.width - 4
        height: visible ? 180 : 0
        clip: true

        TextArea {
            objectName: "nodeOutput"
            readOnly: true
            selectByMouse: true
            persistentSelection: true
            wrapMode: TextEdit.WrapAnywhere
            textFormat: TextEdit.PlainText
            font.family: "monospace"
            font.pixelSize: 12
            // Filled only while unfolded: a long tree keeps no texts nobody looks at.
            text: section.shown ? section.output : ""
            background: Rectangle {
                color: Theme.codeBackground
                border.color: Theme.codeBorder
                radius: 2
            }
            // Shows the end: the last lines matter most.
            onTextChanged: cursorPosition = length
        }
    }
}
