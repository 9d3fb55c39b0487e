pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The home page: the programs feed, and in edit mode the program entry editor beside it.
Page {
    id: page

    objectName: "editProgramListScreen"
    Accessible.name: Localization.text(page.viewModel.editMode ? "editProgramList" : "selectProgramsToInstall")
    // Tab follows the reading order: the header's controls before the body's.
    Component.onCompleted: FocusOrder.placeBefore(page.header, page.contentItem)

    readonly property EditProgramListViewModel viewModel: EditProgramListViewModel {}
    /// The question asked before unsaved input of the editor would be dropped.
    readonly property UnsavedChangesViewModel unsavedChanges: UnsavedChangesViewModel {}
    // Made the first time they are needed (their files too), so that the page comes up
    // without them.
    property var categoryDialog: null
    property var unsavedChangesDialog: null

    /// Edit mode in a body too narrow for the feed and the editor panes side by side: a tab
    /// bar picks the one part that fills the body.
    readonly property bool compact: page.viewModel.editMode && body.width < body.compactBelow
    /// The part shown in compact edit mode: "programs", "information", "commands" or "addCommand".
    property string compactTab: "programs"
    // The editor area is loaded only in edit mode, by file, so its type is not named here.
    readonly property bool addCommandTabAvailable: editorLoader.item?.addCommandAvailable ?? false

    /// The edit action of a category header was used: the category dialog opens on the id
    /// in selectedCategoryIdForEditionProvider.
    signal categoryEditRequested(string categoryId)

    onAddCommandTabAvailableChanged: {
        if (!page.addCommandTabAvailable && page.compactTab === "addCommand")
            page.compactTab = "commands";
    }

    Connections {
        target: page.viewModel
        function onEditModeChanged() {
            page.compactTab = "programs";
        }
    }

    readonly property bool unsavedChangesAsked: page.unsavedChanges.asking
    onUnsavedChangesAskedChanged: {
        if (page.unsavedChangesAsked)
            page.openUnsavedChangesDialog();
    }

    background: Item {
        objectName: "wallpaperLayer"
        visible: !page.viewModel.editMode

        WallpaperWidget {}
    }

    header: Item {
        implicitHeight: title.implicitHeight

        // The title's width at its full size, from which its size in a narrow header follows.
        TextMetrics {
            id: fullTitle

            font.pixelSize: 28
            font.weight: Font.DemiBold
            text: title.text
        }

        // Shrinks with the header down to 16 px; what is still too long then wraps onto a
        // second line instead of being cut.
        Label {
            id: title

            objectName: "pageTitle"
            anchors.left: parent.left
            anchors.leftMargin: 24
            anchors.right: editToggle.left
            anchors.rightMargin: 16
            text: Localization.text(page.viewModel.editMode ? "editProgramList" : "selectProgramsToInstall")
            topPadding: 20
            bottomPadding: 12
            font.pixelSize: fullTitle.advanceWidth > 0 ? Math.max(16, Math.min(28, Math.floor(28 * width / fullTitle.advanceWidth))) : 28
            font.weight: Font.DemiBold
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Row {
            id: editToggle

            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: title.verticalCenter
            anchors.verticalCenterOffset: 4
            spacing: 8

            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: Localization.text("edit")
                font.pixelSize: 14
            }
            Switch {
                objectName: "editSwitch"
                Accessible.name: Localization.text("edit")
                anchors.verticalCenter: parent.verticalCenter
                checked: page.viewModel.editMode
                // Whatever changed it (a click, Space, a screen reader's toggle action).
                onCheckedChanged: {
                    if (checked !== page.viewModel.editMode)
                        page.viewModel.editMode = checked;
                    checked = Qt.binding(() => page.viewModel.editMode);
                }
            }
        }
    }

    // The tab bar exists only in compact edit mode; the page comes up without it.
    Loader {
        id: tabs

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 24
        anchors.rightMargin: 12
        active: page.compact
        source: "EditorTabBar.qml"

        Binding {
            target: tabs.item
            property: "currentTab"
            value: page.compactTab
            when: tabs.status === Loader.Ready
        }
        Binding {
            target: tabs.item
            property: "addCommandTabAvailable"
            value: page.addCommandTabAvailable
            when: tabs.status === Loader.Ready
        }
        Connections {
            target: tabs.item
            ignoreUnknownSignals: true
            function onTabClicked(tab: string) {
                page.compactTab = tab;
            }
        }
    }

    Item {
        id: body

        anchors.fill: parent
        anchors.topMargin: page.compact ? tabs.height + 12 : 0
        anchors.leftMargin: 24
        anchors.rightMargin: 12
        anchors.bottomMargin: 16

        readonly property real gap: 24
        readonly property real feedMinimum: 240
        // The feed at its narrowest beside three editor panes of a usable width.
        readonly property real compactBelow: feedMinimum + 3 * 220 + 3 * gap

        ProgramsFeedScreen {
            id: feed

            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            visible: !page.compact || page.compactTab === "programs"
            // A list beside its details: in edit mode the feed narrows to a column of names
            // (which wrap there) and the entry editor takes the width.
            // Whole pixels: the editor panes start at the feed's right edge, and controls placed
            // on a fraction of a pixel are drawn with the line at their right edge cut off.
            width: page.viewModel.editMode && !page.compact ? Math.min(body.width, Math.round(Math.max(body.feedMinimum, Math.min(body.width * 0.24, 320)))) : body.width
            onCategoryEditRequested: categoryId => {
                page.categoryEditRequested(categoryId);
                page.openCategoryDialog();
            }
            onProgramClicked: {
                if (page.compact)
                    page.compactTab = "information";
            }
        }

        Loader {
            id: editorLoader

            objectName: "editorAreaLoader"
            anchors.left: page.compact ? parent.left : feed.right
            anchors.leftMargin: page.compact ? 0 : body.gap
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            active: page.viewModel.editMode
            visible: active && (!page.compact || page.compactTab !== "programs")
            source: "ProgramEditorArea.qml"
        }

        // A command picked in the commands tab is edited in the add-command tab.
        Connections {
            target: editorLoader.item
            ignoreUnknownSignals: true
            function onCommandPicked() {
                if (page.compact && page.addCommandTabAvailable)
                    page.compactTab = "addCommand";
            }
        }

        Binding {
            target: editorLoader.item
            property: "shownPane"
            value: page.compact ? page.compactTab : ""
            when: editorLoader.status === Loader.Ready
        }
    }

    function openUnsavedChangesDialog() {
        if (!page.unsavedChangesDialog) {
            const component = Qt.createComponent("UnsavedChangesDialog.qml");
            if (component.status !== Component.Ready) {
                console.warn(component.errorString());
                return;
            }
            page.unsavedChangesDialog = component.createObject(page, {
                viewModel: page.unsavedChanges
            });
        }
        page.unsavedChangesDialog.open();
    }

    function openCategoryDialog() {
        if (!page.categoryDialog) {
            const component = Qt.createComponent("CreateACategoryDialogWidget.qml");
            if (component.status !== Component.Ready) {
                console.warn(component.errorString());
                return;
            }
            page.categoryDialog = component.createObject(page);
        }
        page.categoryDialog.open();
    }
}
