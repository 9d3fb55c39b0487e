import QtQuick
import QtQuick.Controls

ApplicationWindow {
    visible: true
    width: 1000
    height: 700
    title: ""
    Label { anchors.centerIn: parent; text: "Vantrel" }
}
