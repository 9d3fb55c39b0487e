pragma ComponentBehavior: Bound
import QtQuick

// Resize handles along the edges of the frameless window.
Item {
    id: root

    required property Window window
    readonly property int border: 5
    readonly property bool resizable: window.visibility === Window.Windowed

    component Edge: MouseArea {
        required property int edges

        enabled: root.resizable
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onPressed: root.window.startSystemResize(edges)
    }

    Edge {
        edges: Qt.LeftEdge
        x: 0
        y: root.border
        width: root.border
        height: root.height - 2 * root.border
        cursorShape: Qt.SizeHorCursor
    }
    Edge {
        edges: Qt.RightEdge
        x: root.width - root.border
        y: root.border
        width: root.border
        height: root.height - 2 * root.border
        cursorShape: Qt.SizeHorCursor
    }
    Edge {
        edges: Qt.TopEdge
        x: root.border
        y: 0
        width: root.width - 2 * root.border
        height: root.border
        cursorShape: Qt.SizeVerCursor
    }
    Edge {
        edges: Qt.BottomEdge
        x: root.border
        y: root.height - root.border
        width: root.width - 2 * root.border
        height: root.border
        cursorShape: Qt.SizeVerCursor
    }
    Edge {
        edges: Qt.TopEdge | Qt.LeftEdge
        width: root.border
        height: root.border
        cursorShape: Qt.SizeFDiagCursor
    }
    Edge {
        edges: Qt.TopEdge | Qt.RightEdge
        x: root.width - root.border
        width: root.border
        height: root.border
        cursorShape: Qt.SizeBDiagCursor
    }
    Edge {
        edges: Qt.BottomEdge | Qt.LeftEdge
        y: root.height - root.border
        width: root.border
        height: root.border
        cursorShape: Qt.SizeBDiagCursor
    }
    Edge {
        edges: Qt.BottomEdge | Qt.RightEdge
        x: root.width - root.border
        y: root.height - root.border
        width: root.border
        height: root.border
        cursorShape: Qt.SizeFDiagCursor
    }
}
