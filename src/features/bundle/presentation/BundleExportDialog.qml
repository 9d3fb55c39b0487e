pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// Exports the whole catalogue, or the programs ticked on the home page, with or without the
// files their commands name, to a bundle file chosen in the save dialog.
Dialog {
    id: root

    readonly property BundleExportViewModel viewModel: BundleExportViewModel {}

    objectName: "bundleExportDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(520, parent.width - 32)
    height: Math.min(implicitHeight, parent.height - 32)
    modal: true
    focus: true
    closePolicy: root.viewModel.phase === BundleExportViewModel.Working ? Popup.NoAutoClose : Popup.CloseOnEscape
    title: Localization.text("settingsBundle.exportTitle")

    onAboutToShow: root.viewModel.reset()

    ScrollView {
        id: scroll

        anchors.fill: parent
        clip: true

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 12

            // Opened from the keyboard, the dialog's first action has the focus; closed, the
            // focus returns to the button that opened it. (Inside the column: a second child
            // of the dialog would stop it taking its content's size.)
            DialogFocus {
                dialog: root
                initialItem: exportButton
            }

            Label {
                Layout.fillWidth: true
                text: Localization.text("settingsBundle.exportIntro")
                wrapMode: Text.Wrap
                font.pixelSize: 14
            }

            BundleCheckBox {
                objectName: "bundleExportAllCheck"
                Layout.fillWidth: true
                text: Localization.text("settingsBundle.exportAllPrograms")
                checked: root.viewModel.allPrograms
                enabled: root.viewModel.phase !== BundleExportViewModel.Working
                onToggled: root.viewModel.allPrograms = checked
            }

            Label {
                objectName: "bundleExportTickedLabel"
                Layout.fillWidth: true
                Layout.leftMargin: 32
                visible: !root.viewModel.allPrograms
                text: Localization.text("settingsBundle.exportTicked", [root.viewModel.tickedCount])
                wrapMode: Text.Wrap
                font.pixelSize: 13
            }

            BundleCheckBox {
                objectName: "bundleExportWithFilesCheck"
                Layout.fillWidth: true
                text: Localization.text("settingsBundle.exportWithFiles")
                checked: root.viewModel.withFiles
                enabled: root.viewModel.phase !== BundleExportViewModel.Working
                onToggled: root.viewModel.withFiles = checked
            }

            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 32
                text: Localization.text("settingsBundle.exportWithFilesHint")
                wrapMode: Text.Wrap
                font.pixelSize: 12
                opacity: 0.75
            }

            RowLayout {
                Layout.fillWidth: true
                visible: root.viewModel.phase === BundleExportViewModel.Working
                spacing: 8

                BusyIndicator {
                    Layout.preferredWidth: 24
                    Layout.preferredHeight: 24
                    running: parent.visible
                }
                Label {
                    Layout.fillWidth: true
                    text: Localization.text("settingsBundle.exportWorking")
                    font.pixelSize: 14
                }
            }

            ColumnLayout {
                objectName: "bundleExportSummary"
                Layout.fillWidth: true
                visible: root.viewModel.phase === BundleExportViewModel.Done
                spacing: 4

                Label {
                    objectName: "bundleExportDoneLabel"
                    Layout.fillWidth: true
                    text: Localization.text("settingsBundle.exportDone", [root.viewModel.categoryCount, root.viewModel.programCount, root.viewModel.fileCount])
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                Label {
                    Layout.fillWidth: true
                    text: root.viewModel.bundlePath
                    wrapMode: Text.WrapAnywhere
                    font.pixelSize: 13
                }
                Label {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    visible: root.viewModel.notCarried.length > 0
                    text: Localization.text("settingsBundle.exportNotCarried")
                    font.pixelSize: 13
                }
                Repeater {
                    model: root.viewModel.notCarried

                    Label {
                        required property string modelData

                        Layout.fillWidth: true
                        Layout.leftMargin: 12
                        text: modelData
                        wrapMode: Text.WrapAnywhere
                        font.pixelSize: 12
                    }
                }
            }

            ColumnLayout {
                objectName: "bundleExportError"
                Layout.fillWidth: true
                visible: root.viewModel.phase === BundleExportViewModel.Failed
                spacing: 4

                Label {
                    objectName: "bundleExportErrorLabel"
                    Layout.fillWidth: true
                    text: root.viewModel.errorKind === "refused" ? Localization.text("settingsBundle.exportRefused") : Localization.text("settingsBundle.exportFailed")
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: Theme.danger
                }
                Label {
                    objectName: "bundleExportErrorDetail"
                    Layout.fillWidth: true
                    text: root.viewModel.errorDetail
                    wrapMode: Text.WrapAnywhere
                    font.pixelSize: 12
                }
            }
        }
    }

    footer: BundleDialogFooter {
        FilledButton {
            id: exportButton

            objectName: "bundleExportButton"
            Layout.fillWidth: true
            Layout.minimumWidth: 96
            text: Localization.text("settingsBundle.exportChoose")
            enabled: root.viewModel.canExport
            onClicked: root.viewModel.chooseFileAndExport()
        }
        Button {
            objectName: "bundleExportCloseButton"
            Layout.fillWidth: true
            Layout.minimumWidth: 96
            text: Localization.text("settingsBundle.close")
            enabled: root.viewModel.phase !== BundleExportViewModel.Working
            onClicked: root.close()
        }
    }
}
