import QtQuick 2.7

// Stands in for the application window in interface tests: documents read these properties
// and ids by bare name, exactly as they do inside main.qml. Make it the root object of a test
// file and put the documents under test and the TestCase inside it; set any property from the
// test (appWidth, g_iSectionNumber, ...) as the real handlers would.
//
// Pointer habits that keep hover state honest in Qt Quick Test 5.15: move onto an item at a
// point other than the one you then click (mouseMove(item, 1, 1); mouseClick(item)): a click
// on the very point of the last move leaves the item hovered for good. And the toolkit drops
// a move to where the pointer already is, so park the pointer on a fresh point each time
// (DocumentTestCase's parkPointer()).
Item {
    id: testWindow
    width: appWidth
    height: appHeight

    // Sizes (main.qml's values on a 1920 x 1040 available area).
    property int screenWidth: 1920
    property int screenHeight: 1040
    property int appWidth: 950
    property int appHeight: 540
    property int g_ititlebar_size: Math.floor(appHeight * 0.1 - 2)
    property real mainWindowDPI: 1

    // Palette.
    property string g_strBlackColor: "#000000"
    property string g_strTxtColor: "#ffffff"
    property string g_strLightColor: "#f8ffffff"
    property string g_strTransparentColor: "transparent"
    property string g_strTranslucentColor: "#BB0A0A0A"
    property string g_strGreenColor: "#228B22"
    property string g_strRedColor: "#cc0000"
    property string g_strHoverColor: "#696969"

    // Flow flags, at main.qml's start values for install mode with a component offered.
    property bool g_bEnableInstallButton: true
    property bool g_bDriversAreCompatible: true
    property int g_iSectionNumber: 1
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

    // The shared tooltip, recording instead of showing. shownTexts holds the text of every
    // showtt() call; pending is true from showtt() until hidett().
    property alias baseToolTip: recordingToolTip
    // The window, for the documents that minimise it or read its visibility.
    property alias registerWindow: windowStandIn
    // The installer screen's polling timers, as Header reads them; a test that instantiates the
    // real Install with id recInstall shadows this one.
    property alias recInstall: installStandIn

    // Forgets what the stand-ins recorded (the properties above keep their values).
    function resetRecords() {
        recordingToolTip.tooltip = ""
        recordingToolTip.windowDPI = 1
        recordingToolTip.showCount = 0
        recordingToolTip.hideCount = 0
        recordingToolTip.shownTexts = []
        recordingToolTip.pending = false
        windowStandIn.minimizeCount = 0
        windowStandIn.visible = true
        windowStandIn.visibility = 2 // Window.Windowed
        installStandIn.timerBusy.stop()
        installStandIn.timerUninstallBusy.stop()
    }

    QtObject {
        id: recordingToolTip
        objectName: "baseToolTip"
        property string tooltip: ""
        property real windowDPI: 1
        property int showCount: 0
        property int hideCount: 0
        property var shownTexts: []
        property bool pending: false
        function showtt() {
            showCount += 1
            shownTexts = shownTexts.concat([tooltip])
            pending = true
        }
        function hidett() {
            hideCount += 1
            pending = false
        }
    }

    QtObject {
        id: windowStandIn
        objectName: "registerWindow"
        property bool visible: true
        property int visibility: 2 // Window.Windowed
        property int minimizeCount: 0
        property int x: 0
        property int y: 0
        property int width: testWindow.width
        property int height: testWindow.height
        function showMinimized() {
            minimizeCount += 1
            visibility = 3 // Window.Minimized
        }
    }

    Item {
        id: installStandIn
        objectName: "recInstall"
        property alias timerBusy: timerBusyStandIn
        property alias timerUninstallBusy: timerUninstallBusyStandIn
        Timer { id: timerBusyStandIn; interval: 3600000 }
        Timer { id: timerUninstallBusyStandIn; interval: 3600000 }
    }
}
