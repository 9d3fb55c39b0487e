pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// A combo box whose texts wrap onto more lines when the box is narrower than they are: the
// shown choice grows the box in height instead of being cut, and so do the rows of its list.
ComboBox {
    id: control

    contentItem: Label {
        leftPadding: 12
        rightPadding: 4
        topPadding: 5
        bottomPadding: 5
        text: control.displayText
        font: control.font
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        opacity: control.enabled ? 1 : 0.4
    }

    delegate: ItemDelegate {
        id: option

        required property int index
        required property var model

        width: ListView.view ? ListView.view.width : control.width
        highlighted: control.highlightedIndex === option.index
        text: control.textRole ? option.model[control.textRole] : option.model.modelData
        contentItem: Label {
            text: option.text
            font: option.font
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
        }
    }
}
