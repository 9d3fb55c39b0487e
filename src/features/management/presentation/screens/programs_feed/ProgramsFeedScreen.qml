pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Qt.labs.qmlmodels
import Vantrel

// The feed pane: every category followed by its programs, the install button below; the
// empty-feed indicator when there is nothing to show.
Item {
    id: root

    objectName: "programsFeedScreen"

    readonly property ProgramsFeedViewModel viewModel: ProgramsFeedViewModel {}
    // What the deletion dialog deletes when confirmed.
    property bool deletingCategory
    property string deletingId
    // Made the first time it is needed (its file too), so that the page comes up without it.
    property var deleteDialog: null

    /// The edit action of a category header; its id is already the one selected for edition.
    signal categoryEditRequested(string categoryId)
    /// A program row was clicked (in edit mode: the program is now selected for editing).
    signal programClicked(string programId)

    Connections {
        target: root.viewModel
        function onCategoryEditRequested(categoryId: string) {
            root.categoryEditRequested(categoryId);
        }
    }

    StandardFailureIndicatorWidget {
        objectName: "emptyFeedIndicator"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 533)
        visible: !root.viewModel.hasFeed
        imageSource: "image://vectors/vectors/vec_list.svg"
        imageWidth: 120
        message: root.viewModel.errorText !== "" ? Localization.text("failureMessages.feedLoadFailed", [root.viewModel.errorText]) : Localization.text(root.viewModel.editMode ? "failureMessages.emptyProgramListEditing" : "failureMessages.emptyProgramList")
        glass: !root.viewModel.editMode && root.viewModel.showBackgroundImage
    }

    // A deletion that the catalogue refused (busy, read-only): said where the user asked for it.
    Rectangle {
        id: actionErrorBar

        objectName: "actionErrorBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.top: parent.top
        visible: root.viewModel.actionError !== ""
        height: visible ? Math.max(actionErrorText.implicitHeight + 20, 44) : 0
        radius: 4
        color: Theme.errorBackground
        border.color: Theme.errorBorder

        Label {
            id: actionErrorText

            objectName: "actionErrorText"
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.right: dismissActionError.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: root.viewModel.actionErrorKey !== "" ? Localization.text(root.viewModel.actionErrorKey, [root.viewModel.actionError]) : ""
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.pixelSize: 13
        }

        ToolButton {
            id: dismissActionError

            objectName: "dismissActionError"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            text: "\u2715"
            Accessible.name: Localization.text("closeMessage")
            onClicked: root.viewModel.dismissActionError()
        }
    }

    ListView {
        id: list

        objectName: "feedList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: actionErrorBar.visible ? actionErrorBar.bottom : parent.top
        anchors.topMargin: actionErrorBar.visible ? 8 : 0
        anchors.bottom: installButton.visible ? installButton.top : parent.bottom
        anchors.bottomMargin: installButton.visible ? 12 : 0
        visible: root.viewModel.hasFeed
        clip: true
        spacing: 8
        boundsBehavior: Flickable.StopAtBounds
        model: root.viewModel.feed
        ScrollBar.vertical: ScrollBar {}

        // Each row makes only the widget of its kind.
        delegate: DelegateChooser {
            role: "kind"

            DelegateChoice {
                roleValue: "category"

                Item {
                    id: categoryRow

                    required property int index
                    required property string entityId
                    required property string name
                    required property bool selected

                    objectName: "feedRow_" + categoryRow.entityId
                    width: ListView.view.width - 12
                    height: header.implicitHeight + (categoryRow.index > 0 ? 8 : 0)

                    CategoryHeaderWidget {
                        id: header

                        objectName: "categoryHeader_" + categoryRow.entityId
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        categoryId: categoryRow.entityId
                        categoryName: categoryRow.name
                        selected: categoryRow.selected
                        editMode: root.viewModel.editMode
                        onSelectionChanged: value => root.viewModel.setCategorySelected(categoryRow.entityId, value)
                        onEditClicked: root.viewModel.editCategory(categoryRow.entityId)
                        onDeleteClicked: root.openDeleteDialog(true, categoryRow.entityId, categoryRow.name)
                        tabHandler: forward => root.tabFrom(categoryRow, categoryRow.index, forward)
                    }
                }
            }

            DelegateChoice {
                roleValue: "program"

                Item {
                    id: programRow

                    required property int index
                    required property string entityId
                    required property string categoryId
                    required property string name
                    required property string description
                    required property bool selected
                    required property string commandsError

                    objectName: "feedRow_" + programRow.entityId
                    width: ListView.view.width - 12
                    height: program.implicitHeight

                    ProgramListWidget {
                        id: program

                        objectName: "programRow_" + programRow.entityId
                        width: parent.width
                        programId: programRow.entityId
                        programName: programRow.name
                        description: programRow.description
                        commandsError: programRow.commandsError
                        selected: programRow.selected
                        editMode: root.viewModel.editMode
                        highlightedForEditing: root.viewModel.editMode && root.viewModel.editingProgramId === programRow.entityId
                        onClicked: {
                            root.viewModel.clickProgram(programRow.entityId);
                            root.programClicked(programRow.entityId);
                        }
                        onSelectionChanged: value => root.viewModel.setProgramSelected(programRow.entityId, programRow.categoryId, value)
                        onDeleteClicked: root.openDeleteDialog(false, programRow.entityId, programRow.name)
                        tabHandler: forward => root.tabFrom(programRow, programRow.index, forward)
                    }
                }
            }
        }
    }

    Button {
        id: installButton

        objectName: "installButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.bottom: parent.bottom
        visible: root.viewModel.hasFeed && !root.viewModel.editMode
        enabled: root.viewModel.selectedCount > 0
        height: 40
        text: Localization.plural("installSelectedPrograms", root.viewModel.selectedCount, [String(root.viewModel.selectedCount)])
        contentItem: Label {
            text: installButton.text
            color: installButton.enabled ? Theme.textOnAccent : Theme.disabledAccentText
            // The style fades a disabled label to near invisibility; this one stays readable.
            opacity: 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 14
            elide: Text.ElideRight
        }
        background: Rectangle {
            radius: 4
            color: !installButton.enabled ? Theme.disabledBackground : installButton.down ? Theme.accentPressed : installButton.hovered ? Theme.accentHover : Theme.accent
        }
        onClicked: root.viewModel.install()
    }

    // Tab and Shift+Tab walk the feed in reading order and scroll each row they reach into
    // view. The list makes only the rows near the view, and not in list order, so the window's
    // own focus chain cannot be followed from one row to the next.
    function isInside(item: Item, container: Item): bool {
        for (let p = item; p; p = p.parent) {
            if (p === container)
                return true;
        }
        return false;
    }

    // The controls of a row that Tab stops on, in order (a row holds at most a few).
    function focusablesOf(row: Item) {
        const found = [];
        let next = row.nextItemInFocusChain(true);
        for (let i = 0; i < 8 && next && root.isInside(next, row) && next !== found[0]; ++i) {
            found.push(next);
            next = next.nextItemInFocusChain(true);
        }
        return found;
    }

    /// Handles Tab (forward) or Shift+Tab from within the row at index; false leaves the key
    /// to the window, which moves between the controls of that same row.
    function tabFrom(row: Item, index: int, forward: bool): bool {
        const focused = root.Window.activeFocusItem;
        const next = focused ? focused.nextItemInFocusChain(forward) : null;
        if (next && next !== focused && root.isInside(next, row))
            return false;
        const reason = forward ? Qt.TabFocusReason : Qt.BacktabFocusReason;
        const step = forward ? 1 : -1;
        for (let i = index + step; i >= 0 && i < list.count; i += step) {
            list.positionViewAtIndex(i, ListView.Contain);
            const other = list.itemAtIndex(i);
            const items = other ? root.focusablesOf(other) : [];
            if (items.length > 0) {
                items[forward ? 0 : items.length - 1].forceActiveFocus(reason);
                return true;
            }
        }
        // Out of the list: on to the install button, or back to what comes before the feed.
        let target = null;
        if (forward)
            target = installButton.visible && installButton.enabled ? installButton : installButton.nextItemInFocusChain(true);
        else
            target = list.nextItemInFocusChain(false);
        if (!target)
            return false;
        target.forceActiveFocus(reason);
        return true;
    }

    function openDeleteDialog(category: bool, entityId: string, name: string) {
        if (!root.deleteDialog) {
            const component = Qt.createComponent("DeleteEntityConfirmationDialog.qml");
            if (component.status !== Component.Ready) {
                console.warn(component.errorString());
                return;
            }
            const created = component.createObject(root);
            created.confirmed.connect(() => {
                if (root.deletingCategory)
                    root.viewModel.deleteCategory(root.deletingId);
                else
                    root.viewModel.deleteProgram(root.deletingId);
                created.close();
            });
            root.deleteDialog = created;
        }
        const dialog = root.deleteDialog;
        dialog.titleText = Localization.text(category ? "deleteCategoryTitle" : "deleteProgramTitle");
        dialog.confirmationText = Localization.text(category ? "deleteCategoryConfirmationMessage" : "deleteProgramConfirmationMessage", [name]);
        dialog.warningText = Localization.text(category ? "deleteCategoryWarningMessage" : "deleteProgramWarningMessage");
        root.deletingCategory = category;
        root.deletingId = entityId;
        dialog.open();
    }
}
