import QtQuick
import QtQuick.Controls

// Stands for a page that has not been built yet: only its title.
Page {
    id: page

    objectName: "placeholderPage"
    Accessible.name: page.title
    background: null

    header: Label {
        objectName: "pageTitle"
        text: page.title
        leftPadding: 24
        topPadding: 20
        bottomPadding: 12
        font.pixelSize: 28
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }
}
