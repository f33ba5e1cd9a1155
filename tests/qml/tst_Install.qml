import QtQuick 2.7
import QtTest 1.2
import QtQuick.Window 2.2
import "qrc:/Qml"
import "KeySequences.js" as KeySequences

// The installer screen with its title bar, driven as a user would (keys and clicks), with the
// fake backend answering. Each test builds a fresh screen after setting the answers, since the
// documents read the backend when they are built.
TestWindow {
    id: window

    Component {
        id: screenComponent
        Item {
            width: appWidth
            height: appHeight
            property alias header: recHeader
            property alias screen: recInstall

            Header {
                id: recHeader
                width: parent.width
                height: g_ititlebar_size
                color: g_strTransparentColor
            }
            Install {
                id: recInstall
                y: g_ititlebar_size
                width: parent.width
                height: parent.height - g_ititlebar_size
                color: g_strTranslucentColor
            }
        }
    }

    DocumentTestCase {
        id: testCase
        name: "Install"
        when: windowShown

        documentComponent: screenComponent
        buildWaitsForRendering: true
        property alias root: testCase.document

        // The window's start values, as main.qml computes them for the given launch.
        function setUpWindow(mode) {
            g_bEnableInstallButton = mode === "install"
            g_bDriversAreCompatible = mode === "install"
            g_iSectionNumber = mode === "uninstall" ? 2 : (mode === "install" ? 1 : 3)
            g_bMainPageHeight = true
            g_binstallBtnIndicator = false
            g_bInstallVariable = true
            g_bindicatorToInstall = false
            g_bindicatorForProgressRec = true
            g_bBusyindicator = false
            g_bUninstallBusyIndicator = false
            g_bExtractNow = true
            g_bViewLogFile = false
            g_bStatusOfRaidChckbox = true
            g_bStatusOfRaidMorvoChckbox = true
            g_bEnableUninstallButton = true
            qtInterface.setAnswer("getCommandLineArguments", mode === "uninstall")
            qtInterface.setAnswer("toDisplaySupportedDrivers", mode === "install")
        }

        function init() {
            qtInterface.reset()
            window.resetRecords()
        }

        function cleanup() {
            if (root)
                root.destroy()
            root = null
            wait(0)
        }

        // Accepts with the pointer and waits for Install to come to rest, where its keys act.
        function accept() {
            mouseClick(item("recAcceptButton"))
            tryCompare(item("recInstallButton"), "x", 0, 3000)
        }

        function strip() {
            return item("textProgressBar").text
        }

        // --- install mode ---------------------------------------------------------------

        function test_terms_state() {
            setUpWindow("install")
            build()
            compare(g_iSectionNumber, 1)
            verify(item("recLicenseTabMarker").visible)
            verify(!item("recDriverstabMarker").visible)
            verify(item("recAcceptButton").visible)
            verify(item("recAcceptButton").activeFocus, "a keyboard user starts on the accept bar")
            compare(item("checkBoxForAccept").bChecked, false)
            compare(item("recInstallButton").x, appWidth)
            verify(!item("recInstallButton").enabled)
            verify(!item("recInstallButton").activeFocusOnTab)
            verify(!item("recProgressBar").visible)
            verify(item("recAppClose").enabled)
            verify(!item("recAcceptButton").Accessible.ignored)
        }

        function test_accepting_slides_install_in_and_shows_tiles() {
            setUpWindow("install")
            build()
            verify(item("recAcceptButton").activeFocus)
            keyClick(Qt.Key_Space)
            compare(item("checkBoxForAccept").bChecked, true)
            verify(g_binstallBtnIndicator)
            verify(item("recInstallButton").activeFocus)
            verify(Qt.colorEqual(item("recInstallButton").color, g_strGreenColor))
            verify(!item("recAcceptButton").enabled)
            compare(item("recAcceptButton").opacity, 0)
            verify(item("recAcceptButton").Accessible.ignored)
            verify(!item("textForAccept").visible, "its caption is not read beneath Install")
            compare(g_iSectionNumber, 2)
            verify(item("recDriverstabMarker").visible)
            verify(item("recInstallButton").activeFocusOnTab)
            tryCompare(item("recInstallButton"), "x", 0, 3000)
            compare(item("recInstallButton").opacity, 1)
        }

        // Install takes the focus from the accept bar as it starts to slide in, so the second
        // tap of a quick double tap on the accept bar lands on it, and so does a screen reader's
        // second press of the focused item. They act once it is at rest.
        function test_keys_during_the_slide_do_not_install_data() {
            return [
                { tag: "Space", key: Qt.Key_Space },
                { tag: "Return", key: Qt.Key_Return },
                { tag: "keypad Enter", key: Qt.Key_Enter },
                { tag: "a screen reader's press", key: null },
            ]
        }

        function test_keys_during_the_slide_do_not_install(data) {
            setUpWindow("install")
            build()
            var install = item("recInstallButton")
            function activate() {
                if (data.key === null)
                    install.Accessible.pressAction()
                else
                    keyClick(data.key)
            }
            keyClick(Qt.Key_Space)
            verify(install.activeFocus)
            activate()
            wait(300)
            activate()
            verify(install.x > 0, "Install still slides")
            compare(qtInterface.callCount("toInvokeExeForInstall"), 0, "a press during the slide installed")
            verify(install.activeFocus)
            verify(!g_bindicatorToInstall)
            tryCompare(install, "x", 0, 3000)
            activate()
            compare(qtInterface.callCount("toInvokeExeForInstall"), 1)
        }

        // The screen's changes take their time: a quick one would snap where the user's eye is
        // meant to follow, and Install would take clicks sooner after the accept bar's. Measured
        // from the change to the end value, so a loaded machine can only make them longer.
        function test_changes_take_their_time_data() {
            return [
                { tag: "Install slides in", run: false, target: "recInstallButton", property: "x", end: 0, ms: 1000 },
                { tag: "the strip grows", run: true, target: "recProgressBar", property: "height", end: null, ms: 800 },
                { tag: "the tab row fades", run: true, target: "recButtonTab", property: "opacity", end: 0, ms: 800 },
                { tag: "the page fades", run: true, target: "recMainPage", property: "opacity", end: 0, ms: 600 },
                { tag: "the page collapses", run: false, click: "recHomeButton", target: "recMainPage", property: "height", end: 0, ms: 1000 },
                { tag: "the page opens", run: false, before: "recHomeButton", click: "recDriverstab", target: "recMainPage", property: "height", end: "full", ms: 1000 },
            ]
        }

        function test_changes_take_their_time(data) {
            setUpWindow("install")
            qtInterface.setAnswer("isRunning", 1)
            build()
            if (data.run)
                accept()
            var target = item(data.target)
            var full = target[data.property]
            if (data.before) {
                mouseClick(item(data.before))
                tryVerify(function() { return target[data.property] === 0 }, 5000)
            }
            var end = data.end === null ? g_ititlebar_size : data.end === "full" ? full : data.end
            verify(target[data.property] !== end)
            var startedAt = Date.now()
            if (data.click)
                mouseClick(item(data.click))
            else
                keyClick(data.run ? Qt.Key_Return : Qt.Key_Space)
            tryVerify(function() { return target[data.property] === end }, 5000)
            var took = Date.now() - startedAt
            verify(took >= data.ms * 0.9, "it took " + took + " ms")
        }

        // With both tiles unticked Install cannot take the focus, and the first tile takes it:
        // the second tap of a quick double tap on the accept bar, or a screen reader's second
        // press, must not tick the component that the user has just unticked.
        function test_second_tap_does_not_tick_the_tile_data() {
            return test_keys_during_the_slide_do_not_install_data().concat([
                { tag: "a screen reader's toggle", key: null, toggle: true },
            ])
        }

        function test_second_tap_does_not_tick_the_tile(data) {
            setUpWindow("install")
            build()
            mouseClick(item("recDriverstab"))
            mouseClick(item("recKQZRaid"))
            mouseClick(item("recKQZRaidMorvo"))
            var tile = item("recKQZRaid")
            var box = item("checkBoxForKQZRaid")
            function activate() {
                if (data.toggle)
                    tile.Accessible.toggleAction()
                else if (data.key === null)
                    tile.Accessible.pressAction()
                else
                    keyClick(data.key)
            }
            item("recAcceptButton").forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(item("checkBoxForAccept").bChecked)
            verify(tile.activeFocus)
            activate()
            verify(!box.bChecked, "the second tap ticked the tile")
            verify(!item("recInstallButton").enabled)
            wait(Qt.styleHints.mouseDoubleClickInterval + 50)
            activate()
            verify(box.bChecked, "a later tap did not tick the tile")
            verify(item("recInstallButton").enabled)
        }

        function test_install_enable_rule_data() {
            return [
                { tag: "both ticked", untickBefore: [], untickAfter: [], retick: [], enabled: true },
                { tag: "driver unticked after accepting", untickBefore: [], untickAfter: ["recKQZRaid"], retick: [], enabled: true },
                { tag: "both unticked before accepting", untickBefore: ["recKQZRaid", "recKQZRaidMorvo"], untickAfter: [], retick: [], enabled: false },
                { tag: "both unticked after accepting", untickBefore: [], untickAfter: ["recKQZRaid", "recKQZRaidMorvo"], retick: [], enabled: false },
                { tag: "one ticked again", untickBefore: [], untickAfter: ["recKQZRaid", "recKQZRaidMorvo"], retick: ["recKQZRaidMorvo"], enabled: true },
            ]
        }

        function test_install_enable_rule(data) {
            setUpWindow("install")
            build()
            var i
            if (data.untickBefore.length > 0) {
                mouseClick(item("recDriverstab"))
                compare(g_iSectionNumber, 2)
                for (i = 0; i < data.untickBefore.length; ++i)
                    mouseClick(item(data.untickBefore[i]))
            }
            accept()
            var lists = [data.untickAfter, data.retick]
            for (var l = 0; l < lists.length; ++l)
                for (i = 0; i < lists[l].length; ++i)
                    mouseClick(item(lists[l][i]))
            compare(item("recInstallButton").enabled, data.enabled)
            compare(item("recInstallButton").opacity, data.enabled ? 1 : 0.5)
            if (!data.enabled && data.untickBefore.length > 0)
                verify(item("recKQZRaid").activeFocus, "the focus stays where a tile can be ticked")
        }

        // The watch polls once a second, the first time a second after the press. Read when the
        // first poll is seen, which is never before it came: a load can only make it later.
        function verifyFirstPollASecondAfter(c_iPressedAt, c_strTimer) {
            compare(item(c_strTimer).interval, 1000)
            verify(item(c_strTimer).repeat)
            tryVerify(function() { return qtInterface.callCount("isRunning") >= 1 }, 3000)
            var iElapsed = Date.now() - c_iPressedAt
            verify(iElapsed >= 900, "the first poll came " + iElapsed + " ms after the press")
        }

        function test_running_then_ended() {
            setUpWindow("install")
            qtInterface.setAnswerSequence("isRunning", [1, 1, 0])
            qtInterface.setAnswer("isDriverInstalled", true)
            build()
            accept()
            var iPressedAt = Date.now()
            keyClick(Qt.Key_Return)
            compare(qtInterface.callCount("toInvokeExeForInstall"), 1)
            compare(qtInterface.callCount("isRunning"), 0, "no poll at the press itself")
            // Running
            verify(g_bindicatorToInstall)
            verify(!item("recMainPage").enabled)
            verify(!item("recButtonTab").enabled)
            verify(item("recIndicator").visible)
            verify(g_bBusyindicator)
            verify(item("time").running)
            verify(!item("recAppClose").enabled, "no way out while the child is watched")
            compare(strip(), "Installing..")
            verify(!item("recInstallButton").enabled)
            compare(item("recInstallButton").opacity, 0.5)
            verify(!g_bExtractNow)
            verify(item("recViewSummary").activeFocus)
            verifyFirstPollASecondAfter(iPressedAt, "time")
            tryCompare(item("recProgressBar"), "height", g_ititlebar_size, 3000)
            // Ended, at the third poll
            tryCompare(item("rowLaunchAndClose"), "visible", true, 6000)
            compare(qtInterface.callCount("isRunning"), 3)
            compare(strip(), "Successfully Installed")
            verify(!item("time").running)
            verify(!g_bBusyindicator)
            verify(!item("recIndicator").visible)
            verify(!g_bInstallVariable)
            verify(!item("recInstallButton").visible)
            verify(!item("recAcceptButton").visible)
            verify(item("recAppClose").enabled)
            verify(!item("recMainPage").enabled, "after a run the page stays disabled")
            verify(!item("recButtonTab").enabled)
            // The hidden View Summary still has the focus; Right moves to Restart Now.
            verify(item("recViewSummary").activeFocus)
            keyClick(Qt.Key_Right)
            verify(item("recExitAndRestart").activeFocus)
            keyClick(Qt.Key_Right)
            verify(item("recExitWithoutRestart").activeFocus)
        }

        // Faded out for the run, the page and the tab row are hidden too: a screen reader
        // would otherwise go on finding the tiles and tabs on the screen while nothing of them
        // can be seen.
        function test_faded_parts_are_hidden_during_a_run() {
            setUpWindow("install")
            qtInterface.setAnswer("isRunning", 1)
            build()
            accept()
            keyClick(Qt.Key_Return)
            verify(item("time").running)
            verify(item("recMainPage").visible, "shown while it fades")
            verify(item("recButtonTab").visible)
            tryCompare(item("recMainPage"), "visible", false, 3000)
            compare(item("recMainPage").opacity, 0)
            tryCompare(item("recButtonTab"), "visible", false, 3000)
            compare(item("recButtonTab").opacity, 0)
            var hidden = ["recKQZRaid", "recKQZRaidMorvo", "recLicenseTab", "recDriverstab",
                          "textForAccept"]
            for (var i = 0; i < hidden.length; ++i)
                verify(!item(hidden[i]).visible, hidden[i] + " is still on the screen")
            verify(item("recViewSummary").activeFocus, "the focus stays where the run put it")
        }

        function test_end_is_judged_by_the_registry_data() {
            return [
                { tag: "both asked, both registered", untick: [], raid: true, morvo: true, text: "Successfully Installed" },
                { tag: "both asked, driver missing", untick: [], raid: false, morvo: true, text: "Installation failed" },
                { tag: "both asked, utility missing", untick: [], raid: true, morvo: false, text: "Installation failed" },
                { tag: "nothing registered", untick: [], raid: false, morvo: false, text: "Installation failed" },
                { tag: "utility unticked, driver registered", untick: ["recKQZRaidMorvo"], raid: true, morvo: false, text: "Successfully Installed" },
                { tag: "driver unticked, utility registered", untick: ["recKQZRaid"], raid: false, morvo: true, text: "Successfully Installed" },
                // A repair or update of an installed package: the features were there before.
                { tag: "both registered, the child failed", untick: [], raid: true, morvo: true, failed: true, text: "Installation failed" },
                { tag: "nothing registered, the child failed", untick: [], raid: false, morvo: false, failed: true, text: "Installation failed" },
            ]
        }

        function test_end_is_judged_by_the_registry(data) {
            setUpWindow("install")
            qtInterface.setAnswerFor("isDriverInstalled", ["KQZ_RAID"], data.raid)
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], data.morvo)
            qtInterface.setAnswer("childEndedInFailure", data.failed === true)
            build()
            accept()
            for (var i = 0; i < data.untick.length; ++i)
                mouseClick(item(data.untick[i]))
            item("recInstallButton").forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryCompare(item("rowLaunchAndClose"), "visible", true, 4000)
            compare(strip(), data.text)
        }

        function test_component_without_tile_is_asked_for() {
            // Only the driver is offered: the utility keeps its flag and was installed too.
            setUpWindow("install")
            qtInterface.setAnswerFor("toDisplaySupportedDrivers", [2, "/SETRAIDMORVO"], false)
            qtInterface.setAnswerFor("isDriverInstalled", ["KQZ_RAID"], true)
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], false)
            build()
            verify(!item("recKQZRaidMorvo").visible)
            accept()
            keyClick(Qt.Key_Return)
            tryCompare(item("rowLaunchAndClose"), "visible", true, 4000)
            compare(strip(), "Installation failed")
        }

        function test_install_that_cannot_start() {
            setUpWindow("install")
            qtInterface.setAnswerSequence("toInvokeExeForInstall", [0, 1])
            qtInterface.setAnswerSequence("isRunning", [1])
            build()
            accept()
            keyClick(Qt.Key_Return)
            compare(qtInterface.callCount("toInvokeExeForInstall"), 1)
            // Back to Accepted, with the reason on the strip.
            verify(!item("time").running)
            verify(!g_bBusyindicator)
            verify(!item("recIndicator").visible)
            verify(!g_bindicatorToInstall)
            verify(item("recMainPage").enabled)
            verify(item("recButtonTab").enabled)
            verify(item("recMainPage").visible)
            verify(item("recKQZRaid").visible)
            verify(item("recDriverstab").visible)
            verify(item("recAppClose").enabled)
            verify(g_bExtractNow, "closing still extracts: nothing was started")
            tryCompare(item("recProgressBar"), "height", g_ititlebar_size, 3000)
            compare(strip(), "Installation could not be started")
            verify(item("recInstallButton").enabled)
            verify(item("recInstallButton").activeFocus, "the hidden View Summary must not keep the keys")
            // Return now retries instead of opening the table.
            keyClick(Qt.Key_Return)
            verify(!g_bViewLogFile)
            compare(qtInterface.callCount("toInvokeExeForInstall"), 2)
            compare(strip(), "Installing..")
            verify(item("time").running)
            verify(item("recViewSummary").activeFocus)
        }

        // Back at the choice after a start that failed, the strip that says so lies below the
        // page and the tab row, open or collapsed: it covers neither a tab, which a click must
        // still reach, nor the page's bottom, where the licence ends.
        function test_failed_start_leaves_the_tabs_and_page_uncovered_data() {
            return [
                { tag: "install, page open", mode: "install", collapse: false, tab: "recLicenseTab", section: 1 },
                { tag: "install, page collapsed", mode: "install", collapse: true, tab: "recLicenseTab", section: 1 },
                { tag: "uninstall, page open", mode: "uninstall", collapse: false, tab: "recDriverstab", section: 2 },
                { tag: "uninstall, page collapsed", mode: "uninstall", collapse: true, tab: "recDriverstab", section: 2 },
            ]
        }

        function test_failed_start_leaves_the_tabs_and_page_uncovered(data) {
            setUpWindow(data.mode)
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], true)
            qtInterface.setAnswer("toInvokeExeForInstall", 0)
            qtInterface.setAnswer("toInvokeExeForUninstall", 0)
            build()
            var page = item("recMainPage")
            if (data.collapse) {
                mouseClick(item("recHomeButton"))
                tryCompare(page, "visible", false, 3000)
            }
            if (data.mode === "install") {
                accept()
            } else {
                item("recUninstallButton").forceActiveFocus()
            }
            keyClick(Qt.Key_Return)
            var bar = item("recProgressBar")
            tryCompare(bar, "height", g_ititlebar_size, 3000)
            compare(strip(), data.mode === "install" ? "Installation could not be started"
                                                     : "Uninstallation could not be started")
            var stripTop = bar.mapToItem(root, 0, 0).y
            var tabs = item("recButtonTab")
            tryCompare(tabs, "opacity", 1, 3000)
            compare(tabs.mapToItem(root, 0, tabs.height).y, data.collapse ? stripTop : page.mapToItem(root, 0, 0).y)
            if (!data.collapse)
                compare(page.mapToItem(root, 0, page.height).y, stripTop, "the page ends above the strip")
            // The tab takes the click, not the strip over it.
            mouseClick(item(data.tab))
            verify(item(data.tab).activeFocus)
            compare(g_iSectionNumber, data.section)
            verify(g_bMainPageHeight)
            tryCompare(page, "height", item("recContent").height - tabs.height - bar.height, 3000)
            compare(page.mapToItem(root, 0, page.height).y, stripTop, "the opened page ends above the strip")
            verify(tabs.mapToItem(root, 0, 0).y >= 0, "the tab row stays on the screen")
        }

        function test_view_summary_answers_keys_while_hidden() {
            setUpWindow("install")
            qtInterface.setAnswer("isRunning", 1)
            build()
            accept()
            keyClick(Qt.Key_Return)
            verify(!item("recViewSummary").visible)
            qtInterface.clearCalls()
            keyClick(Qt.Key_Return)
            compare(qtInterface.callsOf("isDriverInstalled"), [["KQZ_RAID"], ["RAIDMORVO"]],
                    "the table asks the registry when it is shown")
            verify(g_bViewLogFile)
            verify(item("summaryPage").visible)
            verify(g_bindicatorForProgressRec, "the strip goes for good")
            tryCompare(item("recProgressBar"), "visible", false, 3000)
            // The run goes on underneath; at its end the strip stays hidden.
            qtInterface.setAnswer("isRunning", 0)
            tryCompare(item("rowLaunchAndClose"), "visible", true, 4000)
            verify(!item("recProgressBar").visible)
            compare(qtInterface.quitCount(), 0)
        }

        function test_restart_now_quits_then_restarts() {
            setUpWindow("install")
            build()
            accept()
            keyClick(Qt.Key_Return)
            tryCompare(item("rowLaunchAndClose"), "visible", true, 4000)
            tryCompare(item("recExitAndRestart"), "bTakesPointerClicks", true, 2000)
            mouseClick(item("recExitAndRestart"))
            verify(item("recExitAndRestart").activeFocus, "a click first takes the focus")
            compare(qtInterface.quitCount(), 1)
            compare(qtInterface.callCount("restartSystem"), 1)
        }

        function test_close_of_the_end_row_only_quits() {
            setUpWindow("install")
            build()
            accept()
            keyClick(Qt.Key_Return)
            tryCompare(item("rowLaunchAndClose"), "visible", true, 4000)
            tryCompare(item("recExitWithoutRestart"), "bTakesPointerClicks", true, 2000)
            mouseClick(item("recExitWithoutRestart"))
            compare(qtInterface.quitCount(), 1)
            compare(qtInterface.callCount("restartSystem"), 0)
            compare(qtInterface.callCount("toExtractFiles"), 0)
        }

        function test_home_and_section_tabs() {
            setUpWindow("install")
            build()
            var home = item("recHomeButton")
            mouseClick(home)
            verify(home.activeFocus)
            compare(g_iSectionNumber, 0)
            verify(!home.visible)
            verify(!g_bMainPageHeight)
            tryCompare(item("recMainPage"), "height", 0, 3000)
            verify(!item("recLicenseTabMarker").visible)
            verify(!item("recDriverstabMarker").visible)
            compare(item("recButtonTab").y + item("recButtonTab").height, item("recContent").height,
                    "the tab row follows the page down")
            mouseClick(item("recLicenseTab"))
            compare(g_iSectionNumber, 1)
            verify(home.visible)
            verify(g_bMainPageHeight)
            verify(item("recLicenseTab").activeFocus)
            tryCompare(item("recMainPage"), "height",
                       item("recContent").height - item("recButtonTab").height, 3000)
            verify(item("recLicenseTabMarker").visible)
            // Key links along the row.
            keyClick(Qt.Key_Right)
            verify(item("recDriverstab").activeFocus)
            keyClick(Qt.Key_Space)
            compare(g_iSectionNumber, 2)
            keyClick(Qt.Key_Left)
            verify(item("recLicenseTab").activeFocus)
            keyClick(Qt.Key_Left)
            verify(home.activeFocus)
            keyClick(Qt.Key_Right)
            verify(item("recLicenseTab").activeFocus)
            // The tabs are in the Tab chain too, in the row's order.
            keyClick(Qt.Key_Left)
            verify(home.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(item("recLicenseTab").activeFocus, "Tab skipped the tabs")
        }

        function test_collapsed_page_data() {
            return [
                { tag: "tiles ticked: the focus goes to Install", untick: [], focus: "recInstallButton" },
                { tag: "both unticked: the focus goes to the tab that shows them", untick: ["recKQZRaid", "recKQZRaidMorvo"], focus: "recDriverstab" },
            ]
        }

        // Accepting while Home has collapsed the page selects the tiles' section; the page
        // stays collapsed, and must show and take nothing: no tile drawn, clicked or reached
        // with Tab beneath its zero-height edge.
        function test_collapsed_page(data) {
            setUpWindow("install")
            build()
            if (data.untick.length > 0) {
                mouseClick(item("recDriverstab"))
                for (var i = 0; i < data.untick.length; ++i)
                    mouseClick(item(data.untick[i]))
            }
            mouseClick(item("recHomeButton"))
            // Not the height: compared fuzzily, the last steps of the collapse pass for 0.
            tryCompare(item("recMainPage"), "visible", false, 3000)
            accept()
            compare(g_iSectionNumber, 2)
            verify(!g_bMainPageHeight)
            verify(!item("recDriverstabMarker").visible, "a tab is marked for a page that is not shown")
            var tile = item("recKQZRaid")
            verify(!tile.visible, "a tile of the collapsed page is shown")
            tryCompare(item(data.focus), "activeFocus", true, 3000)
            qtInterface.clearCalls()
            // Where the top of the first tile lies, just below the content area.
            var at = tile.mapToItem(root, 10, 2)
            mouseClick(root, at.x, at.y)
            compare(qtInterface.callCount("getDriverCheckboxStatus"), 0, "a hidden tile was toggled")
            for (var n = 0; n < 12; ++n) {
                keyClick(Qt.Key_Tab)
                verify(!item("recKQZRaid").activeFocus && !item("recKQZRaidMorvo").activeFocus,
                       "Tab reached a tile of the collapsed page")
            }
            // The tab brings the tiles back.
            mouseClick(item("recDriverstab"))
            tryCompare(item("recMainPage"), "height",
                       item("recContent").height - item("recButtonTab").height, 3000)
            verify(tile.visible)
        }

        function test_key_links_skip_hidden_tabs() {
            // Uninstall mode hides License Agreement: Left from RAID Drivers follows its link.
            setUpWindow("uninstall")
            build()
            item("recDriverstab").forceActiveFocus()
            keyClick(Qt.Key_Left)
            verify(item("recHomeButton").activeFocus)
            keyClick(Qt.Key_Right)
            verify(item("recDriverstab").activeFocus)
        }

        // During the run View Summary holds the focus, hidden in its hidden row. Tab and
        // Shift+Tab lead on from there to a control that can be seen and used, never to the
        // footer itself.
        function test_tab_from_hidden_view_summary_during_the_run_data() {
            return [
                { tag: "Tab", key: Qt.Key_Tab, next: "logoButton" },
                { tag: "Shift+Tab", key: Qt.Key_Backtab, next: "recAppMinimize" },
            ]
        }

        function test_tab_from_hidden_view_summary_during_the_run(data) {
            setUpWindow("install")
            qtInterface.setAnswer("isRunning", 1)
            build()
            accept()
            keyClick(Qt.Key_Return)
            verify(item("recIndicator").visible)
            verify(item("recViewSummary").activeFocus)
            keyClick(data.key)
            var focused = item("recMainInstall").Window.activeFocusItem
            verify(focused, "the focus went nowhere")
            compare(focused.objectName, data.next)
            verify(focused.visible && focused.enabled && focused.activeFocusOnTab)
        }

        function test_tab_leaves_hidden_view_summary_for_restart_now() {
            setUpWindow("install")
            build()
            accept()
            keyClick(Qt.Key_Return)
            tryCompare(item("rowLaunchAndClose"), "visible", true, 4000)
            verify(item("recViewSummary").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(item("recExitAndRestart").activeFocus)
            verify(Qt.colorEqual(item("recExitAndRestart").color, g_strGreenColor))
            keyClick(Qt.Key_Tab)
            verify(item("recExitWithoutRestart").activeFocus)
            verify(Qt.colorEqual(item("recExitAndRestart").color, g_strBlackColor))
            // Left leads back to the hidden View Summary, whose keys still open the table.
            keyClick(Qt.Key_Left)
            verify(item("recExitAndRestart").activeFocus)
            keyClick(Qt.Key_Left)
            verify(item("recViewSummary").activeFocus, "Left from Restart Now leads nowhere")
            verify(!g_bViewLogFile)
            keyClick(Qt.Key_Return)
            verify(g_bViewLogFile)
            compare(qtInterface.callCount("restartSystem"), 0)
            compare(qtInterface.quitCount(), 0)
            keyClick(Qt.Key_Right)
            verify(item("recExitAndRestart").activeFocus)
        }

        // Several quick clicks on the accept bar: Install slides in under the pointer, beginning
        // at the right, and takes the later clicks. They start nothing; a fresh activation once
        // Install has come to rest does.
        function test_clicks_on_the_accept_bar_do_not_install_data() {
            return [
                { tag: "double click", clicks: 2 },
                { tag: "triple click", clicks: 3 },
                { tag: "four clicks", clicks: 4 },
            ]
        }

        function test_clicks_on_the_accept_bar_do_not_install(data) {
            setUpWindow("install")
            build()
            var bar = item("recAcceptButton")
            var x = bar.width - 10
            var y = bar.height / 2
            mousePress(bar, x, y)
            mouseRelease(bar, x, y)
            verify(item("checkBoxForAccept").bChecked)
            tryVerify(function() { return item("recInstallButton").x < x - 10 }, 3000,
                      "Install slides in under the pointer")
            // The later clicks as the window system delivers them: every second one a double
            // click, the others fresh clicks.
            for (var i = 2; i <= data.clicks; ++i) {
                mousePress(bar, x, y)
                if (i % 2 === 0)
                    mouseDoubleClick(bar, x, y)
                mouseRelease(bar, x, y)
            }
            verify(item("recInstallButton").x > 0, "Install still slides")
            compare(qtInterface.callCount("toInvokeExeForInstall"), 0, "the clicks installed")
            verify(item("recInstallButton").activeFocus)
            // A slow multiple click goes on after the slide: a click as Install comes to rest
            // does nothing either, one a double click's time later installs.
            tryCompare(item("recInstallButton"), "x", 0, 3000)
            mouseClick(item("recInstallButton"))
            compare(qtInterface.callCount("toInvokeExeForInstall"), 0, "a click at rest installed")
            tryCompare(item("recInstallButton"), "bTakesPointerClicks", true,
                       2 * Qt.styleHints.mouseDoubleClickInterval)
            mouseClick(item("recInstallButton"))
            compare(qtInterface.callCount("toInvokeExeForInstall"), 1)
        }

        function test_tabs_shown_by_mode_data() {
            return [
                { tag: "install", mode: "install", shown: ["recHomeButton", "recLicenseTab", "recDriverstab"], hidden: ["recSystemUpdate"] },
                { tag: "uninstall", mode: "uninstall", shown: ["recHomeButton", "recDriverstab"], hidden: ["recLicenseTab", "recSystemUpdate"] },
                { tag: "incompatible", mode: "incompatible", shown: ["recHomeButton", "recSystemUpdate"], hidden: ["recLicenseTab", "recDriverstab"] },
            ]
        }

        function test_tabs_shown_by_mode(data) {
            setUpWindow(data.mode)
            build()
            var i
            for (i = 0; i < data.shown.length; ++i)
                verify(item(data.shown[i]).visible, data.shown[i])
            for (i = 0; i < data.hidden.length; ++i)
                verify(!item(data.hidden[i]).visible, data.hidden[i])
        }

        // --- incompatible case ----------------------------------------------------------

        function test_incompatible_close_extracts_then_quits() {
            setUpWindow("incompatible")
            build()
            verify(item("recSystemUpdateMarker").visible)
            verify(item("recCloseButton").visible)
            verify(item("recCloseButton").activeFocus)
            keyClick(Qt.Key_Return)
            compare(qtInterface.callCount("toExtractFiles"), 1)
            compare(qtInterface.quitCount(), 1)
        }

        // The tab that brings the tiles back is hidden here, so the focus goes to the Close
        // that the message offers, whether or not Home collapsed the page first.
        function test_incompatible_accept_bar_reached_with_tab_data() {
            return [
                { tag: "page open", home: false },
                { tag: "page collapsed by Home", home: true },
            ]
        }

        function test_incompatible_accept_bar_reached_with_tab(data) {
            setUpWindow("incompatible")
            build()
            if (data.home) {
                mouseClick(item("recHomeButton"))
                verify(!g_bMainPageHeight)
            }
            var accept = item("recAcceptButton")
            for (var i = 0; i < 12 && !accept.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(accept.activeFocus, "the covered accept bar is still in the Tab chain")
            keyClick(Qt.Key_Space)
            compare(g_iSectionNumber, 2)
            compare(item("textWarningForInvalidCommandLine").text, " Drivers are not compatible")
            verify(!item("recInstallButton").enabled)
            verify(!item("recDriverstab").visible)
            verify(item("recCloseButton").activeFocus, "the focus is not on the message's Close")
        }

        // --- uninstall mode -------------------------------------------------------------

        function test_uninstall_ready_running_ended() {
            setUpWindow("uninstall")
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], true)
            qtInterface.setAnswerSequence("isRunning", [1, 0])
            build()
            var uninstall = item("recUninstallButton")
            compare(strip(), "Uninstalling..")
            verify(item("recDriverstabMarker").visible)
            verify(item("recKQZRaidMorvo").visible)
            verify(!item("recKQZRaid").visible)
            verify(uninstall.enabled)
            verify(uninstall.activeFocus)
            var iPressedAt = Date.now()
            keyClick(Qt.Key_Space)
            // Running
            compare(qtInterface.callCount("toInvokeExeForUninstall"), 1)
            verify(item("recFinishButton").activeFocus)
            verify(!item("recFinishButton").visible)
            verify(item("timer").running)
            verify(g_bUninstallBusyIndicator)
            verify(item("recIndicatorForUninstall").visible)
            verify(!item("recAppClose").enabled)
            verify(!uninstall.enabled)
            compare(uninstall.opacity, 0.5)
            verify(g_bindicatorToInstall)
            compare(qtInterface.callCount("isRunning"), 0, "no poll at the press itself")
            verifyFirstPollASecondAfter(iPressedAt, "timer")
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], false)
            // Ended
            tryCompare(item("recFinishButton"), "visible", true, 5000)
            compare(strip(), "Successfully Uninstalled")
            verify(!uninstall.visible)
            verify(!item("timer").running)
            verify(!item("recIndicatorForUninstall").visible)
            verify(item("recAppClose").enabled)
            keyClick(Qt.Key_Return)
            compare(qtInterface.quitCount(), 1)
        }

        // Removed when the utility has left the registry and the child ended well.
        function test_uninstall_end_data() {
            return [
                { tag: "removed", registered: false, failed: false, text: "Successfully Uninstalled" },
                { tag: "left registered", registered: true, failed: false, text: "Uninstallation failed" },
                { tag: "removed, the child failed", registered: false, failed: true, text: "Uninstallation failed" },
            ]
        }

        function test_uninstall_end(data) {
            setUpWindow("uninstall")
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], true)
            build()
            keyClick(Qt.Key_Return)
            verify(g_bUninstallBusyIndicator)
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], data.registered)
            qtInterface.setAnswer("childEndedInFailure", data.failed)
            tryCompare(item("recFinishButton"), "visible", true, 4000)
            compare(strip(), data.text)
        }

        function test_finish_answers_keys_while_hidden() {
            setUpWindow("uninstall")
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], true)
            qtInterface.setAnswer("isRunning", 1)
            build()
            keyClick(Qt.Key_Return)
            verify(item("timer").running)
            keyClick(Qt.Key_Space)
            compare(qtInterface.quitCount(), 1, "Finish quits at any moment after Uninstall")
        }

        function test_uninstall_that_cannot_start() {
            setUpWindow("uninstall")
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], true)
            qtInterface.setAnswerSequence("toInvokeExeForUninstall", [0, 1])
            qtInterface.setAnswer("isRunning", 1)
            build()
            keyClick(Qt.Key_Return)
            verify(!item("timer").running)
            verify(!g_bUninstallBusyIndicator)
            verify(!item("recIndicatorForUninstall").visible)
            verify(!g_bindicatorToInstall)
            verify(item("recAppClose").enabled)
            compare(strip(), "Uninstallation could not be started")
            verify(item("recUninstallButton").enabled)
            verify(item("recUninstallButton").activeFocus)
            verify(!item("recFinishButton").activeFocus)
            keyClick(Qt.Key_Return)
            compare(qtInterface.quitCount(), 0, "the keys retry instead of quitting")
            compare(qtInterface.callCount("toInvokeExeForUninstall"), 2)
            compare(strip(), "Uninstalling..")
            verify(item("recFinishButton").activeFocus)
        }

        function test_held_key_reaching_the_next_control_does_nothing() {
            // Held on the accept bar: the press accepts and moves the focus to Install, which
            // the repeats then reach; they must not install.
            setUpWindow("install")
            build()
            KeySequences.holdKey(testCase, Qt.Key_Space, 5)
            verify(item("recInstallButton").activeFocus)
            compare(qtInterface.callCount("toInvokeExeForInstall"), 0)
            tryCompare(item("recInstallButton"), "x", 0, 3000)
            wait(300)
            keyClick(Qt.Key_Space)
            compare(qtInterface.callCount("toInvokeExeForInstall"), 1, "a fresh press installs")
        }

        function test_held_return_on_uninstall_does_not_quit() {
            // The press starts the removal and moves the focus to the hidden Finish.
            setUpWindow("uninstall")
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], true)
            qtInterface.setAnswer("isRunning", 1)
            build()
            KeySequences.holdKey(testCase, Qt.Key_Return, 5)
            compare(qtInterface.callCount("toInvokeExeForUninstall"), 1)
            compare(qtInterface.quitCount(), 0)
            wait(300)
            keyClick(Qt.Key_Return)
            compare(qtInterface.quitCount(), 1, "a fresh press on Finish quits")
        }

        function test_quick_second_tap_counts() {
            // Return, and at once Return again: Install, then the table (a script types so).
            setUpWindow("install")
            build()
            accept()
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Return)
            compare(qtInterface.callCount("toInvokeExeForInstall"), 1)
            verify(g_bViewLogFile)
        }

        function test_first_focus_data() {
            return [
                { tag: "install", mode: "install", installed: false, focus: "recAcceptButton" },
                { tag: "incompatible", mode: "incompatible", installed: false, focus: "recCloseButton" },
                { tag: "uninstall", mode: "uninstall", installed: true, focus: "recUninstallButton" },
                { tag: "uninstall with nothing installed", mode: "uninstall", installed: false, focus: "recDriverstab" },
            ]
        }

        function test_first_focus(data) {
            setUpWindow(data.mode)
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], data.installed)
            build()
            verify(item(data.focus).activeFocus, data.focus)
        }

        function test_uninstall_enable_rule_data() {
            return [
                { tag: "utility installed and ticked", installed: true, untick: false, enabled: true, opacity: 1 },
                { tag: "utility installed, unticked", installed: true, untick: true, enabled: false, opacity: 0.7 },
                { tag: "utility not installed", installed: false, untick: false, enabled: false, opacity: 0.7 },
            ]
        }

        function test_uninstall_enable_rule(data) {
            setUpWindow("uninstall")
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], data.installed)
            // Offered on the command line, so the tile is there even when nothing is installed.
            qtInterface.setAnswerFor("toDisplaySupportedDrivers", [2, "/SETRAIDMORVO"], true)
            build()
            if (data.untick)
                mouseClick(item("recKQZRaidMorvo"))
            compare(item("recUninstallButton").enabled, data.enabled)
            compare(item("recUninstallButton").opacity, data.opacity)
            if (!data.enabled) {
                item("recUninstallButton").forceActiveFocus()
                keyClick(Qt.Key_Return)
                compare(qtInterface.callCount("toInvokeExeForUninstall"), 0)
            }
        }

        function test_close_button_follows_the_timers() {
            setUpWindow("install")
            qtInterface.setAnswerSequence("isRunning", [1, 0])
            build()
            var close = item("recAppClose")
            verify(close.enabled)
            accept()
            keyClick(Qt.Key_Return)
            verify(!close.enabled)
            tryCompare(close, "enabled", true, 5000)
            compare(qtInterface.callCount("isRunning"), 2, "enabled again at the poll that finds no child")
            // After a run the close button only quits.
            close.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(qtInterface.callCount("toExtractFiles"), 0)
            compare(qtInterface.quitCount(), 1)
        }

        // The tab row by mode, and again once Home has hidden itself: Home keeps an eighth of
        // the row and does not stretch; the section tabs share what is left.
        function test_tab_widths_data() {
            return [
                { tag: "install", mode: "install", sections: ["recLicenseTab", "recDriverstab"] },
                { tag: "uninstall", mode: "uninstall", sections: ["recDriverstab"] },
                { tag: "incompatible", mode: "incompatible", sections: ["recSystemUpdate"] },
            ]
        }

        function test_tab_widths(data) {
            setUpWindow(data.mode)
            build()
            var row = item("rowForTabs")
            var home = item("recHomeButton")
            var n = data.sections.length
            var i
            fuzzyCompare(home.width, row.width / 8, 1)
            for (i = 0; i < n; ++i)
                fuzzyCompare(item(data.sections[i]).width, (row.width - row.width / 8) / n, 1,
                             data.sections[i])
            mouseClick(home)
            verify(!home.visible)
            for (i = 0; i < n; ++i) {
                var tab = item(data.sections[i])
                tryVerify(function() { return Math.abs(tab.width - row.width / n) <= 1 }, 3000,
                          data.sections[i] + " is " + tab.width + " wide without Home")
            }
        }

        // A screen reader reaches every item of the tree, shown or not. What it cannot see on
        // the screen must do nothing: no section change, no component toggled, no acceptance
        // in uninstall mode (which would take the focus from Uninstall to the utility's tile,
        // where the next Return unticks it).
        function test_reader_actions_on_hidden_items_data() {
            return [
                { tag: "accept bar toggled in uninstall mode", mode: "uninstall", target: "recAcceptButton", action: "toggle", focus: "recUninstallButton" },
                { tag: "accept bar pressed in uninstall mode", mode: "uninstall", target: "recAcceptButton", action: "press", focus: "recUninstallButton" },
                { tag: "driver tile pressed behind the licence", mode: "install", target: "recKQZRaid", action: "press", focus: "recAcceptButton" },
                { tag: "driver tile toggled behind the licence", mode: "install", target: "recKQZRaid", action: "toggle", focus: "recAcceptButton" },
                { tag: "utility tile pressed behind the licence", mode: "install", target: "recKQZRaidMorvo", action: "press", focus: "recAcceptButton" },
                { tag: "System Update tab pressed in install mode", mode: "install", target: "recSystemUpdate", action: "press", focus: "recAcceptButton" },
                { tag: "License Agreement tab pressed in uninstall mode", mode: "uninstall", target: "recLicenseTab", action: "press", focus: "recUninstallButton" },
            ]
        }

        function test_reader_actions_on_hidden_items(data) {
            setUpWindow(data.mode)
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], true)
            build()
            var section = g_iSectionNumber
            var target = item(data.target)
            verify(!target.visible)
            verify(item(data.focus).activeFocus)
            if (data.action === "press")
                target.Accessible.pressAction()
            else
                target.Accessible.toggleAction()
            compare(g_iSectionNumber, section)
            verify(g_bMainPageHeight)
            verify(!g_binstallBtnIndicator, "accepted unseen")
            verify(!item("checkBoxForAccept").bChecked)
            verify(item("checkBoxForKQZRaid").bChecked)
            verify(item("checkBoxForKQZRaidMorvo").bChecked)
            compare(qtInterface.callCount("getDriverCheckboxStatus"), 0)
            compare(qtInterface.callCount("getDriverCheckboxStatusForMorvo"), 0)
            verify(item(data.focus).activeFocus, "the focus moved")
            if (data.target === "recAcceptButton")
                verify(target.Accessible.ignored, "left out of the tree while its footer is hidden")
        }

        // During a run nothing may restart or quit: not the end row, hidden until the run ends,
        // nor the hidden Finish, nor the title bar's close, disabled while the run is watched.
        function test_reader_presses_during_a_run_data() {
            return [
                { tag: "Restart Now", mode: "install", target: "recExitAndRestart" },
                { tag: "Close of the end row", mode: "install", target: "recExitWithoutRestart" },
                { tag: "title bar's close, installing", mode: "install", target: "recAppClose" },
                { tag: "Finish", mode: "uninstall", target: "recFinishButton" },
                { tag: "title bar's close, uninstalling", mode: "uninstall", target: "recAppClose" },
            ]
        }

        function test_reader_presses_during_a_run(data) {
            setUpWindow(data.mode)
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], true)
            qtInterface.setAnswer("isRunning", 1)
            build()
            if (data.mode === "install")
                accept()
            keyClick(Qt.Key_Return)
            var timer = item(data.mode === "install" ? "time" : "timer")
            verify(timer.running)
            item(data.target).Accessible.pressAction()
            compare(qtInterface.quitCount(), 0)
            compare(qtInterface.callCount("restartSystem"), 0)
            compare(qtInterface.callCount("toExtractFiles"), 0)
            verify(timer.running)
        }

        // The controls that appear when a run ends appear where Install or Uninstall was, under
        // a pointer that may still be clicking it: a click aimed at Install must not restart
        // the machine when a quick child ends at the first tick, nor one aimed at Uninstall quit
        // before the result is read. A second later they take clicks.
        function test_control_appearing_under_the_pointer_data() {
            return [
                { tag: "Restart Now", state: "installEnded", target: "recExitAndRestart", restarts: 1 },
                { tag: "Close of the end row", state: "installEnded", target: "recExitWithoutRestart", restarts: 0 },
                { tag: "Finish", state: "uninstallEnded", target: "recFinishButton", restarts: 0 },
            ]
        }

        function test_control_appearing_under_the_pointer(data) {
            bringUp(data.state)
            var control = item(data.target)
            mouseClick(control)
            compare(qtInterface.quitCount(), 0, "a click at once quit")
            compare(qtInterface.callCount("restartSystem"), 0, "a click at once restarted")
            // Nor does a click whose press came too soon, though it ends later.
            mousePress(control)
            wait(1100)
            mouseRelease(control)
            compare(qtInterface.quitCount(), 0, "a press at once quit")
            verify(control.bTakesPointerClicks)
            mouseClick(control)
            compare(qtInterface.quitCount(), 1)
            compare(qtInterface.callCount("restartSystem"), data.restarts)
        }

        // A window brought back from the taskbar after the run ended there: the controls that
        // came while it was away settle again, under a pointer that may click where Install or
        // Uninstall was.
        function test_controls_settle_again_when_the_window_comes_back_data() {
            return [
                { tag: "Restart Now", mode: "install", target: "recExitAndRestart", restarts: 1 },
                { tag: "Finish", mode: "uninstall", target: "recFinishButton", restarts: 0 },
            ]
        }

        function test_controls_settle_again_when_the_window_comes_back(data) {
            bringUp(data.mode === "install" ? "installRunning" : "uninstallRunning")
            registerWindow.showMinimized()
            qtInterface.setAnswer("isRunning", 0)
            var control = item(data.target)
            tryCompare(control, "visible", true, 4000)
            tryCompare(control, "bTakesPointerClicks", true, 2000)
            registerWindow.visibility = Window.Windowed
            mouseClick(control)
            compare(qtInterface.quitCount(), 0, "a click as the window came back quit")
            tryCompare(control, "bTakesPointerClicks", true, 2000)
            mouseClick(control)
            compare(qtInterface.quitCount(), 1)
            compare(qtInterface.callCount("restartSystem"), data.restarts)
        }

        // Uninstall mode has no incompatible case, though no component is offered: the
        // incompatible Close would cover Uninstall, and extract and quit on its click.
        function test_uninstall_mode_has_no_incompatible_close() {
            setUpWindow("uninstall")
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], true)
            qtInterface.setAnswer("isRunning", 1)
            build()
            verify(!item("recCloseButton").visible)
            mouseClick(item("recUninstallButton"))
            compare(qtInterface.callCount("toInvokeExeForUninstall"), 1)
            compare(qtInterface.callCount("toExtractFiles"), 0)
            compare(qtInterface.quitCount(), 0)
        }

        // Where the pointer rests between checks: the title bar's caption, which takes no
        // pointer input. The default spot, the screen's bottom corner, is on the footer whose
        // controls these tests hover.
        parkSpots: 8
        function parkOnCaption() {
            parkPointer(item("recVeltoText"), 10, 5)
        }

        // Builds the screen in one of its states, named by mode and state: "installTerms",
        // "installAccepted", "installRunning", "installEnded", "uninstallReady",
        // "uninstallRunning", "uninstallEnded", "incompatible".
        function bringUp(c_strState) {
            var mode = c_strState === "incompatible" ? "incompatible"
                     : (c_strState.indexOf("install") === 0 ? "install" : "uninstall")
            setUpWindow(mode)
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], true)
            qtInterface.setAnswer("isRunning", /Running$/.test(c_strState) ? 1 : 0)
            build()
            if (mode === "install" && c_strState !== "installTerms") {
                accept()
                tryCompare(item("recInstallButton"), "x", 0, 3000)
            }
            if (/(Running|Ended)$/.test(c_strState))
                keyClick(Qt.Key_Return)
            if (c_strState === "installEnded")
                tryCompare(item("rowLaunchAndClose"), "visible", true, 4000)
            if (c_strState === "uninstallEnded")
                tryCompare(item("recFinishButton"), "visible", true, 4000)
        }

        // Each control's tooltip, and the footer's pointer colour: green while the pointer is
        // over it, black again when it leaves.
        function test_pointer_over_footer_and_strip_data() {
            return [
                { tag: "accept bar", state: "installTerms", target: "recAcceptButton", tooltip: "Terms and Conditions", green: true },
                { tag: "Install", state: "installAccepted", target: "recInstallButton", tooltip: "Installs the Application", green: true },
                { tag: "Restart Now", state: "installEnded", target: "recExitAndRestart", tooltip: "Exits installer and Restarts the system", green: true },
                { tag: "Close of the end row", state: "installEnded", target: "recExitWithoutRestart", tooltip: "Exits Installer", green: true },
                { tag: "Uninstall", state: "uninstallReady", target: "recUninstallButton", tooltip: "Uninstalls the Application", green: true },
                { tag: "Finish", state: "uninstallEnded", target: "recFinishButton", tooltip: "Exits Installer", green: true },
                { tag: "Close of the incompatible case", state: "incompatible", target: "recCloseButton", tooltip: "Exits Installer", green: true },
                { tag: "progress strip, installing", state: "installRunning", target: "recProgressBar", tooltip: "Status of Installation", green: false },
                { tag: "progress strip, uninstalling", state: "uninstallRunning", target: "recProgressBar", tooltip: "Status of Installation", green: false },
            ]
        }

        function test_pointer_over_footer_and_strip(data) {
            bringUp(data.state)
            var target = item(data.target)
            tryVerify(function() { return target.visible && target.height === g_ititlebar_size }, 3000)
            parkOnCaption()
            // Away from the keyboard focus, whose colour is the same green.
            if (target.activeFocus)
                target.focus = false
            if (data.green)
                verify(Qt.colorEqual(target.color, g_strBlackColor))
            mouseMove(target, target.width / 2 + parkStep, target.height / 2)
            compare(baseToolTip.tooltip, data.tooltip)
            verify(baseToolTip.pending)
            if (data.green)
                verify(Qt.colorEqual(target.color, g_strGreenColor), "not green under the pointer")
            parkOnCaption()
            verify(!baseToolTip.pending)
            verify(Qt.colorEqual(target.color, g_strBlackColor), "still coloured after the pointer left")
        }
    }
}
