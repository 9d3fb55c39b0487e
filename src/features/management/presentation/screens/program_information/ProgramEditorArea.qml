pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vantrel

// The editor area of the home page in edit mode: program information, commands and, for
// entries whose commands are stored in the catalogue, the add-command pane, in equal widths.
// In a narrow window the page shows one pane at a time, filling the area.
Item {
    id: root

    objectName: "editorArea"

    /// The one pane shown alone ("information", "commands" or "addCommand"); empty: all panes
    /// side by side.
    property string shownPane: ""
    /// Whether the edited entry's commands are stored in the catalogue, which brings the
    /// add-command pane.
    readonly property bool addCommandAvailable: !commands.viewModel.script

    /// A command was picked in the commands pane, for editing in the add-command pane.
    signal commandPicked

    function paneShown(name: string): bool {
        return root.shownPane === "" || root.shownPane === name;
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ProgramInformationScreen {
            visible: root.paneShown("information")
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
        }

        HorizontalSpace {
            visible: root.shownPane === ""
            space: 24
            paneGap: true
            Layout.preferredWidth: 24
        }

        CommandsScreen {
            id: commands

            visible: root.paneShown("commands")
            standalone: false
            onCommandPicked: root.commandPicked()
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
        }

        HorizontalSpace {
            visible: root.shownPane === "" && root.addCommandAvailable
            space: 24
            paneGap: true
            Layout.preferredWidth: 24
        }

        AddCommandScreen {
            visible: root.addCommandAvailable && root.paneShown("addCommand")
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
        }
    }
}
