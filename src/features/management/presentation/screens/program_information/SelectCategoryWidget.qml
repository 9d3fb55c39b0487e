pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The category chooser of the entry editor, with the button that creates a category.
Item {
    id: root

    required property ProgramInformationViewModel viewModel

    signal createCategoryRequested

    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column

        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 2

        // Before the list arrives: a box of the chooser's size, so the pane does not jump.
        Rectangle {
            objectName: "categoriesLoading"
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            visible: root.viewModel.categoriesState === "loading"
            radius: 4
            color: Theme.transparent
            border.color: Theme.fieldBorder

            Label {
                objectName: "categoriesLoadingLabel"
                anchors.centerIn: parent
                text: Localization.text("categoriesLoading")
                color: Theme.textSecondary
            }
        }

        Label {
            objectName: "categoriesLoadFailure"
            Layout.fillWidth: true
            visible: root.viewModel.categoriesState === "error"
            text: Localization.text("failureMessages.categoriesLoadFailed", [root.viewModel.categoriesErrorText])
            color: Theme.errorText
            wrapMode: Text.Wrap
        }

        RowLayout {
            Layout.fillWidth: true
            visible: root.viewModel.categoriesState === "data"
            spacing: 16

            WrappingComboBox {
                id: combo

                objectName: "categoryCombo"
                Accessible.name: Localization.text("category")
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                enabled: root.viewModel.categories.count > 0
                model: root.viewModel.categories.count > 0 ? root.viewModel.categories : [Localization.text("categoryNoneYet")]
                textRole: root.viewModel.categories.count > 0 ? "categoryName" : ""
                valueRole: root.viewModel.categories.count > 0 ? "categoryId" : ""
                currentIndex: root.viewModel.categories.count > 0 ? root.viewModel.categoryIndex : -1
                // Nothing chosen (and nothing to choose): the placeholder.
                displayText: currentIndex < 0 ? Localization.text("category") : currentText
                onActivated: index => root.viewModel.selectCategory(root.viewModel.categories.valueAt(index, "categoryId"))
            }

            Button {
                objectName: "createCategoryButton"
                Layout.alignment: Qt.AlignTop
                Layout.rightMargin: 16
                icon.source: Icons.add
                icon.width: 16
                icon.height: 16
                onClicked: root.createCategoryRequested()
                ToolTip.visible: hovered
                ToolTip.text: Localization.text("createCategory")
                Accessible.name: Localization.text("createCategoryAction")
            }
        }

        Label {
            objectName: "categoryNoneYetHint"
            Layout.fillWidth: true
            visible: root.viewModel.categoriesState === "data" && root.viewModel.categories.count === 0
            text: Localization.text("categoryNoneYet")
            color: Theme.textSecondary
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }

        FieldErrorLabel {
            objectName: "categoryError"
            // Keeps its line while empty, so the fields below do not jump when it fills.
            visible: true
            Layout.preferredHeight: Math.max(implicitHeight, 16)
            Layout.fillWidth: true
            text: root.viewModel.categoryError
        }
    }
}
