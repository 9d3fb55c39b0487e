import QtQuick
import QtQuick.Controls.Universal
import QtQuick.Layouts

// The buttons at the foot of a bundle dialog: side by side at the right when they fit, one
// under the other across the whole width when they do not (a narrow window, a long Spanish
// label), so that no label is ever cut. The buttons fill their cell (Layout.fillWidth).
Item {
    id: root

    default property alias buttons: grid.data
    readonly property int sidePadding: 24
    /// Whether the visible buttons fit side by side.
    readonly property bool fitsInOneRow: root.rowWidth() <= root.width - 2 * root.sidePadding

    function rowWidth(): real {
        let width = 0;
        let count = 0;
        for (let i = 0; i < grid.children.length; ++i) {
            const child = grid.children[i];
            if (!child.visible)
                continue;
            width += Math.max(child.implicitWidth, 96);
            ++count;
        }
        return width + Math.max(0, count - 1) * grid.columnSpacing;
    }

    implicitWidth: grid.implicitWidth + 2 * root.sidePadding
    implicitHeight: grid.implicitHeight + 6 + 24

    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        color: root.Universal.chromeMediumLowColor
    }

    GridLayout {
        id: grid

        x: root.fitsInOneRow ? root.width - root.sidePadding - width : root.sidePadding
        y: 6
        width: root.fitsInOneRow ? implicitWidth : root.width - 2 * root.sidePadding
        flow: root.fitsInOneRow ? GridLayout.LeftToRight : GridLayout.TopToBottom
        columnSpacing: 4
        rowSpacing: 4
    }
}
