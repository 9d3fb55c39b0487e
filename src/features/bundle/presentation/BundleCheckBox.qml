import QtQuick
import QtQuick.Controls
import Vantrel

// A check box of a bundle dialog whose text wraps onto further lines instead of being cut
// when the dialog is narrow.
CheckBox {
    id: control

    contentItem: Label {
        leftPadding: control.indicator ? control.indicator.width + control.spacing : 0
        text: control.text
        font: control.font
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        color: control.enabled ? Theme.textPrimary : Theme.textSecondary
    }
}
