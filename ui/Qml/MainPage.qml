import QtQuick 2.7
import QtQuick.Controls 2.0
import "BuildSettings.js" as BuildSettings
import "LicenceText.js" as LicenceText
import "ActivationKeys.js" as ActivationKeys

// The body of the installer screen: the licence, the component tiles or the system-update
// sentence, one at a time, as g_iSectionNumber selects. The owner sizes, colours and fades it.
Rectangle {
    id: recForMainPage
    objectName: "recForMainPage"
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    property string strTileColor: "#BB696969"
    // In a window fitted to a small screen, never so wide that the second tile would leave it.
    property int iTileWidth: appWidth >= 800 ? 280
                                             : Math.min(appWidth >= 600 ? 300 : 240,
                                                        Math.floor((appWidth - 5) / 2))
    // A tile's title ends at the right margin and may reach the check box's edge, no further:
    // in a window fitted to a small screen the tile is narrower than the title, which then
    // takes a smaller size, instead of running over the box and out of the window.
    readonly property int iTitleRoom: iTileWidth - 7 - 27

    // The backend announces no changes: what the page offers is settled when it is built.
    readonly property bool bShowRaidTile: qtInterface.toDisplaySupportedDrivers(1, "/SETKQZ_RAID")
    readonly property bool bShowRaidMorvoTile:
        qtInterface.toDisplaySupportedDrivers(2, "/SETRAIDMORVO")
        || qtInterface.isDriverInstalled("RAIDMORVO")

    // Accepting the terms puts the focus on a tile when Install cannot take it: the second tap
    // of a quick double tap on the accept bar, or a screen reader's second press, was meant for
    // the accept bar and must not tick a component that the user has just unticked.
    property double fTilesTakeKeysFrom: 0
    function giveTileTheFocusFromAcceptBar(c_tile) {
        fTilesTakeKeysFrom = Date.now() + Qt.styleHints.mouseDoubleClickInterval
        c_tile.forceActiveFocus()
    }
    function tilesTakeKeys() {
        var now = Date.now()
        // A clock set back meanwhile must not leave the tiles deaf until it catches up.
        return now >= fTilesTakeKeysFrom
               || now < fTilesTakeKeysFrom - Qt.styleHints.mouseDoubleClickInterval
    }

    // The first shown tile, for an owner that has to put the keyboard focus on the tiles.
    function firstShownTile() {
        if (bShowRaidTile)
            return recKQZRaid
        if (bShowRaidMorvoTile)
            return recKQZRaidMorvo
        return null
    }

    function onChecboxForKQZRaidClicked() {
        checkBoxForKQZRaid.bChecked = !checkBoxForKQZRaid.bChecked
        qtInterface.getDriverCheckboxStatus(checkBoxForKQZRaid.bChecked)
        g_bStatusOfRaidChckbox = checkBoxForKQZRaid.bChecked
    }

    function onChecboxForKQZRaidMorvoClicked() {
        checkBoxForKQZRaidMorvo.bChecked = !checkBoxForKQZRaidMorvo.bChecked
        qtInterface.getDriverCheckboxStatusForMorvo(checkBoxForKQZRaidMorvo.bChecked)
        g_bEnableUninstallButton = checkBoxForKQZRaidMorvo.bChecked
        g_bStatusOfRaidMorvoChckbox = checkBoxForKQZRaidMorvo.bChecked
    }

    // Licence section.
    Rectangle {
        id: recForLictab
        objectName: "recForLictab"
        anchors.fill: parent
        color: g_strTransparentColor
        visible: g_iSectionNumber === 1

        Rectangle {
            id: recLicAgrmtDiv
            objectName: "recLicAgrmtDiv"
            y: 20
            width: recForMainPage.width
            height: recForMainPage.height * 0.9
            color: g_strTransparentColor

            Flickable {
                id: flickableForLicense
                objectName: "flickableForLicense"
                anchors.fill: parent
                contentWidth: recForMainPage.width
                contentHeight: textLicenseContent.height + 1 + 10 + textLicenseContent2.height
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                // Readable without a mouse: the view takes the focus on Tab and scrolls with
                // the arrow, page and Home/End keys, never beyond its ends.
                activeFocusOnTab: true
                Accessible.role: Accessible.Pane
                Accessible.name: qsTr("License Agreement")
                Accessible.focusable: true

                function toScrollTo(c_fContentY) {
                    contentY = Math.max(0, Math.min(c_fContentY, contentHeight - height))
                }

                // Both blocks' links lead to the one licence address: Return and keypad Enter
                // open it, so it is reached without a mouse too. Not Space, which a reader
                // presses to page on: it would start a browser, elevated as this program is,
                // that nobody asked for.
                function isLinkKey(c_iKey) {
                    return c_iKey === Qt.Key_Return || c_iKey === Qt.Key_Enter
                }

                function isScrollKey(c_iKey) {
                    return [Qt.Key_Down, Qt.Key_Up, Qt.Key_PageDown, Qt.Key_PageUp, Qt.Key_Home,
                            Qt.Key_End].indexOf(c_iKey) >= 0
                }

                Keys.onPressed: {
                    if (isLinkKey(event.key)) {
                        if (ActivationKeys.isFreshPress(event))
                            Qt.openUrlExternally(BuildSettings.licenceUrl)
                        event.accepted = true
                        return
                    }
                    var fLine = 33
                    switch (event.key) {
                    case Qt.Key_Down: toScrollTo(contentY + fLine); break
                    case Qt.Key_Up: toScrollTo(contentY - fLine); break
                    case Qt.Key_PageDown: toScrollTo(contentY + height * 0.9); break
                    case Qt.Key_PageUp: toScrollTo(contentY - height * 0.9); break
                    case Qt.Key_Home: toScrollTo(0); break
                    case Qt.Key_End: toScrollTo(contentHeight); break
                    default: return
                    }
                    event.accepted = true
                    scrollBarForLicense.active = true
                }
                // Only the end of a scroll lets the bar fade as after a drag: the release of the
                // Tab that brought the focus here must not hide it before anything was scrolled.
                Keys.onReleased: {
                    if (isLinkKey(event.key))
                        ActivationKeys.noteRelease(event)
                    if (isScrollKey(event.key) && !event.isAutoRepeat && !scrollBarForLicense.pressed)
                        scrollBarForLicense.active = false
                }

                ScrollBar.vertical: ScrollBar {
                    id: scrollBarForLicense
                    objectName: "scrollBarForLicense"
                    Component.onCompleted: active = true
                }

                Text {
                    id: textLicenseContent
                    objectName: "textLicenseContent"
                    x: 20
                    width: recForMainPage.width * 0.94
                    textFormat: Text.RichText
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignJustify
                    font.bold: true
                    font.pixelSize: 11
                    color: g_strTxtColor
                    // Set once the page has its width: laid out at width 0 first, a block of
                    // this length costs as much as its real layout, for a frame that never shows.
                    text: width > 0 ? "<style>a{color:yellow}</style>" + qsTr(LicenceText.softwareLicence)
                                    : ""
                    onLinkActivated: Qt.openUrlExternally(BuildSettings.licenceUrl)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: LicenceText.plainText(text)
                }

                Rectangle {
                    id: recHorizontalSeperator
                    objectName: "recHorizontalSeperator"
                    x: 20
                    anchors.top: textLicenseContent.bottom
                    width: recForMainPage.width * 0.94
                    height: 1
                    color: g_strTxtColor
                }

                Text {
                    id: textLicenseContent2
                    objectName: "textLicenseContent2"
                    x: 20
                    anchors.top: recHorizontalSeperator.bottom
                    anchors.topMargin: 10
                    width: recForMainPage.width * 0.94
                    textFormat: Text.RichText
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignJustify
                    font.bold: true
                    font.pixelSize: 11
                    color: g_strTxtColor
                    text: width > 0 ? "<style>a{color:yellow}</style>" + qsTr(LicenceText.driverLicence)
                                    : ""
                    onLinkActivated: Qt.openUrlExternally(BuildSettings.licenceUrl)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: LicenceText.plainText(text)
                }
            }

            // Shows where the keyboard is, as the kit's buttons do.
            FocusFrame {
                id: recLicenseFocusFrame
                objectName: "recLicenseFocusFrame"
                anchors.fill: parent
                visible: flickableForLicense.activeFocus
            }
        }
    }

    // Driver selection section.
    Rectangle {
        id: recDriverContent
        objectName: "recDriverContent"
        anchors.fill: parent
        color: g_strTransparentColor
        visible: g_iSectionNumber === 2

        Row {
            id: rowForTiles
            objectName: "rowForTiles"
            anchors.top: parent.top
            width: parent.width
            spacing: 5

            Rectangle {
                id: recKQZRaid
                objectName: "recKQZRaid"
                width: iTileWidth
                height: 50
                color: strTileColor
                border.width: 0
                visible: bShowRaidTile
                activeFocusOnTab: true
                focus: true

                readonly property string strTitle: qsTr("KQZ AHCI Compatible SATA RAID Driver")

                Accessible.role: Accessible.CheckBox
                Accessible.name: strTitle
                Accessible.description: textKQZRaidVersion.text
                Accessible.checkable: true
                Accessible.checked: checkBoxForKQZRaid.bChecked
                Accessible.focusable: true
                // Also reached by a screen reader while the page is disabled during a run, or
                // while another section or the collapsed page hides the tile: no component is
                // toggled unseen.
                Accessible.onPressAction: {
                    if (enabled && visible && tilesTakeKeys())
                        onChecboxForKQZRaidClicked()
                }
                Accessible.onToggleAction: {
                    if (enabled && visible && tilesTakeKeys())
                        onChecboxForKQZRaidClicked()
                }

                onActiveFocusChanged: color = activeFocus ? g_strHoverColor : strTileColor
                Keys.onPressed: {
                    if (ActivationKeys.pressActivates(event, function() {
                        if (tilesTakeKeys())
                            onChecboxForKQZRaidClicked()
                    }))
                        event.accepted = true
                }
                Keys.onReleased: if (ActivationKeys.releaseActivation(event)) event.accepted = true

                // The focus colour goes when the pointer passes over and leaves; the frame
                // keeps showing where the keyboard is.
                FocusFrame {
                    objectName: "recKQZRaidFocusFrame"
                    anchors.fill: parent
                    visible: recKQZRaid.activeFocus
                }

                CustomCheckbox {
                    id: checkBoxForKQZRaid
                    objectName: "checkBoxForKQZRaid"
                    // The tile itself is the check box for screen readers.
                    Accessible.ignored: true
                    x: 7
                    y: 6
                    width: 20
                    height: 20
                    bChecked: true
                }

                Text {
                    id: textKQZRaidTitle
                    objectName: "textKQZRaidTitle"
                    anchors.right: parent.right
                    anchors.rightMargin: 7
                    anchors.top: parent.top
                    anchors.topMargin: 7
                    width: Math.min(implicitWidth, iTitleRoom)
                    horizontalAlignment: implicitWidth > iTitleRoom ? Text.AlignRight : Text.AlignLeft
                    text: recKQZRaid.strTitle
                    font.bold: true
                    font.pixelSize: 11
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 6
                    elide: Text.ElideRight
                    color: g_strTxtColor
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                Text {
                    id: textKQZRaidVersion
                    objectName: "textKQZRaidVersion"
                    anchors.right: parent.right
                    anchors.rightMargin: 7
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 7
                    text: qtInterface.getOSVersion() ? qsTr("Version 8.1.0.26") : qsTr("Version 9.2.0.105")
                    font.bold: true
                    font.pixelSize: 11
                    color: g_strTxtColor
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                PointerArea {
                    id: mouseAreaForKQZRaid
                    objectName: "mouseAreaForKQZRaid"
                    anchors.fill: parent
                    onEntered: {
                        recKQZRaid.color = g_strHoverColor
                        baseToolTip.tooltip = recKQZRaid.strTitle
                        baseToolTip.showtt()
                    }
                    onExited: {
                        recKQZRaid.color = strTileColor
                        baseToolTip.hidett()
                    }
                    onClicked: onChecboxForKQZRaidClicked()
                }
            }

            Rectangle {
                id: recKQZRaidMorvo
                objectName: "recKQZRaidMorvo"
                width: iTileWidth
                height: 50
                color: strTileColor
                border.width: 0
                visible: bShowRaidMorvoTile
                activeFocusOnTab: true
                focus: true

                readonly property string strTitle: qsTr("KQZ RAIDMorvo2 Utility")

                Accessible.role: Accessible.CheckBox
                Accessible.name: strTitle
                Accessible.description: textKQZRaidMorvoVersion.text
                Accessible.checkable: true
                Accessible.checked: checkBoxForKQZRaidMorvo.bChecked
                Accessible.focusable: true
                Accessible.onPressAction: {
                    if (enabled && visible && tilesTakeKeys())
                        onChecboxForKQZRaidMorvoClicked()
                }
                Accessible.onToggleAction: {
                    if (enabled && visible && tilesTakeKeys())
                        onChecboxForKQZRaidMorvoClicked()
                }

                onActiveFocusChanged: color = activeFocus ? g_strHoverColor : strTileColor
                Keys.onPressed: {
                    if (ActivationKeys.pressActivates(event, function() {
                        if (tilesTakeKeys())
                            onChecboxForKQZRaidMorvoClicked()
                    }))
                        event.accepted = true
                }
                Keys.onReleased: if (ActivationKeys.releaseActivation(event)) event.accepted = true

                FocusFrame {
                    objectName: "recKQZRaidMorvoFocusFrame"
                    anchors.fill: parent
                    visible: recKQZRaidMorvo.activeFocus
                }

                CustomCheckbox {
                    id: checkBoxForKQZRaidMorvo
                    objectName: "checkBoxForKQZRaidMorvo"
                    // The tile itself is the check box for screen readers.
                    Accessible.ignored: true
                    x: 7
                    y: 6
                    width: 20
                    height: 20
                    bChecked: true
                }

                Text {
                    id: textKQZRaidMorvoTitle
                    objectName: "textKQZRaidMorvoTitle"
                    anchors.right: parent.right
                    anchors.rightMargin: 7
                    anchors.top: parent.top
                    anchors.topMargin: 7
                    width: Math.min(implicitWidth, iTitleRoom)
                    horizontalAlignment: implicitWidth > iTitleRoom ? Text.AlignRight : Text.AlignLeft
                    text: recKQZRaidMorvo.strTitle
                    font.bold: true
                    font.pixelSize: 11
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 6
                    elide: Text.ElideRight
                    color: g_strTxtColor
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                Text {
                    id: textKQZRaidMorvoVersion
                    objectName: "textKQZRaidMorvoVersion"
                    anchors.right: parent.right
                    anchors.rightMargin: 7
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 7
                    text: qtInterface.getOSVersion() ? qsTr("Version 8.1.0.70") : qsTr("Version 9.2.0.105")
                    font.bold: true
                    font.pixelSize: 11
                    color: g_strTxtColor
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                PointerArea {
                    id: mouseAreaForKQZRaidMorvo
                    objectName: "mouseAreaForKQZRaidMorvo"
                    anchors.fill: parent
                    onEntered: {
                        recKQZRaidMorvo.color = g_strHoverColor
                        baseToolTip.tooltip = recKQZRaidMorvo.strTitle
                        baseToolTip.showtt()
                    }
                    onExited: {
                        recKQZRaidMorvo.color = strTileColor
                        baseToolTip.hidett()
                    }
                    onClicked: onChecboxForKQZRaidMorvoClicked()
                }
            }
        }

        Rectangle {
            id: recWarningForInvalidCommandLine
            objectName: "recWarningForInvalidCommandLine"
            anchors.bottom: parent.bottom
            width: parent.width
            height: g_ititlebar_size
            color: g_strTranslucentColor
            visible: !bShowRaidTile && !bShowRaidMorvoTile

            Text {
                id: textWarningForInvalidCommandLine
                objectName: "textWarningForInvalidCommandLine"
                anchors.centerIn: parent
                text: qtInterface.getCommandLineArguments() && !qtInterface.isDriverInstalled("RAIDMORVO")
                      ? qsTr("No uninstallable drivers found")
                      : qsTr(" Drivers are not compatible")
                font.bold: true
                font.pixelSize: 11
                color: g_strRedColor
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    // System update section.
    Rectangle {
        id: recForSystemUpdate
        objectName: "recForSystemUpdate"
        anchors.fill: parent
        color: g_strTransparentColor
        visible: g_iSectionNumber === 3

        CNText {
            id: textForSystemUpdate
            objectName: "textForSystemUpdate"
            anchors.fill: parent
            strText: qsTr("System configuration is not compatible for RAID drivers or applications installation.")
            iTextSize: 12
            bBoldText: true
            strTextColor: g_strTxtColor
            // In a window fitted to a small screen the sentence would run off both its edges.
            bFitsWidth: true
        }
    }
}
