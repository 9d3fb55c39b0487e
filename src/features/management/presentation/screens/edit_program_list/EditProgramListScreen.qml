pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantrel

// The home page: the programs feed, and in edit mode the program entry editor beside it.
Page {
    id: page

    objectName: "editProgramListScreen"

    readonly property EditProgramListViewModel viewModel: EditProgramListViewModel {}

    /// The edit action of a category header was used: the category dialog opens on the id
    /// in selectedCategoryIdForEditionProvider.
    signal categoryEditRequested(string categoryId)

    background: Item {
        objectName: "wallpaperLayer"
        visible: !page.viewModel.editMode

        WallpaperWidget {}
    }

    header: Item {
        implicitHeight: title.implicitHeight

        Label {
            id: title

            objectName: "pageTitle"
            anchors.left: parent.left
            anchors.right: editToggle.left
            anchors.rightMargin: 16
            text: Localization.text(page.viewModel.editMode ? "editProgramList" : "selectProgramsToInstall")
            leftPadding: 24
            topPadding: 20
            bottomPadding: 12
            font.pixelSize: 28
            font.weight: Font.DemiBold
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 18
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
                anchors.verticalCenter: parent.verticalCenter
                checked: page.viewModel.editMode
                onToggled: {
                    page.viewModel.editMode = checked;
                    checked = Qt.binding(() => page.viewModel.editMode);
                }
            }
        }
    }

    Item {
        id: body

        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 12
        anchors.bottomMargin: 16

        readonly property real gap: 32

        ProgramsFeedScreen {
            id: feed

            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            // Two fifths beside the editor, but never so narrow that the names cannot be read.
            width: page.viewModel.editMode ? Math.min(body.width, Math.max((body.width - body.gap) * 2 / 5, 280)) : body.width
            onCategoryEditRequested: categoryId => {
                page.categoryEditRequested(categoryId);
                categoryDialog.open();
            }
        }

        Loader {
            objectName: "editorAreaLoader"
            anchors.left: feed.right
            anchors.leftMargin: body.gap
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            active: page.viewModel.editMode
            visible: active
            source: "ProgramEditorArea.qml"
        }
    }

    CreateACategoryDialogWidget {
        id: categoryDialog
    }
}
