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
        case "failedIgnored":
        case "executedWithWarnings":
        case "notRun":
            return Theme.stateWarning;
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
            // Why a command was not run, or a failure that was allowed, is no failure of the run.
            color: root.shownState === "failed" ? Theme.stateFailed : Theme.stateWarning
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

        // The output's button and text are made only for a node that has output: a run of
        // thousands of commands makes thousands of rows, and almost none of them has anything
        // to show.
        Loader {
            id: outputLoader

            active: root.output !== ""
            visible: active
            x: 12
            width: column.width - 12
            source: "InstallationNodeOutputWidget.qml"
        }

        Binding {
            target: outputLoader.item
            property: "output"
            value: root.output
            when: outputLoader.status === Loader.Ready
        }

        Binding {
            target: outputLoader.item
            property: "shown"
            value: root.outputShown
            when: outputLoader.status === Loader.Ready
        }

        Connections {
            target: outputLoader.item
            ignoreUnknownSignals: true
            function onToggleRequested() {
                root.outputShown = !root.outputShown;
            }
        }
    }
}
