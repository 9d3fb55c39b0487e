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

    implicitHeight: root.viewModel.categoriesState === "data" ? row.implicitHeight : 36

    Label {
        anchors.centerIn: parent
        visible: root.viewModel.categoriesState === "loading"
        text: "Loading"
    }

    RowLayout {
        id: row

        anchors.left: parent.left
        anchors.right: parent.right
        visible: root.viewModel.categoriesState === "data"
        spacing: 16

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 2

            ComboBox {
                id: combo

                objectName: "categoryCombo"
                Layout.fillWidth: true
                enabled: root.viewModel.categories.count > 0
                model: root.viewModel.categories.count > 0 ? root.viewModel.categories : ["You have not created a category yet, please create one."]
                textRole: root.viewModel.categories.count > 0 ? "categoryName" : ""
                valueRole: root.viewModel.categories.count > 0 ? "categoryId" : ""
                currentIndex: root.viewModel.categoryIndex
                displayText: currentIndex < 0 && root.viewModel.categories.count > 0 ? Localization.text("category") : currentText
                onActivated: index => root.viewModel.selectCategory(root.viewModel.categories.valueAt(index, "categoryId"))
                delegate: ItemDelegate {
                    id: option

                    required property int index
                    required property var model

                    width: combo.width
                    text: root.viewModel.categories.count > 0 ? model.categoryName : model.modelData
                    contentItem: Label {
                        text: option.text
                        elide: Text.ElideRight
                    }
                }
            }

            FieldErrorLabel {
                objectName: "categoryError"
                Layout.fillWidth: true
                text: root.viewModel.categoryError
            }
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
        }
    }
}
