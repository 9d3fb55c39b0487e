pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import Vantrel

ApplicationWindow {
    id: window

    width: 1100
    height: 720
    visible: false
    title: ""
    flags: Qt.Window | Qt.FramelessWindowHint
    // The linter of Qt 6.4 has no type for the locale property.
    locale: Qt.locale(app.localeName) // qmllint disable type
    color: "#f3f3f3"
    Universal.theme: Universal.Light
    Universal.accent: Universal.Cobalt

    VantrelApp {
        id: app
    }

    MainNavigationView {
        anchors.fill: parent
        window: window
    }

    WindowResizeArea {
        anchors.fill: parent
        window: window
    }
}
