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
        color: "#fde7e9"
        border.color: "#f1bbbc"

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
            color: "#1a1a1a"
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
                    }
                }
            }

            DelegateChoice {
                roleValue: "program"

                Item {
                    id: programRow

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
            color: installButton.enabled ? "white" : "#0067c0"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 14
            elide: Text.ElideRight
        }
        background: Rectangle {
            radius: 4
            color: !installButton.enabled ? "#e0e0e0" : installButton.down ? "#005a9e" : installButton.hovered ? "#106ebe" : "#0078d4"
        }
        onClicked: root.viewModel.install()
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
