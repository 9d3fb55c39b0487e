pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantrel

// One node of the installation tree: icon, bold title and the state the page shows, in its
// colour; under a command its detail lines and, when it failed, the reason.
Item {
    id: root

    required property int index
    required property string nodeKind
    required property int depth
    required property string title
    required property string iconSource
    required property string shownState
    required property string stateText
    required property var details
    required property string failureText
    required property string output
    required property bool restartNeeded
    property bool outputShown: false

    readonly property color stateColour: {
        switch (root.shownState) {
        case "executing":
            return Theme.stateExecuting;
        case "executed":
            return Theme.stateExecuted;
        case "failed":
            return Theme.stateFailed;
        case "paused":
            return Theme.statePaused;
        case "aborted":
            return Theme.stateAborted;
        case "stopped":
            return Theme.stateStopped;
        }
        return Theme.stateIdle;
    }

    objectName: "treeNode"
    implicitHeight: column.implicitHeight

    Column {
        id: column

        x: root.depth * 16
        width: root.width - x
        topPadding: root.nodeKind === "category" && root.index > 0 ? 12 : 4
        bottomPadding: 2
        spacing: 2

        Row {
            spacing: 8

            IconTextWidget {
                iconSource: root.iconSource
                title: root.title
                maximumTitleWidth: Math.max(40, column.width - stateLabel.implicitWidth - 42)
            }

            Label {
                id: stateLabel

                objectName: "nodeState"
                anchors.verticalCenter: parent.verticalCenter
                text: "(" + root.stateText + ")"
                color: root.stateColour
                font.pixelSize: 14
            }
        }

        Repeater {
            model: root.details

            Label {
                required property string modelData

                objectName: "nodeDetail"
                x: 16
                width: column.width - 16
                text: modelData
                font.pixelSize: 13
                color: Theme.statePaused
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            }
        }

        Label {
            objectName: "nodeFailure"
            visible: root.failureText !== ""
            x: 16
            width: column.width - 16
            text: root.failureText
            font.pixelSize: 13
            color: Theme.stateFailed
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }

        Label {
            objectName: "nodeRestartNeeded"
            visible: root.restartNeeded
            x: 16
            width: column.width - 16
            text: Localization.text("commandRestartNeeded")
            font.pixelSize: 13
            color: Theme.warningText
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }

        ToolButton {
            objectName: "nodeOutputToggle"
            visible: root.output !== ""
            x: 12
            padding: 4
            display: AbstractButton.TextBesideIcon
            font.pixelSize: 13
            text: Localization.text(root.outputShown ? "hideOutput" : "showOutput")
            onClicked: root.outputShown = !root.outputShown
        }

        ScrollView {
            objectName: "nodeOutputSection"
            visible: root.outputShown && root.output !== ""
            x: 16
            width: column.width - 16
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
                text: root.outputShown ? root.output : ""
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
}
