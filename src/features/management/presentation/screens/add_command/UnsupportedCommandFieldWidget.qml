import QtQuick.Controls

// Stands for a field of a type the forms do not render.
Label {
    text: "non_supported_command"
}
