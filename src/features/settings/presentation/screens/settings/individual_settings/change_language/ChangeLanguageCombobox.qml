pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantrel

// The language chooser: one entry per offered language. Picking another one shows it at once
// and asks for the restart.
ComboBox {
    id: root

    required property ChangeLanguageViewModel viewModel

    signal restartRequested

    objectName: "languageComboBox"
    Accessible.name: Localization.text("settingsLanguageTitle")
    implicitWidth: 140
    model: root.viewModel.languageNames
    currentIndex: root.viewModel.selectedIndex
    enabled: !root.viewModel.restarting
    onActivated: index => {
        if (root.viewModel.choose(index))
            root.restartRequested();
        else
            root.currentIndex = Qt.binding(() => root.viewModel.selectedIndex);
    }

    delegate: ItemDelegate {
        required property int index
        required property string modelData

        objectName: "languageOption" + index
        width: ListView.view ? ListView.view.width : implicitWidth
        text: modelData
        highlighted: root.highlightedIndex === index
    }
}
