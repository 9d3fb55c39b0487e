import QtQuick
import QtQuick.Controls

// A combo box whose shown text ends in an ellipsis when the box is narrower than the text.
ComboBox {
    id: control

    contentItem: Label {
        leftPadding: 12
        rightPadding: 4
        text: control.displayText
        font: control.font
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        opacity: control.enabled ? 1 : 0.4
    }
}
