import QtQuick
import QtQuick.Controls

// A horizontal gap of `space` pixels holding a divider line. `paneGap` marks the gaps between
// the editor panes; it does not change what is drawn.
Item {
    id: root

    property real space: 0
    property bool paneGap: false

    implicitWidth: space
    implicitHeight: divider.implicitHeight

    ToolSeparator {
        id: divider

        anchors.verticalCenter: parent.verticalCenter
        width: root.width
        orientation: Qt.Horizontal
        leftPadding: 0
        rightPadding: 0
    }
}
