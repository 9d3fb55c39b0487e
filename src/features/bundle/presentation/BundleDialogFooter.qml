import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts

// The buttons at the foot of a bundle dialog: side by side at the right when they fit, one
// under the other across the whole width when they do not (a narrow window, a long Spanish
// label), so that no label is ever cut. The buttons fill their cell (Layout.fillWidth).
Control {
    id: root

    default property alias buttons: grid.data
    /// Whether the visible buttons fit side by side.
    readonly property bool fitsInOneRow: root.rowWidth() <= root.availableWidth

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

    leftPadding: 24
    rightPadding: 24
    topPadding: 6
    bottomPadding: 24

    contentItem: Item {
        implicitHeight: grid.implicitHeight

        GridLayout {
            id: grid

            x: root.fitsInOneRow ? parent.width - width : 0
            width: root.fitsInOneRow ? implicitWidth : parent.width
            flow: root.fitsInOneRow ? GridLayout.LeftToRight : GridLayout.TopToBottom
            columnSpacing: 4
            rowSpacing: 4
        }
    }

    background: Rectangle {
        color: root.Universal.chromeMediumLowColor
        x: 1
        y: 1
        width: parent.width - 2
        height: parent.height - 2
    }
}
