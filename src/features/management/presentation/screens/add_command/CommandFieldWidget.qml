import QtQuick
import Vantrel

// The form components reach the pane from a Loader, which Qt 6.4 refuses for bound
// components, so this file is not bound and its components use the outer ids.
// qmllint disable unqualified

// One child of a field group, rendered by the element of its type.
Loader {
    id: root

    property CommandField child
    property int position

    sourceComponent: {
        if (!root.child)
            return unsupported;
        switch (root.child.fieldType) {
        case "file":
            return fileField;
        case "text":
            return textField;
        default:
            return unsupported;
        }
    }

    Component {
        id: fileField

        FileCommandFieldWidget {
            field: root.child as FileCommandField
            label: root.child.label + " " + (root.position + 1)
            header: false
            folderButton: false
        }
    }

    Component {
        id: textField

        TextCommandFieldWidget {
            field: root.child as TextCommandField
            label: root.child.label + " " + (root.position + 1)
            header: false
        }
    }

    Component {
        id: unsupported

        UnsupportedCommandFieldWidget {}
    }
}
