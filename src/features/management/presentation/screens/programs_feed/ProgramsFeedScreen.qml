pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantrel

// The feed pane: every category followed by its programs, the install button below; the
// empty-feed indicator when there is nothing to show.
Item {
    id: root

    objectName: "programsFeedScreen"

    readonly property ProgramsFeedViewModel viewModel: ProgramsFeedViewModel {}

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
        imageSource: "qrc:/qt/qml/Vantrel/assets/vectors/vec_list.svg"
        imageWidth: 120
        message: root.viewModel.errorText !== "" ? Localization.text("failureMessages.feedLoadFailed", [root.viewModel.errorText]) : Localization.text("failureMessages.emptyProgramList")
        glass: !root.viewModel.editMode && root.viewModel.showBackgroundImage
    }

    ListView {
        id: list

        objectName: "feedList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: installButton.visible ? installButton.top : parent.bottom
        anchors.bottomMargin: installButton.visible ? 12 : 0
        visible: root.viewModel.hasFeed
        clip: true
        spacing: 8
        boundsBehavior: Flickable.StopAtBounds
        model: root.viewModel.feed
        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            id: row

            required property int index
            required property string kind
            required property string entityId
            required property string categoryId
            required property string name
            required property string description
            required property bool selected
            required property string commandsError

            objectName: "feedRow_" + row.entityId
            width: ListView.view.width - 12
            height: row.kind === "category" ? header.implicitHeight + (row.index > 0 ? 8 : 0) : program.implicitHeight

            CategoryHeaderWidget {
                id: header

                objectName: "categoryHeader_" + row.entityId
                visible: row.kind === "category"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                categoryId: row.entityId
                categoryName: row.name
                selected: row.selected
                editMode: root.viewModel.editMode
                onSelectionChanged: value => root.viewModel.setCategorySelected(row.entityId, value)
                onEditClicked: root.viewModel.editCategory(row.entityId)
                onDeleteClicked: {
                    deleteDialog.titleText = Localization.text("deleteCategoryTitle");
                    deleteDialog.confirmationText = Localization.text("deleteCategoryConfirmationMessage", [row.name]);
                    deleteDialog.warningText = Localization.text("deleteCategoryWarningMessage");
                    deleteDialog.deleteCategory = true;
                    deleteDialog.entityId = row.entityId;
                    deleteDialog.open();
                }
            }

            ProgramListWidget {
                id: program

                objectName: "programRow_" + row.entityId
                visible: row.kind === "program"
                width: parent.width
                programId: row.entityId
                programName: row.name
                description: row.description
                commandsError: row.commandsError
                selected: row.selected
                editMode: root.viewModel.editMode
                highlightedForEditing: root.viewModel.editMode && root.viewModel.editingProgramId === row.entityId
                onClicked: {
                    root.viewModel.clickProgram(row.entityId);
                    root.programClicked(row.entityId);
                }
                onSelectionChanged: value => root.viewModel.setProgramSelected(row.entityId, row.categoryId, value)
                onDeleteClicked: {
                    deleteDialog.titleText = Localization.text("deleteProgramTitle");
                    deleteDialog.confirmationText = Localization.text("deleteProgramConfirmationMessage", [row.name]);
                    deleteDialog.warningText = Localization.text("deleteProgramWarningMessage");
                    deleteDialog.deleteCategory = false;
                    deleteDialog.entityId = row.entityId;
                    deleteDialog.open();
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

    DeleteEntityConfirmationDialog {
        id: deleteDialog

        property bool deleteCategory
        property string entityId

        onConfirmed: {
            if (deleteDialog.deleteCategory)
                root.viewModel.deleteCategory(deleteDialog.entityId);
            else
                root.viewModel.deleteProgram(deleteDialog.entityId);
            deleteDialog.close();
        }
    }
}
