pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// Imports a bundle: choose the file, see what importing it would do (replacing or not), then
// import and see what was done, with everything that was already there listed.
Dialog {
    id: root

    readonly property BundleImportViewModel viewModel: BundleImportViewModel {}
    readonly property var counts: root.viewModel.counts
    readonly property bool showsReport: root.viewModel.phase === BundleImportViewModel.Preview || root.viewModel.phase === BundleImportViewModel.Done

    objectName: "bundleImportDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(520, parent.width - 32)
    height: Math.min(implicitHeight, parent.height - 32)
    modal: true
    focus: true
    closePolicy: root.viewModel.phase === BundleImportViewModel.Working ? Popup.NoAutoClose : Popup.CloseOnEscape
    title: Localization.text("settingsBundle.importTitle")

    onAboutToShow: root.viewModel.reset()

    function conflictText(item: var): string {
        const replaced = item.outcome === "replaced";
        if (item.kind === "program")
            return Localization.text(replaced ? "settingsBundle.conflictProgramReplaced" : "settingsBundle.conflictProgramSkipped", [item.name]);
        return Localization.text(replaced ? "settingsBundle.conflictFileReplaced" : "settingsBundle.conflictFileSkipped", [item.name]);
    }

    ScrollView {
        id: scroll

        anchors.fill: parent
        clip: true

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 10

            // Opened from the keyboard, the dialog's first action has the focus; closed, the
            // focus returns to the button that opened it. (Inside the column: a second child
            // of the dialog would stop it taking its content's size.)
            DialogFocus {
                dialog: root
                initialItem: chooseButton
            }

            Label {
                objectName: "bundleImportIntro"
                Layout.fillWidth: true
                visible: root.viewModel.phase === BundleImportViewModel.Idle
                text: Localization.text("settingsBundle.importIntro")
                wrapMode: Text.Wrap
                font.pixelSize: 14
            }

            Label {
                objectName: "bundleImportPath"
                Layout.fillWidth: true
                visible: root.viewModel.bundlePath.length > 0
                text: root.viewModel.bundlePath
                wrapMode: Text.WrapAnywhere
                font.pixelSize: 12
                opacity: 0.75
            }

            RowLayout {
                Layout.fillWidth: true
                visible: root.viewModel.phase === BundleImportViewModel.Working
                spacing: 8

                BusyIndicator {
                    Layout.preferredWidth: 24
                    Layout.preferredHeight: 24
                    running: parent.visible
                }
                Label {
                    Layout.fillWidth: true
                    text: Localization.text("settingsBundle.importWorking")
                    font.pixelSize: 14
                }
            }

            BundleCheckBox {
                objectName: "bundleImportReplaceCheck"
                Layout.fillWidth: true
                visible: root.viewModel.phase === BundleImportViewModel.Preview
                text: Localization.text("settingsBundle.importReplace")
                checked: root.viewModel.replace
                onToggled: root.viewModel.replace = checked
            }

            ColumnLayout {
                objectName: root.viewModel.phase === BundleImportViewModel.Done ? "bundleImportSummary" : "bundleImportPreview"
                Layout.fillWidth: true
                visible: root.showsReport
                spacing: 4

                Label {
                    objectName: "bundleImportReportTitle"
                    Layout.fillWidth: true
                    text: root.viewModel.phase === BundleImportViewModel.Done ? Localization.text("settingsBundle.importDone") : Localization.text("settingsBundle.importPreview")
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                Label {
                    objectName: "bundleImportCategoriesLine"
                    Layout.fillWidth: true
                    text: Localization.text("settingsBundle.importCategories", [root.counts["category.added"] ?? 0, root.counts["category.matched"] ?? 0])
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                }
                Label {
                    objectName: "bundleImportProgramsLine"
                    Layout.fillWidth: true
                    text: Localization.text("settingsBundle.importPrograms", [root.counts["program.added"] ?? 0, root.counts["program.replaced"] ?? 0, root.counts["program.skipped"] ?? 0])
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                }
                Label {
                    objectName: "bundleImportFilesLine"
                    Layout.fillWidth: true
                    text: Localization.text("settingsBundle.importFiles", [root.counts["file.added"] ?? 0, root.counts["file.replaced"] ?? 0, root.counts["file.skipped"] ?? 0, root.counts["file.unchanged"] ?? 0])
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                }
                Label {
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    text: root.viewModel.conflicts.length > 0 ? Localization.text("settingsBundle.importConflicts") : Localization.text("settingsBundle.importNoConflicts")
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                Repeater {
                    model: root.viewModel.conflicts

                    ColumnLayout {
                        id: conflict

                        required property var modelData
                        required property int index

                        objectName: "bundleConflict" + index
                        Layout.fillWidth: true
                        Layout.leftMargin: 12
                        spacing: 0

                        Label {
                            Layout.fillWidth: true
                            text: root.conflictText(conflict.modelData)
                            wrapMode: Text.WrapAnywhere
                            font.pixelSize: 13
                        }
                        Label {
                            Layout.fillWidth: true
                            text: conflict.modelData.reason
                            wrapMode: Text.Wrap
                            font.pixelSize: 11
                            opacity: 0.7
                        }
                    }
                }
                Label {
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    visible: root.viewModel.notPlaced.length > 0
                    text: Localization.text("settingsBundle.importNotPlaced")
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: Theme.danger
                }
                Repeater {
                    model: root.viewModel.notPlaced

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
                objectName: "bundleImportError"
                Layout.fillWidth: true
                visible: root.viewModel.phase === BundleImportViewModel.Failed
                spacing: 4

                Label {
                    objectName: "bundleImportErrorLabel"
                    Layout.fillWidth: true
                    text: root.viewModel.errorKind === "refused" ? Localization.text("settingsBundle.importRefused") : Localization.text("settingsBundle.importFailed")
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: Theme.danger
                }
                Label {
                    objectName: "bundleImportErrorDetail"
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
            id: chooseButton

            objectName: "bundleImportChooseButton"
            Layout.fillWidth: true
            Layout.minimumWidth: 96
            // The default action until a bundle has been read.
            filled: root.viewModel.phase === BundleImportViewModel.Idle
            // Once a bundle has been read, another one can be chosen in its place.
            text: root.viewModel.bundlePath.length > 0 ? Localization.text("settingsBundle.importChooseAnother") : Localization.text("settingsBundle.importChoose")
            visible: root.viewModel.phase !== BundleImportViewModel.Working
            onClicked: root.viewModel.chooseBundle()
        }
        FilledButton {
            objectName: "bundleImportConfirmButton"
            Layout.fillWidth: true
            Layout.minimumWidth: 96
            text: Localization.text("settingsBundle.importConfirm")
            visible: root.viewModel.phase === BundleImportViewModel.Preview
            onClicked: root.viewModel.confirm()
        }
        Button {
            objectName: "bundleImportCloseButton"
            Layout.fillWidth: true
            Layout.minimumWidth: 96
            text: Localization.text("settingsBundle.close")
            enabled: root.viewModel.phase !== BundleImportViewModel.Working
            onClicked: root.close()
        }
    }
}
