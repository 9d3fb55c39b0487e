import QtQuick
import QtQuick.Controls
import Vantrel

// Stands for a field of a type the forms do not render.
Label {
    text: Localization.text("commandFieldUnsupported")
    wrapMode: Text.Wrap
}
