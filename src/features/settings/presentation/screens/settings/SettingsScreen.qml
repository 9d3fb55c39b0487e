pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantrel

// The settings page: the language card, the background picture card, the catalogue bundles
// card and the about card.
Page {
    id: page

    objectName: "settingsScreen"
    Accessible.name: Localization.text("settings")
    background: null

    header: Label {
        objectName: "pageTitle"
        text: Localization.text("settings")
        leftPadding: 24
        topPadding: 20
        bottomPadding: 12
        font.pixelSize: 28
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }

    readonly property SettingsScreenViewModel backgroundModel: SettingsScreenViewModel {}
    readonly property ChangeLanguageViewModel languageModel: ChangeLanguageViewModel {}

    ScrollView {
        id: scroll

        anchors.fill: parent

        Column {
            width: scroll.availableWidth
            topPadding: 4
            bottomPadding: 24
            spacing: 4

            SettingItem {
                objectName: "languageSetting"
                x: 24
                width: parent.width - 48
                title: Localization.text("settingsLanguageTitle")
                subtitle: Localization.text("settingsLanguageSubtitle")
                iconSource: Icons.language
                control: ChangeLanguageCombobox {
                    viewModel: page.languageModel
                    onRestartRequested: restartDialog.open()
                }

                SettingActionWidget {
                    objectName: "languageRestartFailedRow"
                    visible: page.languageModel.restartFailed
                    label: Localization.text("settingsLanguageAppliesAtNextStart")
                }
            }

            SettingItem {
                objectName: "backgroundSetting"
                x: 24
                width: parent.width - 48
                title: Localization.text("settingsBackgroundTitle")
                subtitle: Localization.text("settingsBackgroundSubtitle")
                iconSource: Icons.image
                control: Switch {
                    objectName: "backgroundSwitch"
                    Accessible.name: Localization.text("settingsBackgroundTitle")
                    checked: page.backgroundModel.showBackgroundImage
                    // Whatever changed it (a click, Space, a screen reader's toggle action).
                    onCheckedChanged: {
                        if (checked !== page.backgroundModel.showBackgroundImage)
                            page.backgroundModel.setShowBackgroundImage(checked);
                    }
                }

                SettingActionWidget {
                    objectName: "backgroundPictureRow"
                    visible: page.backgroundModel.showBackgroundImage && page.backgroundModel.hasBackgroundImage
                    label: Localization.text("settingsBackgroundActionPicture")
                    control: BackgroundPicturePreview {
                        objectName: "backgroundPreview"
                        source: page.backgroundModel.backgroundImageSource
                    }
                }

                SettingActionWidget {
                    objectName: "chooseBackgroundRow"
                    visible: page.backgroundModel.showBackgroundImage
                    label: Localization.text("settingsBackgroundActionChooseAPicture")
                    control: Button {
                        objectName: "chooseBackgroundButton"
                        // The action, not a copy of the row's label, which names the setting.
                        text: Localization.text(page.backgroundModel.hasBackgroundImage ? "settingsBackgroundChangeButton" : "settingsBackgroundChooseButton")
                        Accessible.name: Localization.text("settingsBackgroundActionChooseAPicture")
                        onClicked: page.backgroundModel.pickBackgroundFile()
                    }
                }
            }

            SettingItem {
                objectName: "catalogueSetting"
                x: 24
                width: parent.width - 48
                title: Localization.text("settingsCatalogueTitle")
                subtitle: Localization.text("settingsCatalogueSubtitle")
                iconSource: Icons.openFolder

                SettingActionWidget {
                    objectName: "exportCatalogueRow"
                    label: Localization.text("settingsCatalogueExport")
                    control: Button {
                        objectName: "exportCatalogueButton"
                        // The action; the screen reader hears what is exported.
                        text: Localization.text("settingsCatalogueExportButton")
                        Accessible.name: Localization.text("settingsCatalogueExportAccessible")
                        onClicked: exportDialog.open()
                    }
                }

                SettingActionWidget {
                    objectName: "importCatalogueRow"
                    label: Localization.text("settingsCatalogueImport")
                    control: Button {
                        objectName: "importCatalogueButton"
                        text: Localization.text("settingsCatalogueImportButton")
                        Accessible.name: Localization.text("settingsCatalogueImportAccessible")
                        onClicked: importDialog.open()
                    }
                }
            }

            SettingItem {
                objectName: "aboutSetting"
                x: 24
                width: parent.width - 48
                title: Localization.text("settingsAboutTitle")
                subtitle: Localization.text("settingsAboutVersion", [page.backgroundModel.version])
                iconSource: Icons.info
            }
        }
    }

    ConfirmApplicationRestartDialog {
        id: restartDialog

        viewModel: page.languageModel
    }

    BundleExportDialog {
        id: exportDialog
    }

    BundleImportDialog {
        id: importDialog
    }
}
