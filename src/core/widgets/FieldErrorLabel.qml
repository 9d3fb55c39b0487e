import QtQuick
import QtQuick.Controls
import Vantrel

// The validator's message under an input box; takes no room while there is none.
Label {
    visible: text !== ""
    color: Theme.errorText
    font.pixelSize: 12
    wrapMode: Text.Wrap
}
