pragma Singleton
import QtQuick

// Every colour, size and font the pages use, in one place. Text colours are chosen to keep a
// contrast of at least 4.5:1 on the backgrounds they are drawn on (a table test checks the
// pairs); the accent is the Windows blue, and the Universal style takes it for its own
// controls, so check boxes, switches and filled buttons share one blue.
QtObject {
    // The accent and what is drawn on it.
    readonly property color accent: "#0067c0"
    readonly property color accentHover: "#0f6cbd"
    readonly property color accentPressed: "#005a9e"
    readonly property color textOnAccent: "#ffffff"
    /// The accent at 8 % over a row: the program selected for editing.
    readonly property color accentSubtle: Qt.rgba(0, 0x67 / 255, 0xc0 / 255, 0.08)
    /// The thin line of a selected tab or row.
    readonly property color accentLine: "#0067c0"

    // Surfaces, from the back.
    readonly property color windowBackground: "#f3f3f3"
    readonly property color pageBackground: "#fafafa"
    readonly property color cardBackground: "#ffffff"
    readonly property color rowBackground: "#fbfbfb"
    readonly property color rowHover: "#f3f3f3"
    readonly property color rowPressed: "#ebebeb"
    readonly property color rowBorder: "#e5e5e5"
    /// Borders and separator lines of the setting cards: #323130 at 33 of 255.
    readonly property color cardBorder: Qt.rgba(0x32 / 255, 0x31 / 255, 0x30 / 255, 33 / 255)
    readonly property color subtleHover: Qt.rgba(0, 0, 0, 0.04)
    readonly property color subtlePressed: Qt.rgba(0, 0, 0, 0.06)
    readonly property color fieldBorder: "#8a8a8a"
    readonly property color tabLine: "#d0d0d0"
    readonly property color codeBackground: "#f3f2f1"
    readonly property color codeBorder: "#e1dfdd"
    /// The white frame around a picture preview.
    readonly property color pictureFrame: "#ffffff"

    // Texts.
    readonly property color textPrimary: "#1a1a1a"
    readonly property color textSecondary: "#5c5c5c"
    /// A filled button that cannot be used yet: a readable blue on grey.
    readonly property color disabledBackground: "#e0e0e0"
    readonly property color disabledAccentText: "#005a9e"

    // Keyboard focus: a 2 px ring drawn when focus came from the keyboard.
    readonly property color focusRing: "#1a1a1a"
    readonly property color focusRingInner: "#ffffff"
    readonly property int focusRingWidth: 2

    // Messages and states.
    readonly property color errorText: "#b3202c"
    readonly property color errorBackground: "#fde7e9"
    readonly property color errorBorder: "#f1bbbc"
    readonly property color warningText: "#7a5d00"
    readonly property color warningBackground: "#fff4ce"
    readonly property color warningBorder: "#f2d27a"
    readonly property color danger: "#c42b1c"
    readonly property color dangerHover: "#b3202c"
    readonly property color dangerPressed: "#a4262c"
    readonly property color textOnDanger: "#ffffff"
    readonly property color success: "#0e700e"
    readonly property color caution: "#a33f06"
    readonly property color textOnStatus: "#ffffff"

    // Installation states (the text in brackets after a node).
    readonly property color stateExecuting: "#0e700e"
    readonly property color stateExecuted: "#1a1a1a"
    readonly property color stateFailed: "#a33f06"
    /// A failure that was allowed, a program that had one, and commands not run after a failure.
    readonly property color stateWarning: "#5c5a58"
    readonly property color statePaused: "#323130"
    readonly property color stateAborted: "#b3202c"
    readonly property color stateStopped: "#a4262c"
    readonly property color stateIdle: "transparent"

    // Command kinds in the command list.
    readonly property color kindCopy: "#a33f06"
    readonly property color kindMove: "#b3202c"
    readonly property color kindOther: "#0067c0"

    // Glass over a background picture. The veil keeps dark text readable even on a black
    // picture; panels on it are lighter still.
    readonly property color wallpaperVeilTop: Qt.rgba(1, 1, 1, 0.82)
    readonly property color wallpaperVeilBottom: Qt.rgba(1, 1, 1, 0.78)
    readonly property color wallpaperBorder: Qt.rgba(1, 1, 1, 0.7)
    readonly property color glassPanel: Qt.rgba(1, 1, 1, 0.9)
    readonly property color glassBorder: Qt.rgba(1, 1, 1, 0.25)

    // Window caption buttons.
    readonly property color captionIcon: "#1a1a1a"
    readonly property color captionHover: Qt.rgba(0, 0, 0, 0.035)
    readonly property color captionPressed: Qt.rgba(0, 0, 0, 0.06)
    readonly property color closeHover: "#c42b1c"
    readonly property color closePressed: "#c8463c"
    readonly property color textOnClose: "#ffffff"

    readonly property color transparent: "transparent"

    // Sizes and fonts.
    readonly property int radius: 4
    readonly property int pageTitleSize: 28
    readonly property int categoryTitleSize: 24
    readonly property int bodySize: 14
    readonly property int captionSize: 12
}
