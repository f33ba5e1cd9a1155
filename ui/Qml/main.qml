import QtQuick 2.7
import QtQuick.Window 2.2
import QtQuick.Layouts 1.0
import QtQuick.Controls 2.0

// The program's only window and the home of the interface's shared state: every document
// reads these properties by their bare names, so the documents work only inside this window.
// Backend answers are read once, when the window is created: the backend announces no changes.
ApplicationWindow {
    id: registerWindow
    objectName: "registerWindow"

    title: qsTr("RAID INSTALLER")
    flags: Qt.Window | Qt.FramelessWindowHint
    visible: true
    width: appWidth
    height: appHeight
    color: g_strTransparentColor

    // Only quitting ends the program; a close from the window system is decided by the title bar.
    onClosing: {
        close.accepted = false
        recHeader.onWindowCloseRequested()
    }

    property int screenWidth: qtInterface.getScreenWidth()
    property int screenHeight: qtInterface.getScreenHeight()
    // 800 for a screen 800 wide, which it fills; 650, not 800, for every other width up to 1400:
    // from 801 on, and below 800 too (a small screen at a high scale), where 800 would put the
    // close and the licence's scroll bar beyond the screen's edge. A screen smaller still than
    // 650 x 393 gets a window of its own size: the title bar and the footer stay on it.
    property int appWidth: screenWidth > 1400 ? 950
                                              : (screenWidth === 800 ? 800 : fitted(650, screenWidth))
    property int appHeight: screenHeight > 1000 ? 540 : fitted(393, screenHeight)

    function fitted(iSize, iAvailable) {
        return iAvailable > 0 ? Math.min(iSize, iAvailable) : iSize
    }
    property int g_ititlebar_size: Math.floor(appHeight * 0.1 - 2)
    property real tempDPICalc: screenWidth / 1000
    property real mainWindowDPI: tempDPICalc > 2 ? tempDPICalc / 2 : 1

    property bool g_bEnableInstallButton: qtInterface.toDisplaySupportedDrivers(1, "/SETKQZ_RAID")
                                          || qtInterface.toDisplaySupportedDrivers(2, "/SETRAIDMORVO")
    property bool g_bDriversAreCompatible: !qtInterface.getCommandLineArguments()
                                           && g_bEnableInstallButton
    property int g_iSectionNumber: qtInterface.getCommandLineArguments()
                                   ? 2 : (g_bEnableInstallButton ? 1 : 3)
    property bool g_bMainPageHeight: true
    property bool g_binstallBtnIndicator: false
    property bool g_bInstallVariable: true
    property bool g_bindicatorToInstall: false
    property bool g_bindicatorForProgressRec: true
    property bool g_bBusyindicator: false
    property bool g_bUninstallBusyIndicator: false
    property bool g_bExtractNow: true
    property bool g_bViewLogFile: false
    property bool g_bStatusOfRaidChckbox: true
    property bool g_bStatusOfRaidMorvoChckbox: true
    property bool g_bEnableUninstallButton: true

    property string g_strBlackColor: "#000000"
    property string g_strTxtColor: "#ffffff"
    property string g_strLightColor: "#f8ffffff"
    property string g_strTransparentColor: "transparent"
    property string g_strTranslucentColor: "#BB0A0A0A"
    property string g_strGreenColor: "#228B22"
    property string g_strRedColor: "#cc0000"
    property string g_strHoverColor: "#696969"

    header: Rectangle {
        id: recMainHeader
        objectName: "recMainHeader"
        height: g_ititlebar_size
        color: g_strBlackColor

        // Beneath the title bar's contents: presses on its buttons go to the buttons, presses
        // anywhere else on the strip move the window.
        MouseArea {
            id: mouseAreaForDragWindow
            objectName: "mouseAreaForDragWindow"
            anchors.fill: parent

            property int lastMouseX: 0
            property int lastMouseY: 0
            // Set by the press handler itself: the area reports the press point's coordinates
            // before it reports the press, and those must not move the window.
            property bool bDragging: false

            onPressed: {
                lastMouseX = mouse.x
                lastMouseY = mouse.y
                bDragging = true
            }
            onReleased: bDragging = false
            onCanceled: bDragging = false
            onMouseXChanged: {
                if (bDragging)
                    registerWindow.x += mouseX - lastMouseX
            }
            onMouseYChanged: {
                if (!bDragging)
                    return
                var iDelta = mouseY - lastMouseY
                var iCandidate = registerWindow.y + iDelta
                if (iCandidate >= screenHeight * 0.9)
                    return
                if (iCandidate <= 0)
                    registerWindow.y = 0
                else if (registerWindow.y <= screenHeight * 0.9)
                    registerWindow.y += iDelta
            }
        }

        Header {
            id: recHeader
            anchors.fill: parent
            color: g_strTransparentColor
        }
    }

    Install {
        id: recInstall
        objectName: "recInstall"
        anchors.fill: parent
        color: g_strTranslucentColor
    }

    Tooltip {
        id: baseToolTip
        objectName: "baseToolTip"
        tooltip: ""
        windowDPI: mainWindowDPI

        // Shown only once the pointer has rested on one control for the delay.
        function showtt() {
            bttTimer.restart()
        }
        function hidett() {
            bttTimer.stop()
            baseToolTip.visible = false
        }
        // Against the pointer, turned back at the desktop's right and bottom edges.
        function placeNearPointer() {
            var iX = qtInterface.getMouseX() + 8
            var iY = qtInterface.getMouseY() + 24
            baseToolTip.x = iX + baseToolTip.width > Screen.desktopAvailableWidth
                    ? iX - baseToolTip.width - 10 : iX
            baseToolTip.y = iY + baseToolTip.height > Screen.desktopAvailableHeight
                    ? Screen.desktopAvailableHeight - baseToolTip.height - 5 : iY
        }

        onVisibleChanged: placeNearPointer()

        Timer {
            id: bttTimer
            objectName: "bttTimer"
            interval: 800
            repeat: false
            onTriggered: {
                // Placed before it appears, so it never flashes at its old place.
                baseToolTip.placeNearPointer()
                baseToolTip.visible = true
            }
        }
    }
}
