pragma ComponentBehavior: Bound
import QtQuick
import Vantrel

// Minimise, maximise or restore, and close, in a 138 x 50 box.
Row {
    id: root

    required property Window window
    readonly property bool maximized: window.visibility === Window.Maximized

    width: 138
    height: 50

    CaptionButton {
        objectName: "minimizeButton"
        iconSource: Icons.minimize
        onClicked: root.window.showMinimized()
    }

    CaptionButton {
        objectName: "maximizeButton"
        iconSource: root.maximized ? Icons.restore : Icons.maximize
        onClicked: root.maximized ? root.window.showNormal() : root.window.showMaximized()
    }

    CaptionButton {
        objectName: "closeButton"
        iconSource: Icons.close
        closeStyle: true
        onClicked: root.window.close()
    }
}
