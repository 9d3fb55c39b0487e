import QtQuick
import QtQuick.Controls

// The validator's message under an input box; takes no room while there is none.
Label {
    visible: text !== ""
    color: "#c42b1c"
    font.pixelSize: 12
    wrapMode: Text.Wrap
}
