pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// A group of fields: its heading with an add button when editable, then its children in a
// scrolling list, each with a remove button when editable.
ColumnLayout {
    id: root

    property GroupEditableCommandField group

    spacing: 8

    RowLayout {
        Layout.fillWidth: true

        Label {
            Layout.fillWidth: true
            objectName: "groupLabel"
            text: root.group ? root.group.groupLabel : ""
            font.bold: true
            wrapMode: Text.Wrap
        }

        Button {
            objectName: "addChildButton"
            Accessible.name: Localization.text("addTo", [root.group ? root.group.groupLabel : ""])
            visible: root.group !== null
            flat: true
            icon.source: Icons.add
            icon.width: 16
            icon.height: 16
            onClicked: root.group.addChildCommand()
        }
    }

    ListView {
        id: childList

        objectName: "groupChildren"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 40
        clip: true
        spacing: 8
        model: root.group ? root.group.children : null
        boundsBehavior: Flickable.StopAtBounds
        // The rows leave the scroll bar its own room, so that it never lies over their buttons.
        ScrollBar.vertical: ScrollBar {
            id: childScrollBar
        }

        delegate: RowLayout {
            id: row

            required property int index
            required property CommandField field

            objectName: "childRow_" + index
            width: childList.width - (childScrollBar.size < 1.0 ? 14 : 0)
            spacing: 8

            CommandFieldWidget {
                Layout.fillWidth: true
                child: row.field
                position: row.index
            }

            Button {
                objectName: "removeChildButton"
                Accessible.name: Localization.text("delete")
                Layout.alignment: Qt.AlignTop
                flat: true
                icon.source: Icons.remove
                icon.width: 16
                icon.height: 16
                onClicked: root.group.removeAt(row.index)
            }
        }
    }
}
