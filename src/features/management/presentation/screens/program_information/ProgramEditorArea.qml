pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The editor area of the home page in edit mode: program information, commands and, for
// entries whose commands are stored in the catalogue, the add-command pane, in equal widths.
// In a narrow window the panes keep a usable width and the area scrolls sideways.
Flickable {
    id: root

    objectName: "editorArea"

    readonly property int paneCount: commands.viewModel.script ? 2 : 3
    readonly property real minimumPaneWidth: 200

    clip: true
    contentWidth: Math.max(width, paneCount * minimumPaneWidth + (paneCount - 1) * 32)
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentWidth > width
    ScrollBar.horizontal: ScrollBar {}

    RowLayout {
        width: root.contentWidth
        height: root.height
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

            standalone: false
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
