pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vantrel

// The editor area of the home page in edit mode: program information, commands and, for
// entries whose commands are stored in the catalogue, the add-command pane, in equal widths.
Item {
    id: root

    objectName: "editorArea"

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ProgramInformationScreen {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
        }

        HorizontalSpace {
            space: 32
            paneGap: true
            Layout.preferredWidth: 32
        }

        CommandsScreen {
            id: commands

            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
        }

        HorizontalSpace {
            visible: !commands.viewModel.script
            space: 32
            paneGap: true
            Layout.preferredWidth: 32
        }

        AddCommandScreen {
            visible: !commands.viewModel.script
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
        }
    }
}
