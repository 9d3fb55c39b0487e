pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The shared elements and assets side by side, for the screenshot helper.
Rectangle {
    id: root

    readonly property string assets: "image://vectors/"
    readonly property list<url> glyphs: [Icons.back, Icons.settings, Icons.minimize, Icons.maximize, Icons.restore, Icons.close, Icons.pause, Icons.play, Icons.stop, Icons.edit, Icons.remove, Icons.add, Icons.openFile, Icons.openFolder, Icons.dismiss, Icons.language, Icons.image, Icons.checkmark]

    width: 1100
    height: 720
    color: "#fafafa"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        RowLayout {
            spacing: 4

            Repeater {
                model: root.glyphs

                ToolButton {
                    required property url modelData

                    icon.source: modelData
                    icon.width: 20
                    icon.height: 20
                }
            }
        }

        RowLayout {
            spacing: 24

            Repeater {
                model: ["icons/ic_category.svg", "icons/ic_deployment_package.svg", "icons/ic_terminal.svg"]

                Image {
                    required property string modelData

                    source: root.assets + modelData
                    sourceSize.width: 36
                    sourceSize.height: 36
                }
            }

            Label {
                text: "Pane | 32 px gap with flag | pane"
            }

            Rectangle {
                width: 60
                height: 40
                color: "#dddddd"
            }

            HorizontalSpace {
                space: 32
                paneGap: true
            }

            Rectangle {
                width: 60
                height: 40
                color: "#dddddd"
            }

            HorizontalSpace {
                space: 32
            }

            Rectangle {
                width: 60
                height: 40
                color: "#dddddd"
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 16

            Rectangle {
                Layout.preferredWidth: 620
                Layout.fillHeight: true
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: "#1b5e9e"
                    }
                    GradientStop {
                        position: 1
                        color: "#8fbf5a"
                    }
                }

                StandardFailureIndicatorWidget {
                    anchors.centerIn: parent
                    imageSource: root.assets + "vectors/vec_list.svg"
                    imageWidth: 120
                    message: Localization.text("failureMessages.emptyProgramList")
                    glass: true
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true

                StandardFailureIndicatorWidget {
                    Layout.fillWidth: true
                    imageSource: root.assets + "vectors/vec_script.svg"
                    message: Localization.text("failureMessages.commandListEmpty")
                }

                VerticalSpace {
                    space: 24
                }

                StandardFailureIndicatorWidget {
                    Layout.fillWidth: true
                    imageSource: root.assets + "vectors/vec_folder.svg"
                    message: Localization.text("failureMessages.fileNotFound")
                }
            }
        }

        Label {
            text: Localization.plural("installSelectedPrograms", 0) + " / " + Localization.plural("installSelectedPrograms", 1) + " / " + Localization.plural("installSelectedPrograms", 5)
        }
    }
}
