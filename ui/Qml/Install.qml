import QtQuick 2.7
import QtQuick.Layouts 1.0
import QtQuick.Window 2.2
import "ActivationKeys.js" as ActivationKeys

// The one screen below the title bar: tab row over the component page and the pictures, the
// progress strip, and the footer that runs the install or the uninstall flow.
Rectangle {
    id: recMainInstall
    objectName: "recMainInstall"
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    // The title bar's close button is enabled only while neither of these runs.
    property alias timerBusy: time
    property alias timerUninstallBusy: timer

    // Read once: the command line does not change during a run.
    readonly property bool bUninstallMode: qtInterface.getCommandLineArguments()

    property bool bHomeTabShown: true
    // Set once a child has really started; the control stays disabled from then on.
    property bool bInstallStarted: false
    property bool bUninstallStarted: false
    property bool bUninstallEnded: false
    property string strProgressText: bUninstallMode ? qsTr("Uninstalling..") : qsTr("Installing..")

    // A footer control: black bar with a centred caption, green while it has the keyboard
    // focus or the pointer (the later event decides), acting on a click and on its keys.
    component FooterControl: Rectangle {
        id: footerControl
        property string strCaption: ""
        property string strToolTip: ""
        property bool bFocusOnClick: false
        property bool bCaptionShown: true
        // Whether the second click of a double click acts as a click of its own.
        property bool bSecondClickActs: true
        // A control that comes under the pointer by itself takes no click that began before it
        // settled there: the click was aimed at what was there before. A click meant for Install
        // must not land on Restart Now when a quick child ends at the first tick, nor the third
        // click of a triple click on the accept bar start the run. Settling: iPointerSettleMs
        // from when it appears (or settlePointer() is called), and whatever else the control
        // says (bPointerSettled).
        property int iPointerSettleMs: 0
        property bool bPointerSettled: true
        readonly property bool bTakesPointerClicks: bPointerSettled && !pointerSettle.running
        // Whether its activation keys and a screen reader's press act: a control that takes the
        // focus by itself as it comes can say that a press in its coming was meant for what had
        // the focus before.
        property bool bTakesKeys: true
        signal activated()

        function settlePointer() {
            if (iPointerSettleMs > 0)
                pointerSettle.restart()
        }
        onVisibleChanged: if (visible) settlePointer()
        Timer {
            id: pointerSettle
            interval: footerControl.iPointerSettleMs
        }

        color: g_strBlackColor
        border.width: 2
        border.color: g_strBlackColor
        activeFocusOnTab: true

        Accessible.role: Accessible.Button
        Accessible.name: strCaption
        Accessible.description: strToolTip
        Accessible.focusable: true
        // Hidden controls stay in the accessibility tree: the end row's Restart Now must not
        // restart the machine in the middle of a run (View Summary answers only its keys).
        Accessible.onPressAction: if (enabled && visible && bTakesKeys) footerControl.activated()

        onActiveFocusChanged: color = activeFocus ? g_strGreenColor : g_strBlackColor
        Keys.onPressed: {
            if (recMainInstall.pressActivates(event, function() {
                if (footerControl.bTakesKeys)
                    footerControl.activated()
            }))
                event.accepted = true
        }
        Keys.onReleased: {
            if (recMainInstall.releaseActivation(event))
                event.accepted = true
        }

        Text {
            anchors.centerIn: parent
            z: 1
            visible: footerControl.bCaptionShown
            text: footerControl.strCaption
            font.bold: true
            font.pixelSize: 12
            color: g_strTxtColor
        }

        PointerArea {
            id: footerPointer
            // Whether the press of the click under way came once the control had settled.
            property bool bPressTaken: false
            anchors.fill: parent
            onEntered: {
                footerControl.color = g_strGreenColor
                baseToolTip.tooltip = footerControl.strToolTip
                baseToolTip.showtt()
            }
            onExited: {
                footerControl.color = g_strBlackColor
                baseToolTip.hidett()
            }
            onPressed: bPressTaken = footerControl.bTakesPointerClicks
            onClicked: {
                if (!bPressTaken)
                    return
                if (footerControl.bFocusOnClick)
                    footerControl.forceActiveFocus()
                footerControl.activated()
            }
        }

        // Where the second click of a double click must not act: with a handler for the double
        // click, the pointer area emits no click for it. The window system tells a double click
        // from a fresh one by the events' own times, whatever the load. Elsewhere nothing is
        // connected, and the second click is a click like any other.
        Connections {
            target: footerControl.bSecondClickActs ? null : footerPointer
            function onDoubleClicked(mouse) {}
        }
    }

    // A window brought back from the taskbar shows what came while it was away under a pointer
    // that may click where it left Install or Uninstall: the controls that came settle again.
    property bool bWindowWasMinimized: false
    Connections {
        target: registerWindow
        function onVisibilityChanged() {
            if (registerWindow.visibility === Window.Minimized) {
                recMainInstall.bWindowWasMinimized = true
            } else if (recMainInstall.bWindowWasMinimized) {
                recMainInstall.bWindowWasMinimized = false
                recExitAndRestart.settlePointer()
                recExitWithoutRestart.settlePointer()
                recFinishButton.settlePointer()
            }
        }
    }

    // The footer controls' keys. An inline component does not see the document's script
    // imports in this toolkit version, so it reaches them through the screen.
    function pressActivates(event, activate) { return ActivationKeys.pressActivates(event, activate) }
    function releaseActivation(event) { return ActivationKeys.releaseActivation(event) }

    function onHomeTabClicked() {
        recHomeButton.forceActiveFocus()
        g_iSectionNumber = 0
        bHomeTabShown = false
        g_bMainPageHeight = false
    }

    function onSectionTabClicked(tab, section) {
        tab.forceActiveFocus()
        g_iSectionNumber = section
        bHomeTabShown = true
        g_bMainPageHeight = true
    }

    function onAcceptButtonClicked() {
        checkBoxForAccept.bChecked = !checkBoxForAccept.bChecked
        g_binstallBtnIndicator = true
        if (recInstallButton.enabled)
            recInstallButton.forceActiveFocus()
        recAcceptButton.enabled = false
        recAcceptButton.opacity = 0
        g_iSectionNumber = 2
        // With both tiles unticked Install is still disabled, and a disabled item cannot hold
        // the focus: leave it on the first tile, where the user can tick one again, or, while
        // the page is collapsed and shows no tile, on the tab that brings the tiles back.
        if (!recInstallButton.enabled) {
            var tile = g_bMainPageHeight ? recMainPage.firstShownTile() : null
            if (tile)
                recMainPage.giveTileTheFocusFromAcceptBar(tile)
            else if (!g_bMainPageHeight && recDriverstab.visible)
                recDriverstab.forceActiveFocus()
            else if (recCloseButton.visible)
                recCloseButton.forceActiveFocus()
        }
    }

    function onInstallButtonClicked() {
        if (!recInstallButton.enabled)
            return
        g_bindicatorToInstall = true
        g_bindicatorForProgressRec = false
        strProgressText = qsTr("Installing..")
        recIndicator.visible = true
        g_bBusyindicator = true
        time.start()
        if (qtInterface.toInvokeExeForInstall()) {
            bInstallStarted = true
            g_bExtractNow = false
            recViewSummary.forceActiveFocus()
        } else {
            // Nothing runs, so there is nothing to watch: back to the choice, and say why.
            time.stop()
            g_bBusyindicator = false
            recIndicator.visible = false
            g_bindicatorToInstall = false
            g_bInstallVariable = true
            strProgressText = qsTr("Installation could not be started")
            recInstallButton.forceActiveFocus()
        }
    }

    // Worked when the child ended well and the registry holds what was asked for: a failed
    // repair or update of an installed package ends badly with its features still registered,
    // and a child may end well without registering them. A component without a tile keeps its
    // flag and was asked for all the same.
    function installSucceeded() {
        if (qtInterface.childEndedInFailure())
            return false
        if (g_bStatusOfRaidChckbox && !qtInterface.isDriverInstalled("KQZ_RAID"))
            return false
        if (g_bStatusOfRaidMorvoChckbox && !qtInterface.isDriverInstalled("RAIDMORVO"))
            return false
        return true
    }

    function onInstallTimerTriggered() {
        if (qtInterface.isRunning())
            return
        g_bBusyindicator = false
        g_bInstallVariable = false
        recIndicator.visible = false
        strProgressText = installSucceeded() ? qsTr("Successfully Installed") : qsTr("Installation failed")
        rowLaunchAndClose.visible = true
        time.stop()
    }

    function onViewSummaryActivated() {
        g_bViewLogFile = true
        g_bindicatorForProgressRec = true
    }

    function onRestartNowClicked() {
        Qt.quit()
        qtInterface.restartSystem()
    }

    function onUninstallButtonClicked() {
        if (!recUninstallButton.enabled)
            return
        recFinishButton.forceActiveFocus()
        g_bindicatorForProgressRec = false
        strProgressText = qsTr("Uninstalling..")
        g_bindicatorToInstall = true
        g_bUninstallBusyIndicator = true
        recIndicatorForUninstall.visible = true
        timer.start()
        if (qtInterface.toInvokeExeForUninstall()) {
            bUninstallStarted = true
        } else {
            // The hidden Finish must not keep the focus: its keys would quit.
            timer.stop()
            g_bUninstallBusyIndicator = false
            recIndicatorForUninstall.visible = false
            g_bindicatorToInstall = false
            strProgressText = qsTr("Uninstallation could not be started")
            recUninstallButton.forceActiveFocus()
        }
    }

    function onUninstallTimerTriggered() {
        if (qtInterface.isRunning())
            return
        g_bUninstallBusyIndicator = false
        bUninstallEnded = true
        recIndicatorForUninstall.visible = false
        strProgressText = qtInterface.childEndedInFailure()
                || qtInterface.isDriverInstalled("RAIDMORVO")
                ? qsTr("Uninstallation failed") : qsTr("Successfully Uninstalled")
        recFinishButton.visible = true
        timer.stop()
    }

    function onIncompatibleCloseClicked() {
        qtInterface.toExtractFiles()
        Qt.quit()
    }

    Timer {
        id: time
        objectName: "time"
        interval: 1000
        repeat: true
        running: g_bBusyindicator
        onTriggered: onInstallTimerTriggered()
    }

    Timer {
        id: timer
        objectName: "timer"
        interval: 1000
        repeat: true
        running: g_bUninstallBusyIndicator
        onTriggered: onUninstallTimerTriggered()
    }

    Rectangle {
        id: recContent
        objectName: "recContent"
        y: 4
        width: parent.width
        height: (recMainInstall.height - mainFooter.height) * 0.97 + 2
        color: g_strTransparentColor

        BackgroundImages {
            id: recBckImage
            objectName: "recBckImage"
            anchors.fill: parent
            color: g_strTransparentColor
        }

        SummaryPage {
            id: summaryPage
            objectName: "summaryPage"
            anchors.fill: parent
            color: g_strTranslucentColor
        }

        MainPage {
            id: recMainPage
            objectName: "recMainPage"
            width: parent.width
            anchors.bottom: parent.bottom
            // Back at the choice after a start that failed, the strip below goes on saying so:
            // the page and the tab row then sit above it, so that it covers neither the tabs
            // nor the licence's last lines. During a run they stay where they are and fade.
            anchors.bottomMargin: g_bindicatorToInstall ? 0 : recProgressBar.height
            // How far the page is open, animated apart from the room it has, so that the room
            // can follow the strip as it grows without the page's top moving.
            property real fOpen: g_bMainPageHeight ? 1 : 0
            Behavior on fOpen { NumberAnimation { duration: 1000; easing.type: Easing.OutQuart } }
            height: fOpen * (recContent.height - recButtonTab.height - anchors.bottomMargin)
            // Collapsed, the page shows nothing: its tiles would otherwise still be drawn
            // beneath its zero-height edge, take clicks there and stay in the Tab chain, so a
            // component could be unticked unseen. Faded out for a run, it is hidden as well: a
            // screen reader would otherwise go on finding its tiles on the screen, and the
            // renderer would still walk them in every frame of the busy wheel.
            visible: height > 0 && opacity > 0
            color: g_strTranslucentColor
            enabled: !g_bindicatorToInstall
            opacity: enabled ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 600; easing.type: Easing.Linear } }
        }

        Rectangle {
            id: recButtonTab
            objectName: "recButtonTab"
            width: parent.width
            height: g_ititlebar_size
            anchors.bottom: recMainPage.top
            color: g_strTransparentColor
            enabled: !g_bindicatorToInstall
            opacity: enabled ? 1 : 0
            // Hidden once faded out, as the page is.
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 800; easing.type: Easing.Linear } }

            RowLayout {
                id: rowForTabs
                objectName: "rowForTabs"
                anchors.fill: parent
                spacing: 0

                CNButton {
                    id: recHomeButton
                    objectName: "recHomeButton"
                    visible: bHomeTabShown
                    Layout.fillHeight: true
                    Layout.fillWidth: false
                    Layout.preferredWidth: rowForTabs.width / 8
                    strText: qsTr("Home")
                    strTextColor: g_strTxtColor
                    iTextSize: 12
                    KeyNavigation.right: recLicenseTab
                    onButtonClicked: onHomeTabClicked()
                }

                CNButton {
                    id: recLicenseTab
                    objectName: "recLicenseTab"
                    visible: g_bDriversAreCompatible
                    Layout.fillHeight: true
                    Layout.fillWidth: true
                    Layout.preferredWidth: rowForTabs.width / 2
                    strText: qsTr("License Agreement")
                    strTextColor: g_strTxtColor
                    iTextSize: 12
                    KeyNavigation.left: recHomeButton
                    KeyNavigation.right: recDriverstab
                    onButtonClicked: onSectionTabClicked(recLicenseTab, 1)

                    Rectangle {
                        id: recLicenseTabMarker
                        objectName: "recLicenseTabMarker"
                        anchors.fill: parent
                        color: g_strRedColor
                        border.width: 2
                        border.color: g_strBlackColor
                        visible: g_bMainPageHeight && g_iSectionNumber === 1
                    }
                }

                CNButton {
                    id: recDriverstab
                    objectName: "recDriverstab"
                    visible: g_bDriversAreCompatible || bUninstallMode
                    Layout.fillHeight: true
                    Layout.fillWidth: true
                    Layout.preferredWidth: rowForTabs.width / 2
                    strText: qsTr("RAID Drivers")
                    strTextColor: g_strTxtColor
                    iTextSize: 12
                    KeyNavigation.left: recLicenseTab
                    onButtonClicked: onSectionTabClicked(recDriverstab, 2)

                    Rectangle {
                        id: recDriverstabMarker
                        objectName: "recDriverstabMarker"
                        anchors.fill: parent
                        color: g_strRedColor
                        border.width: 2
                        border.color: g_strBlackColor
                        visible: g_bMainPageHeight && g_iSectionNumber === 2
                    }
                }

                CNButton {
                    id: recSystemUpdate
                    objectName: "recSystemUpdate"
                    visible: !bUninstallMode && !g_bDriversAreCompatible
                    Layout.fillHeight: true
                    Layout.fillWidth: true
                    Layout.preferredWidth: rowForTabs.width / 2
                    strText: qsTr("System Update")
                    strTextColor: g_strTxtColor
                    iTextSize: 12
                    onButtonClicked: onSectionTabClicked(recSystemUpdate, 3)

                    Rectangle {
                        id: recSystemUpdateMarker
                        objectName: "recSystemUpdateMarker"
                        anchors.fill: parent
                        color: g_strRedColor
                        border.width: 2
                        border.color: g_strBlackColor
                        visible: g_bMainPageHeight && g_iSectionNumber === 3
                    }
                }
            }
        }

        Rectangle {
            id: recIndicator
            objectName: "recIndicator"
            anchors.top: parent.top
            width: parent.width
            height: recContent.height - recProgressBar.height
            color: g_strTranslucentColor
            visible: false

            // Made when the veil shows, not on the way to the first frame: the wheel is a control
            // of the toolkit's kit whose document a first start compiles.
            Loader {
                anchors.fill: parent
                active: recIndicator.visible
                source: "CustomBusyindicator.qml"
            }
        }

        Rectangle {
            id: recIndicatorForUninstall
            objectName: "recIndicatorForUninstall"
            anchors.top: parent.top
            width: parent.width
            height: recContent.height - recProgressBar.height
            color: g_strTranslucentColor
            visible: false

            Loader {
                anchors.fill: parent
                active: recIndicatorForUninstall.visible
                source: "CustomUninstallBusyIndicator.qml"
            }
        }

        // What a screen reader reads as the state of the run.
        Rectangle {
            id: recProgressBar
            objectName: "recProgressBar"
            width: parent.width
            anchors.bottom: parent.bottom
            height: g_bindicatorForProgressRec ? 0 : g_ititlebar_size
            visible: height !== 0
            color: g_strBlackColor
            clip: true
            Behavior on height { NumberAnimation { duration: 800; easing.type: Easing.Linear } }

            Accessible.role: Accessible.StatusBar
            Accessible.name: textProgressBar.text

            Text {
                id: textProgressBar
                objectName: "textProgressBar"
                anchors.centerIn: parent
                text: strProgressText
                font.bold: true
                font.pixelSize: 12
                color: g_strTxtColor
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            PointerArea {
                anchors.fill: parent
                onEntered: {
                    baseToolTip.tooltip = qsTr("Status of Installation")
                    baseToolTip.showtt()
                }
                onExited: baseToolTip.hidett()
            }
        }
    }

    Rectangle {
        id: mainFooter
        objectName: "mainFooter"
        anchors.bottom: parent.bottom
        width: parent.width
        height: g_ititlebar_size
        color: g_strBlackColor
        visible: !bUninstallMode

        FooterControl {
            id: recAcceptButton
            objectName: "recAcceptButton"
            anchors.fill: parent
            // Hidden once accepted (it turns transparent, under Install): its caption would
            // otherwise still be read there as on the screen.
            visible: g_bInstallVariable && opacity > 0
            strCaption: qsTr("I agree to the terms and conditions")
            strToolTip: qsTr("Terms and Conditions")
            bCaptionShown: false
            Accessible.role: Accessible.CheckBox
            Accessible.checkable: true
            Accessible.checked: checkBoxForAccept.bChecked
            // Once accepted it is hidden: nothing left to read there. In uninstall mode its
            // footer is hidden, yet a reader could still toggle it, and accepting would take the
            // focus away from Uninstall to the utility's tile, where the next Return unticks it.
            Accessible.ignored: !visible
            Accessible.onToggleAction: if (enabled && visible) onAcceptButtonClicked()
            onActivated: onAcceptButtonClicked()

            Row {
                anchors.fill: parent
                z: 2

                Item {
                    width: recAcceptButton.width / 10
                    height: parent.height

                    CustomCheckbox {
                        id: checkBoxForAccept
                        objectName: "checkBoxForAccept"
                        // The bar itself is the check box for screen readers.
                        Accessible.ignored: true
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        bChecked: false
                    }
                }

                Item {
                    width: textForAccept.width
                    height: parent.height

                    Text {
                        id: textForAccept
                        objectName: "textForAccept"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: recAcceptButton.strCaption
                        font.bold: true
                        font.pixelSize: 11
                        color: g_strTxtColor
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }
        }

        FooterControl {
            id: recInstallButton
            objectName: "recInstallButton"
            x: g_binstallBtnIndicator ? 0 : appWidth
            width: parent.width
            height: parent.height
            visible: g_bInstallVariable
            enabled: !bInstallStarted && g_binstallBtnIndicator && g_bEnableInstallButton
                     && (g_bStatusOfRaidChckbox || g_bStatusOfRaidMorvoChckbox)
            opacity: enabled ? 1 : 0.5
            activeFocusOnTab: g_binstallBtnIndicator
            strCaption: qsTr("Install")
            strToolTip: qsTr("Installs the Application")
            // It slides in under the pointer that has just accepted the terms: a double or
            // triple click on the accept bar must not start a run that nobody asked for. It
            // takes clicks once it has come to rest and a double click's time has passed since:
            // the later clicks of a slow multiple click come after the slide.
            bSecondClickActs: false
            bPointerSettled: x === 0
            // It takes the focus from the accept bar as it starts to slide in: a second tap of
            // Space or Return, or a screen reader's second press, meant for the check box, must
            // not start the run either.
            bTakesKeys: x === 0
            iPointerSettleMs: Qt.styleHints.mouseDoubleClickInterval
            onXChanged: if (x === 0) settlePointer()
            onActivated: onInstallButtonClicked()
            Behavior on x { NumberAnimation { duration: 1000; easing.type: Easing.Linear } }
        }

        Row {
            id: rowLaunchAndClose
            objectName: "rowLaunchAndClose"
            anchors.fill: parent
            visible: false

            // Never shown and deaf to the pointer: it holds the focus from Install on, and its
            // keys open the result table.
            FooterControl {
                id: recViewSummary
                objectName: "recViewSummary"
                visible: false
                width: mainFooter.width / 2
                height: mainFooter.height
                strCaption: qsTr("View Summary")
                KeyNavigation.right: recExitAndRestart
                onActivated: onViewSummaryActivated()
                // While its row is hidden (the run), the toolkit's Tab chain cannot walk on from
                // it: it stops at the footer, which nobody can see or use. Walk on from there.
                Keys.onTabPressed: walkOnFromFooter(event, true)
                Keys.onBacktabPressed: walkOnFromFooter(event, false)

                function walkOnFromFooter(event, bForward) {
                    var next = rowLaunchAndClose.visible ? null
                                                         : mainFooter.nextItemInFocusChain(bForward)
                    if (next && next !== mainFooter)
                        next.forceActiveFocus(bForward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                    else
                        event.accepted = false
                }
            }

            FooterControl {
                id: recExitAndRestart
                objectName: "recExitAndRestart"
                width: mainFooter.width / 2
                height: mainFooter.height
                strCaption: qsTr("Restart Now")
                strToolTip: qsTr("Exits installer and Restarts the system")
                bFocusOnClick: true
                // The end row appears where Install was, under a pointer that may still be
                // clicking it.
                iPointerSettleMs: 1000
                // The link to View Summary by hand: a link to a hidden item leads nowhere in
                // the toolkit, and the result table would be out of reach once the focus left
                // View Summary.
                Keys.onLeftPressed: recViewSummary.forceActiveFocus()
                KeyNavigation.right: recExitWithoutRestart
                onActivated: onRestartNowClicked()
            }

            FooterControl {
                id: recExitWithoutRestart
                objectName: "recExitWithoutRestart"
                width: mainFooter.width / 2
                height: mainFooter.height
                strCaption: qsTr("Close")
                strToolTip: qsTr("Exits Installer")
                bFocusOnClick: true
                iPointerSettleMs: 1000
                KeyNavigation.left: recExitAndRestart
                onActivated: Qt.quit()
            }
        }
    }

    Rectangle {
        id: recUninstallFooter
        objectName: "recUninstallFooter"
        anchors.bottom: parent.bottom
        width: parent.width
        height: g_ititlebar_size
        color: g_strBlackColor
        visible: bUninstallMode

        FooterControl {
            id: recUninstallButton
            objectName: "recUninstallButton"
            anchors.fill: parent
            visible: !bUninstallEnded
            // The registry is asked again whenever the tile changes while the utility is there.
            enabled: !bUninstallStarted && qtInterface.isDriverInstalled("RAIDMORVO")
                     && g_bEnableUninstallButton
            opacity: enabled ? 1 : (bUninstallStarted ? 0.5 : 0.7)
            strCaption: qsTr("Uninstall")
            strToolTip: qsTr("Uninstalls the Application")
            onActivated: onUninstallButtonClicked()
        }

        // Holds the focus, hidden, from Uninstall on: its keys quit at any moment after that.
        FooterControl {
            id: recFinishButton
            objectName: "recFinishButton"
            anchors.fill: parent
            visible: false
            strCaption: qsTr("Finish")
            strToolTip: qsTr("Exits Installer")
            bFocusOnClick: true
            // Appears where Uninstall was.
            iPointerSettleMs: 1000
            onActivated: {
                recFinishButton.forceActiveFocus()
                Qt.quit()
            }
        }
    }

    FooterControl {
        id: recCloseButton
        objectName: "recCloseButton"
        anchors.bottom: parent.bottom
        width: parent.width
        height: g_ititlebar_size
        z: 1
        visible: !bUninstallMode && !g_bDriversAreCompatible
        strCaption: qsTr("Close")
        strToolTip: qsTr("Exits Installer")
        onActivated: onIncompatibleCloseClicked()
    }

    // Several controls may ask for the first focus; settle it on the one a keyboard user
    // needs first in each mode.
    Component.onCompleted: {
        if (bUninstallMode) {
            // A disabled item cannot hold the focus; with nothing to remove, the tab row is
            // where the keyboard can go on from.
            if (recUninstallButton.enabled)
                recUninstallButton.forceActiveFocus()
            else if (recMainPage.firstShownTile())
                recMainPage.firstShownTile().forceActiveFocus()
            else
                recDriverstab.forceActiveFocus()
        } else if (!g_bDriversAreCompatible) {
            recCloseButton.forceActiveFocus()
        } else {
            recAcceptButton.forceActiveFocus()
        }
    }
}
