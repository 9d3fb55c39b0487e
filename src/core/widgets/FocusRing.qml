import QtQuick
import Vantrel

// The keyboard focus ring: a 2 px line in the theme's focus colour, with a thin light line
// inside it so that it also shows on filled buttons, drawn over the control that took focus
// from the keyboard (Tab, Shift+Tab, a shortcut). A mouse click draws none.
Rectangle {
    id: root

    /// The control that has the focus, if any (a Control; typed as an Item so that controls
    /// of every style are accepted).
    property Item control

    objectName: "focusRing"
    parent: root.control
    anchors.fill: parent
    visible: root.keyboardFocused(root.control)
    z: 1000
    radius: Theme.radius
    color: Theme.transparent
    border.width: Theme.focusRingWidth
    border.color: Theme.focusRing

    // Untyped: any kind of control is read.
    function keyboardFocused(control): bool {
        return !!control && control.visualFocus === true;
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: Theme.focusRingWidth
        radius: Math.max(0, Theme.radius - Theme.focusRingWidth)
        color: Theme.transparent
        border.width: 1
        border.color: Theme.focusRingInner
    }
}
