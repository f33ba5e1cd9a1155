import QtQuick 2.7
import QtTest 1.2
import "qrc:/Qml"
import "qrc:/Qml/BuildSettings.js" as BuildSettings

// The title bar against the window's stand-ins: the close button's enable rule and its
// extract decision, minimise, the logo link as a screen reader sees it, the caption.
TestWindow {
    id: window

    Component {
        id: headerComponent
        Header {
            width: appWidth
            height: g_ititlebar_size
            color: g_strTransparentColor
        }
    }

    DocumentTestCase {
        id: testCase
        name: "Header"
        when: windowShown

        documentComponent: headerComponent
        property alias header: testCase.document

        function init() {
            qtInterface.reset()
            window.resetRecords()
            g_bExtractNow = true
            g_bEnableInstallButton = true
            g_iSectionNumber = 1
        }

        function cleanup() {
            if (header)
                header.destroy()
            header = null
            wait(0)
        }

        function test_close_extract_decision_data() {
            return [
                { tag: "install mode before a child started", uninstall: false, extractNow: true, offered: true, section: 1, extract: true },
                { tag: "install mode after a child started", uninstall: false, extractNow: false, offered: true, section: 2, extract: false },
                { tag: "uninstall mode", uninstall: true, extractNow: true, offered: false, section: 2, extract: false },
                { tag: "uninstall mode with components offered", uninstall: true, extractNow: true, offered: true, section: 2, extract: false },
                { tag: "incompatible on system update", uninstall: false, extractNow: true, offered: false, section: 3, extract: true },
                { tag: "incompatible after Home", uninstall: false, extractNow: true, offered: false, section: 0, extract: false },
                { tag: "after a run, on system update", uninstall: false, extractNow: false, offered: false, section: 3, extract: true },
            ]
        }

        function test_close_extract_decision(data) {
            qtInterface.setAnswer("getCommandLineArguments", data.uninstall)
            g_bExtractNow = data.extractNow
            g_bEnableInstallButton = data.offered
            g_iSectionNumber = data.section
            build()
            mouseClick(item("recAppClose"))
            compare(qtInterface.callCount("toExtractFiles"), data.extract ? 1 : 0)
            compare(qtInterface.quitCount(), 1)
        }

        function test_close_disabled_while_either_timer_runs_data() {
            return [
                { tag: "install timer", timer: "timerBusy" },
                { tag: "uninstall timer", timer: "timerUninstallBusy" },
            ]
        }

        function test_close_disabled_while_either_timer_runs(data) {
            build()
            var close = item("recAppClose")
            verify(close.enabled)
            recInstall[data.timer].start()
            verify(!close.enabled)
            mouseClick(close)
            keyClick(Qt.Key_Space)
            compare(qtInterface.quitCount(), 0)
            recInstall[data.timer].stop()
            verify(close.enabled)
        }

        function test_close_by_keys() {
            build()
            item("recAppClose").forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(qtInterface.quitCount(), 1)
        }

        function test_minimise() {
            build()
            mouseClick(item("recAppMinimize"))
            compare(registerWindow.minimizeCount, 1)
            compare(qtInterface.quitCount(), 0)
            // Focused, it shows the key-hover fill, as the close button does.
            item("recAppMinimize").forceActiveFocus()
            verify(findChild(item("recAppMinimize"), "recKeyHover").visible)
        }

        // A click opens the maker's site and leaves the logo in its resting look: the browser
        // takes the pointer away before the logo sees it leave.
        function test_logo_opens_the_website() {
            build()
            var logo = item("logoButton")
            mouseMove(logo, 5, 5)
            mouseClick(logo)
            compare(qtInterface.openedUrls(), [BuildSettings.websiteUrl])
            compare(logo.state, "")
        }

        function test_buttons_data() {
            return [
                { tag: "logo", name: "logoButton", width: 80, glow: 40, icon: "qrc:/img/logo.png", tooltip: BuildSettings.websiteUrl },
                { tag: "minimise", name: "recAppMinimize", width: 40, glow: 12, icon: "qrc:/img/minimize.png", tooltip: "Minimize" },
                { tag: "close", name: "recAppClose", width: 40, glow: 18, icon: "qrc:/img/close.png", tooltip: "Close" },
            ]
        }

        function test_buttons(data) {
            build()
            var button = item(data.name)
            compare(button.width, data.width)
            compare(button.height, header.height)
            compare(button.glowValue, data.glow)
            compare(String(button.icon), data.icon)
            compare(button.iconWidth, 48)
            compare(button.iconHeight, 20)
            compare(button.tooltip, data.tooltip)
            // Each icon is drawn in its button's focus colour.
            verify(button.colorOverlay)
            compare(button.overlayColor, button.focusColor)
            var tinted = findChild(button, "colorOverlayIcon")
            tryCompare(tinted, "status", Image.Ready, 5000)
            var strColor = "color=" + encodeURIComponent(button.focusColor)
            verify(String(tinted.source).indexOf(strColor) > 0, tinted.source)
            compare(button.Accessible.role, Accessible.Button)
            verify(button.activeFocusOnTab)
        }

        function test_layout() {
            build()
            compare(item("logoButton").x, 0)
            compare(item("recAppClose").x + item("recAppClose").width, header.width)
            compare(item("recAppMinimize").x + item("recAppMinimize").width, item("recAppClose").x)
            var caption = item("recVeltoText")
            compare(caption.x, 80)
            compare(caption.width, header.width - 80 - 40 - 40)
            compare(caption.height, g_ititlebar_size)
            var text = item("textCaption")
            compare(text.text, "RAID INSTALLER")
            compare(text.font.letterSpacing, 5)
            compare(text.font.pixelSize, 11)
            compare(text.x, 0)
            verify(Qt.colorEqual(text.color, g_strLightColor))
        }

        function test_logo_link_for_screen_readers() {
            build()
            var logo = item("logoButton")
            compare(logo.Accessible.name, "logo link")
            compare(logo.Accessible.description, "Opens logo in browser")
            compare(logo.Accessible.role, Accessible.Button)
            compare(logo.cursorShape, Qt.PointingHandCursor)
            verify(!logo.Accessible.ignored)
            logo.opacity = 0
            verify(logo.Accessible.ignored, "left out of the tree while transparent")
            logo.opacity = 1
            logo.visible = false
            verify(logo.Accessible.ignored, "left out of the tree while invisible")
        }

        function test_website_is_an_absolute_address() {
            // Qt.openUrlExternally resolves a bare host name against the document.
            verify(/^[a-z]+:\/\//.test(BuildSettings.websiteUrl), BuildSettings.websiteUrl)
            verify(/^[a-z]+:\/\//.test(BuildSettings.licenceUrl), BuildSettings.licenceUrl)
        }
    }
}
