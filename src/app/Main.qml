pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import Vantrel

ApplicationWindow {
    id: window

    width: 1100
    height: 720
    visible: false
    title: ""
    flags: Qt.Window | Qt.FramelessWindowHint
    // The linter of Qt 6.4 has no type for the locale property.
    locale: Qt.locale(app.localeName) // qmllint disable type
    color: Theme.windowBackground
    Universal.theme: Universal.Light
    Universal.accent: Theme.accent

    // Set once a run in progress has been stopped for closing: the next close goes through.
    property bool closeConfirmed: false

    // While an installation runs, closing asks first; "yes" stops the run, then closes. An
    // entry with unsaved input asks save, discard or cancel first.
    onClosing: close => {
        if (window.closeConfirmed)
            return;
        if (closeGuard.stopping || closeGuard.installationUnderWay()) {
            close.accepted = false;
            // Opened once the close event has been handled, from the event loop.
            Qt.callLater(closeDialog.open);
        } else if (unsavedChanges.hasUnsavedChanges()) {
            close.accepted = false;
            Qt.callLater(unsavedChanges.askBeforeLeaving);
        }
    }

    VantrelApp {
        id: app
    }

    WindowCloseGuard {
        id: closeGuard

        onReadyToClose: {
            window.closeConfirmed = true;
            window.close();
        }
    }

    UnsavedChangesViewModel {
        id: unsavedChanges

        onLeaveAllowed: {
            window.closeConfirmed = true;
            window.close();
        }
    }

    MainNavigationView {
        anchors.fill: parent
        window: window
    }

    WindowResizeArea {
        anchors.fill: parent
        window: window
    }

    FocusRing {
        control: window.activeFocusControl
    }

    CloseDuringInstallationDialog {
        id: closeDialog

        guard: closeGuard
    }
}
