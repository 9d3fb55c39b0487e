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
        Accessible.name: Localization.text("windowMinimize")
        iconSource: Icons.minimize
        onClicked: root.window.showMinimized()
    }

    CaptionButton {
        objectName: "maximizeButton"
        Accessible.name: Localization.text(root.maximized ? "windowRestore" : "windowMaximize")
        iconSource: root.maximized ? Icons.restore : Icons.maximize
        onClicked: root.maximized ? root.window.showNormal() : root.window.showMaximized()
    }

    CaptionButton {
        objectName: "closeButton"
        Accessible.name: Localization.text("windowClose")
        iconSource: Icons.close
        closeStyle: true
        onClicked: root.window.close()
    }
}
