import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import Vantrel

// The filled button of a dialog or form (its default action): white text on the accent blue.
// The style's own highlighted button keeps the page's dark text on the blue and turns grey
// when pressed; this one keeps the theme's pair in every state, and stays readable disabled.
// With filled off it looks like any other button (for a button that is the default action
// only at some moments).
Button {
    id: control

    property bool filled: true

    highlighted: control.filled

    contentItem: Label {
        objectName: "filledButtonLabel"
        text: control.text
        font: control.font
        color: !control.filled ? control.Universal.foreground : control.enabled ? Theme.textOnAccent : Theme.disabledAccentText
        // The style fades a disabled filled label to near invisibility; this one stays readable.
        opacity: control.filled || control.enabled ? 1 : 0.2
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 32
        implicitHeight: 32
        radius: control.filled ? Theme.radius : 0
        color: !control.filled ? (control.down ? control.Universal.baseMediumLowColor : control.Universal.baseLowColor) : !control.enabled ? Theme.disabledBackground : control.down ? Theme.accentPressed : control.hovered ? Theme.accentHover : Theme.accent
        border.width: !control.filled && control.enabled && control.hovered ? 2 : 0
        border.color: control.Universal.baseMediumLowColor
    }
}
