import QtQuick 2.7
import QtQuick.Window 2.2
import QtTest 1.2

// The real main.qml, created per test with the fake backend's answers set beforehand (the
// window reads the backend only when it is created).
Item {
    id: root
    width: 10
    height: 10

    DocumentTestCase {
        id: testCase
        name: "MainWindow"
        when: windowShown

        property var window: null
        // From above the window's content item, so that what lies outside it is found too.
        itemRoot: window ? window.contentItem.parent : null

        function createWindow() {
            var component = Qt.createComponent("qrc:/Qml/main.qml")
            compare(component.status, Component.Ready, component.errorString())
            window = component.createObject(null)
            verify(window, "main.qml did not create its window")
            tryVerify(function() { return window.visible && window.active !== undefined })
            return window
        }

        function init() {
            qtInterface.reset()
        }

        function cleanup() {
            if (window) {
                window.destroy()
                window = null
            }
        }

        function test_sizeTable_data() {
            return [
                { tag: "width 1400 gives 650", w: 1400, h: 1040, appWidth: 650, appHeight: 540, bar: 52 },
                { tag: "width 1401 gives 950", w: 1401, h: 1040, appWidth: 950, appHeight: 540, bar: 52 },
                { tag: "width 800 gives 800", w: 800, h: 1040, appWidth: 800, appHeight: 540, bar: 52 },
                { tag: "width 801 gives 650", w: 801, h: 1040, appWidth: 650, appHeight: 540, bar: 52 },
                // Narrower than 800 (1366 at 175 %, 1024 at 150 %), and smaller than the smallest
                // window (1366 x 768 and 1280 x 720 at 200 %, 800 x 600 at 125 %): the window fits.
                { tag: "width 799 gives 650", w: 799, h: 1040, appWidth: 650, appHeight: 540, bar: 52 },
                { tag: "683 x 384 gives 650 x 384", w: 683, h: 384, appWidth: 650, appHeight: 384, bar: 36 },
                { tag: "640 x 360 gives 640 x 360", w: 640, h: 360, appWidth: 640, appHeight: 360, bar: 34 },
                { tag: "640 x 480 gives 640 x 393", w: 640, h: 480, appWidth: 640, appHeight: 393, bar: 37 },
                { tag: "no screen size gives 650 x 393", w: 0, h: 0, appWidth: 650, appHeight: 393, bar: 37 },
                { tag: "height 1000 gives 393", w: 1920, h: 1000, appWidth: 950, appHeight: 393, bar: 37 },
                { tag: "height 1001 gives 540", w: 1920, h: 1001, appWidth: 950, appHeight: 540, bar: 52 },
                { tag: "1366 x 728 laptop", w: 1366, h: 728, appWidth: 650, appHeight: 393, bar: 37 },
            ]
        }

        function test_sizeTable(data) {
            qtInterface.setAnswer("getScreenWidth", data.w)
            qtInterface.setAnswer("getScreenHeight", data.h)
            createWindow()
            compare(window.screenWidth, data.w)
            compare(window.screenHeight, data.h)
            compare(window.appWidth, data.appWidth)
            compare(window.appHeight, data.appHeight)
            compare(window.width, data.appWidth)
            compare(window.height, data.appHeight)
            compare(window.g_ititlebar_size, data.bar)
            compare(item("recMainHeader").height, data.bar)
            compare(item("recMainHeader").width, data.appWidth)
        }

        function test_tooltipScale_data() {
            return [
                { tag: "2000 wide gives 1", w: 2000, dpi: 1 },
                { tag: "3000 wide gives 1.5", w: 3000, dpi: 1.5 },
                { tag: "3840 wide gives 1.92", w: 3840, dpi: 1.92 },
                { tag: "1920 wide gives 1", w: 1920, dpi: 1 },
            ]
        }

        function test_tooltipScale(data) {
            qtInterface.setAnswer("getScreenWidth", data.w)
            createWindow()
            fuzzyCompare(window.mainWindowDPI, data.dpi, 1e-9)
            fuzzyCompare(item("baseToolTip").windowDPI, data.dpi, 1e-9)
        }

        function test_firstSection_data() {
            return [
                { tag: "install, both offered", uninstall: false, raid: true, morvo: true,
                  section: 1, enable: true, compatible: true },
                { tag: "install, only the utility offered", uninstall: false, raid: false, morvo: true,
                  section: 1, enable: true, compatible: true },
                { tag: "install, nothing offered", uninstall: false, raid: false, morvo: false,
                  section: 3, enable: false, compatible: false },
                { tag: "uninstall, both offered", uninstall: true, raid: true, morvo: true,
                  section: 2, enable: true, compatible: false },
                { tag: "uninstall, nothing offered", uninstall: true, raid: false, morvo: false,
                  section: 2, enable: false, compatible: false },
            ]
        }

        function test_firstSection(data) {
            qtInterface.setAnswer("getCommandLineArguments", data.uninstall)
            qtInterface.setAnswerFor("toDisplaySupportedDrivers", [1, "/SETKQZ_RAID"], data.raid)
            qtInterface.setAnswerFor("toDisplaySupportedDrivers", [2, "/SETRAIDMORVO"], data.morvo)
            createWindow()
            compare(window.g_iSectionNumber, data.section)
            compare(window.g_bEnableInstallButton, data.enable)
            compare(window.g_bDriversAreCompatible, data.compatible)
        }

        function test_startValues() {
            createWindow()
            compare(window.title, "RAID INSTALLER")
            verify(window.flags & Qt.FramelessWindowHint)
            verify(window.flags & Qt.Window)
            compare(String(window.color), "#00000000")
            var expected = {
                g_bMainPageHeight: true, g_binstallBtnIndicator: false, g_bInstallVariable: true,
                g_bindicatorToInstall: false, g_bindicatorForProgressRec: true,
                g_bBusyindicator: false, g_bUninstallBusyIndicator: false, g_bExtractNow: true,
                g_bViewLogFile: false, g_bStatusOfRaidChckbox: true,
                g_bStatusOfRaidMorvoChckbox: true, g_bEnableUninstallButton: true,
                g_strBlackColor: "#000000", g_strTxtColor: "#ffffff",
                g_strLightColor: "#f8ffffff", g_strTransparentColor: "transparent",
                g_strTranslucentColor: "#BB0A0A0A", g_strGreenColor: "#228B22",
                g_strRedColor: "#cc0000", g_strHoverColor: "#696969",
            }
            for (var name in expected)
                compare(window[name], expected[name], name)
            compare(String(item("recMainHeader").color), "#000000")
            compare(item("baseToolTip").tooltip, "")
            verify(!item("baseToolTip").visible)
        }

        // The ids that the other documents reach by name.
        function test_sharedIds() {
            createWindow()
            compare(window.objectName, "registerWindow")
            verify(item("recInstall"))
            verify(item("recInstall").timerBusy !== undefined, "recInstall exports timerBusy")
            verify(item("recInstall").timerUninstallBusy !== undefined,
                   "recInstall exports timerUninstallBusy")
            var install = item("recInstall")
            compare(install.width, window.width)
            compare(install.height, window.height - window.g_ititlebar_size)
        }
    
        // A close from the window system is not a way around the close button's rules.
        function test_windowSystemClose_data() {
            return [
                { tag: "before Install: extracts, then quits", running: false, quits: 1, extracts: 1 },
                { tag: "while a run is watched: refused", running: true, quits: 0, extracts: 0 }
            ]
        }

        function test_windowSystemClose(data) {
            createWindow()
            var install = item("recInstall")
            if (data.running)
                install.timerBusy.start()
            var quitsBefore = qtInterface.quitCount()
            window.close()
            compare(qtInterface.quitCount() - quitsBefore, data.quits)
            compare(qtInterface.callCount("toExtractFiles"), data.extracts)
            verify(window.visible, "the window stays until the program quits")
            install.timerBusy.stop()
        }
}
}
