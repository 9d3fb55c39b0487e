pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts
import Vantrel

// The installation page: the run's controls, its progress, its live tree and, once the run has
// ended, the countdown back to the feed.
Page {
    id: page

    objectName: "installationScreen"
    Accessible.name: Localization.text("installingPrograms")
    // Tab follows the reading order: the header's controls before the body's.
    Component.onCompleted: FocusOrder.placeBefore(page.header, page.contentItem)

    readonly property InstallationScreenViewModel viewModel: InstallationScreenViewModel {
        onCancelRequested: cancelDialog.open()
    }
    readonly property bool endedBadly: page.viewModel.aborted || page.viewModel.errorText !== ""
    /// The run's state in a few words, shown under the progress bar.
    readonly property string statusText: {
        const vm = page.viewModel;
        const percent = String(Math.round(vm.progress));
        if (vm.errorText !== "")
            return Localization.text("installationStatusStopped");
        if (vm.ended && vm.aborted)
            return Localization.text("installationStatusAborted");
        if (vm.ended && vm.failedPrograms > 0)
            return Localization.plural("installationStatusFailedPrograms", vm.failedPrograms, [String(vm.failedPrograms)]);
        if (vm.ended && vm.programsWithWarnings > 0)
            return Localization.plural("installationStatusWarnings", vm.programsWithWarnings, [String(vm.programsWithWarnings)]);
        if (vm.ended)
            return Localization.text("installationStatusFinished");
        if (vm.aborted)
            return Localization.text("installationStatusAborted");
        return Localization.text(vm.paused ? "installationStatusPaused" : "installationStatusRunning", [percent]);
    }
    /// What a screen reader hears of the state: the words above and, once the run has ended,
    /// the message of the bar that says what happens next.
    readonly property string spokenStatus: {
        const detail = errorLabel.visible ? errorLabel.text : countdownLabel.parent.visible ? countdownLabel.text : troubleLabel.parent.visible ? troubleLabel.text : "";
        return detail !== "" ? page.statusText + ". " + detail : page.statusText;
    }

    background: WallpaperWidget {}

    header: RowLayout {
        spacing: 4

        Label {
            objectName: "pageTitle"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.topMargin: 20
            Layout.bottomMargin: 12
            text: Localization.text("installingPrograms")
            font.pixelSize: 28
            font.weight: Font.DemiBold
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 16
            elide: Text.ElideRight
        }

        ToolButton {
            objectName: "openReportButton"
            visible: page.viewModel.reportAvailable
            Layout.topMargin: 8
            display: AbstractButton.TextBesideIcon
            text: Localization.text("openReport")
            onClicked: page.viewModel.openReport()
        }

        ToolButton {
            objectName: "pauseResumeButton"
            Layout.topMargin: 8
            enabled: page.viewModel.controlsEnabled
            display: AbstractButton.TextBesideIcon
            text: page.viewModel.paused || page.viewModel.aborted ? Localization.text("resume") : Localization.text("pause")
            icon.source: page.viewModel.paused || page.viewModel.aborted ? Icons.play : Icons.pause
            icon.width: 16
            icon.height: 16
            onClicked: page.viewModel.paused ? page.viewModel.resume() : page.viewModel.pause()
        }

        ToolButton {
            objectName: "abortButton"
            Layout.topMargin: 8
            Layout.rightMargin: 16
            enabled: page.viewModel.controlsEnabled
            display: AbstractButton.TextBesideIcon
            text: Localization.text("abort")
            icon.source: Icons.stop
            icon.width: 16
            icon.height: 16
            onClicked: {
                page.viewModel.requestAbort();
                cancelDialog.open();
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ProgressBar {
            objectName: "installationProgress"
            Accessible.name: Localization.text("installationProgressName")
            Layout.fillWidth: true
            Layout.preferredHeight: 5
            from: 0
            to: 100
            value: page.viewModel.progress
            // The bar says whether anything failed: the failure colour as soon as a program
            // failed, green once a run without failures has ended.
            Universal.accent: page.viewModel.anyFailed ? Theme.danger : page.viewModel.ended && !page.endedBadly ? Theme.success : Theme.accent
        }

        // A screen reader hears the state from this status bar as it changes. (A text element
        // would name its own role once accessibility starts, so the role sits on a holder.)
        Item {
            objectName: "installationStatus"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 8
            implicitHeight: statusLabel.implicitHeight
            Accessible.role: Accessible.StatusBar
            Accessible.name: page.spokenStatus

            Label {
                id: statusLabel

                objectName: "installationStatusText"
                width: parent.width
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: Theme.textPrimary
                text: page.statusText
                Accessible.ignored: true
            }
        }

        Rectangle {
            objectName: "installationErrorBar"
            visible: page.viewModel.errorText !== ""
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 12
            implicitHeight: errorLabel.implicitHeight + 16
            radius: 4
            color: Theme.errorBackground
            border.color: Theme.errorBorder

            Label {
                id: errorLabel

                objectName: "installationErrorText"
                anchors.fill: parent
                anchors.margins: 8
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                font.pixelSize: 14
                color: Theme.errorText
                text: Localization.text(page.viewModel.failedToStart ? "installationNotStarted" : "installationStoppedByError", [page.viewModel.errorText])
            }
        }

        Rectangle {
            objectName: "restartNeededBar"
            visible: page.viewModel.restartNeeded
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 12
            implicitHeight: restartLabel.implicitHeight + 16
            radius: 4
            color: Theme.warningBackground
            border.color: Theme.warningBorder

            Label {
                id: restartLabel

                objectName: "restartNeededText"
                anchors.fill: parent
                anchors.margins: 8
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                font.pixelSize: 14
                color: Theme.warningText
                text: Localization.text("restartNeededMessage")
            }
        }

        Label {
            objectName: "reportWarningText"
            visible: page.viewModel.reportWarning !== ""
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 8
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: Theme.errorText
            text: Localization.text("reportNotWritten", [page.viewModel.reportWarning])
        }

        ListView {
            id: tree

            objectName: "installationTree"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 24
            Layout.topMargin: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: page.viewModel.tree
            ScrollBar.vertical: ScrollBar {
                objectName: "installationTreeScrollBar"
            }

            // Over a background picture the tree lies on a light panel, so that the state
            // colours keep their contrast whatever the picture.
            Rectangle {
                parent: tree
                anchors.fill: parent
                anchors.rightMargin: 16
                z: -1
                radius: Theme.radius
                visible: page.background.visible
                color: Theme.glassPanel
            }
            delegate: InstallationTreeItemNodeWidget {
                width: tree.width - 24
            }
        }

        Rectangle {
            objectName: "countdownBar"
            visible: page.viewModel.secondsLeft > 0
            Layout.fillWidth: true
            implicitHeight: countdownLabel.implicitHeight + 16
            color: page.endedBadly ? Theme.danger : Theme.success

            Label {
                id: countdownLabel

                objectName: "countdownText"
                anchors.fill: parent
                anchors.margins: 8
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                color: Theme.textOnStatus
                font.pixelSize: 14
                text: Localization.text(page.viewModel.errorText !== "" ? "installationEndedWithErrorMessage" : "installationFinishedMessage", [String(page.viewModel.secondsLeft)])
            }
        }

        Rectangle {
            objectName: "endedWithTroubleBar"
            visible: page.viewModel.endedWithTrouble
            Layout.fillWidth: true
            implicitHeight: troubleLabel.implicitHeight + 16
            color: page.endedBadly ? Theme.danger : Theme.caution

            Label {
                id: troubleLabel

                objectName: "endedWithTroubleText"
                anchors.fill: parent
                anchors.margins: 8
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                color: Theme.textOnStatus
                font.pixelSize: 14
                text: Localization.text(page.viewModel.failedToStart ? "installationNotStartedStays" : page.viewModel.errorText !== "" ? "installationEndedWithErrorStays" : page.viewModel.aborted ? "installationAbortedStays" : "installationEndedWithFailuresStays")
            }
        }
    }

    CancelInstallationDialogWidget {
        id: cancelDialog

        viewModel: page.viewModel
    }
}
