import QtQuick

// Keyboard focus for a dialog: when it opens, focus moves to its most useful control (the
// default button, or the field to fill in), and when it closes, back to the control that had
// it before, shown the same way (with its focus ring if the keyboard had put it there).
Item {
    id: root

    /// The dialog (a Popup) this helper serves; the helper is placed inside it.
    required property QtObject dialog
    /// What takes the focus when the dialog opens.
    property Item initialItem
    // Where the focus was before the dialog opened, and how it got there.
    property Item previousItem: null
    property int previousReason: Qt.OtherFocusReason

    visible: false

    function keyboardReason(reason: int): bool {
        return reason === Qt.TabFocusReason || reason === Qt.BacktabFocusReason || reason === Qt.ShortcutFocusReason;
    }

    // Untyped, as these are read on any kind of control.
    function keyboardFocused(control): bool {
        return !!control && control.visualFocus === true;
    }
    function setFocusReason(control, reason: int) {
        if (control && control.focusReason !== undefined)
            control.focusReason = reason;
    }

    /// Gives item the focus for reason. An item that already had the focus within its scope
    /// (a dialog's button the last time it was open) keeps its old reason; it is set again.
    function give(item: Item, reason: int) {
        item.forceActiveFocus(reason);
        root.setFocusReason(item, reason);
    }

    Connections {
        target: root.dialog

        function onAboutToShow() {
            const focused = root.Window.activeFocusItem;
            root.previousItem = focused;
            // A control reached with the keyboard shows its ring (visualFocus) again on return.
            root.previousReason = root.keyboardFocused(focused) ? Qt.TabFocusReason : Qt.OtherFocusReason;
        }
        function onOpened() {
            if (root.initialItem)
                root.give(root.initialItem, root.keyboardReason(root.previousReason) ? Qt.TabFocusReason : Qt.OtherFocusReason);
        }
        function onClosed() {
            const previous = root.previousItem;
            root.previousItem = null;
            if (previous && previous.visible && previous.enabled)
                root.give(previous, root.previousReason);
        }
    }
}
