import QtQuick

// An empty vertical gap of `space` pixels.
Item {
    property real space: 0

    implicitWidth: 0
    implicitHeight: space
}
