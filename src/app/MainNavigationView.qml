pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantrel

// The shell around every page: the title bar, the compact side pane and the page stack.
Item {
    id: root

    required property Window window

    NavigationBridge {
        id: navigation

        onPushed: path => pages.push(navigation.pageUrl(path), navigation.pageProperties(path))
        onPopped: pages.pop()
    }

    // Enter presses the focused button; an Escape nothing else used goes back where the back
    // button would.
    KeyboardActivation {
        window: root.window
        onEscapeUnhandled: {
            if (navigation.backEnabled)
                navigation.goBack();
        }
    }

    // The control that had the focus when each page was covered by another one: back on that
    // page, the focus returns there. A page opened anew gives it to its first control. Either way it
    // is shown with its ring when the keyboard had been in use.
    property var focusMemory: []
    property Item shownPage: null

    // Whether a control had the focus from the keyboard (a Control's visualFocus), and setting
    // the reason a control shows: untyped, as these are read on any kind of control.
    function keyboardFocused(control): bool {
        return !!control && control.visualFocus === true;
    }
    function setFocusReason(control, reason: int) {
        if (control && control.focusReason !== undefined)
            control.focusReason = reason;
    }

    function isInside(item: Item, container: Item): bool {
        for (let p = item; p; p = p.parent) {
            if (p === container)
                return true;
        }
        return false;
    }

    // The last control that had the focus, and whether the keyboard had put it there. (When a
    // page is pushed, the page itself takes the focus before it is shown.)
    property Item lastFocused: null
    property bool lastFocusByKeyboard: false

    Connections {
        target: root.window

        function onActiveFocusItemChanged() {
            const item = root.window.activeFocusItem;
            if (!item || item.parent === pages || item === root.window.contentItem)
                return;
            root.lastFocused = item;
            root.lastFocusByKeyboard = root.keyboardFocused(item);
        }
    }

    function pageChanged() {
        const focused = root.lastFocused;
        const keyboard = root.lastFocusByKeyboard;
        // The control that opened the next page may lie outside the page (the settings action).
        if (root.shownPage && focused)
            root.focusMemory.push({
                page: root.shownPage,
                item: focused,
                keyboard: keyboard
            });
        const page = pages.currentItem;
        root.shownPage = page;
        root.focusMemory = root.focusMemory.filter(entry => entry.page && entry.item);
        if (!page)
            return;
        const index = root.focusMemory.findIndex(entry => entry.page === page);
        const remembered = index >= 0 ? root.focusMemory[index] : null;
        if (index >= 0)
            root.focusMemory.splice(index, 1);
        Qt.callLater(() => {
            if (pages.currentItem !== page)
                return;
            let target = remembered && remembered.item && remembered.item.visible && remembered.item.enabled ? remembered.item : null;
            const reason = (remembered ? remembered.keyboard : keyboard) ? Qt.TabFocusReason : Qt.OtherFocusReason;
            if (!target) {
                const first = page.nextItemInFocusChain(true);
                target = first && root.isInside(first, page) ? first : null;
            }
            if (target) {
                target.forceActiveFocus(reason);
                // One that had the focus before keeps its old reason otherwise.
                root.setFocusReason(target, reason);
            }
        });
    }

    TitleBar {
        id: titleBar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        window: root.window
        backEnabled: navigation.backEnabled
        onBackClicked: navigation.goBack()
    }

    NavigationPane {
        id: pane

        anchors.left: parent.left
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        settingsActionVisible: navigation.settingsActionVisible
        onSettingsClicked: navigation.openSettings()
    }

    Rectangle {
        id: body

        anchors.left: pane.right
        anchors.top: titleBar.bottom
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: -radius
        anchors.bottomMargin: -radius
        radius: 8
        color: Theme.pageBackground
        border.color: Theme.rowBorder

        StackView {
            id: pages

            objectName: "pageStack"
            anchors.fill: parent
            anchors.margins: 1
            anchors.rightMargin: body.radius
            anchors.bottomMargin: body.radius
            clip: true

            Component.onCompleted: {
                for (const path of navigation.stack())
                    pages.push(navigation.pageUrl(path), navigation.pageProperties(path), StackView.Immediate);
            }

            onCurrentItemChanged: root.pageChanged()
        }
    }
}
