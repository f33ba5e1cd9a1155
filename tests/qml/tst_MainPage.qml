import QtQuick 2.7
import QtTest 1.2
import "qrc:/Qml"
import "qrc:/Qml/BuildSettings.js" as BuildSettings
import "KeySequences.js" as KeySequences

// The component page on its own: what it offers (asked once, when it is built), the tiles and
// their toggles, the warning bar, and the licence view.
TestWindow {
    id: window

    Component {
        id: pageComponent
        MainPage {
            width: appWidth
            height: 400
            color: g_strTranslucentColor
        }
    }

    DocumentTestCase {
        id: testCase
        name: "MainPage"
        when: windowShown

        documentComponent: pageComponent
        property alias page: testCase.document

        function init() {
            qtInterface.reset()
            window.resetRecords()
            appWidth = 950
            g_iSectionNumber = 2
            g_bStatusOfRaidChckbox = true
            g_bStatusOfRaidMorvoChckbox = true
            g_bEnableUninstallButton = true
        }

        function cleanup() {
            if (page)
                page.destroy()
            page = null
            wait(0)
        }

        function test_tile_width_data() {
            return [
                { tag: "650 wide window", appWidth: 650, tile: 300 },
                { tag: "800 wide window", appWidth: 800, tile: 280 },
                { tag: "950 wide window", appWidth: 950, tile: 280 },
                // A window fitted to a small or highly scaled screen.
                { tag: "602 wide window", appWidth: 602, tile: 298 },
                { tag: "533 wide window", appWidth: 533, tile: 240 },
                { tag: "426 wide window", appWidth: 426, tile: 210 },
                { tag: "400 wide window", appWidth: 400, tile: 197 },
                // The driver's title is at the smallest size here and ends in an ellipsis;
                // the utility's still shrinks to fit.
                { tag: "360 wide window", appWidth: 360, tile: 177, driverElides: true },
            ]
        }

        // Each title ends at the right margin and stays clear of the check box, whatever the
        // tile's width; where it has the room, it keeps its natural width.
        function test_tile_width(data) {
            appWidth = data.appWidth
            build()
            var tiles = [["recKQZRaid", "textKQZRaidTitle", "checkBoxForKQZRaid"],
                         ["recKQZRaidMorvo", "textKQZRaidMorvoTitle", "checkBoxForKQZRaidMorvo"]]
            for (var i = 0; i < tiles.length; ++i) {
                var tile = item(tiles[i][0]), title = item(tiles[i][1]), box = item(tiles[i][2])
                compare(tile.width, data.tile)
                compare(tile.height, 50)
                compare(title.x + title.width, tile.width - 7, tiles[i][1] + " ends at the margin")
                verify(title.x >= box.x + box.width, tiles[i][1] + " runs over the check box")
                verify(title.contentWidth <= title.width + 0.5, tiles[i][1] + " overflows its room")
                if (!(data.driverElides && i === 0))
                    verify(!title.truncated, tiles[i][1] + " is cut short")
                if (title.implicitWidth <= data.tile - 34)
                    compare(title.width, title.implicitWidth)
                verify(tile.mapToItem(page, tile.width, 0).x <= data.appWidth,
                       tiles[i][0] + " leaves the window")
            }
        }

        function test_tiles_shown_data() {
            return [
                { tag: "both offered", raid: true, morvo: true, installed: false, uninstall: false,
                  showRaid: true, showMorvo: true, warning: "" },
                { tag: "driver only", raid: true, morvo: false, installed: false, uninstall: false,
                  showRaid: true, showMorvo: false, warning: "" },
                { tag: "utility installed, nothing offered (uninstall)", raid: false, morvo: false, installed: true, uninstall: true,
                  showRaid: false, showMorvo: true, warning: "" },
                { tag: "uninstall with nothing installed", raid: false, morvo: false, installed: false, uninstall: true,
                  showRaid: false, showMorvo: false, warning: "No uninstallable drivers found" },
                { tag: "install with nothing offered", raid: false, morvo: false, installed: false, uninstall: false,
                  showRaid: false, showMorvo: false, warning: " Drivers are not compatible" },
            ]
        }

        function test_tiles_shown(data) {
            qtInterface.setAnswerFor("toDisplaySupportedDrivers", [1, "/SETKQZ_RAID"], data.raid)
            qtInterface.setAnswerFor("toDisplaySupportedDrivers", [2, "/SETRAIDMORVO"], data.morvo)
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], data.installed)
            qtInterface.setAnswer("getCommandLineArguments", data.uninstall)
            build()
            compare(item("recKQZRaid").visible, data.showRaid)
            compare(item("recKQZRaidMorvo").visible, data.showMorvo)
            compare(item("recWarningForInvalidCommandLine").visible, data.warning !== "")
            if (data.warning !== "") {
                compare(item("textWarningForInvalidCommandLine").text, data.warning)
                compare(item("recWarningForInvalidCommandLine").height, g_ititlebar_size)
                compare(item("recWarningForInvalidCommandLine").y
                        + item("recWarningForInvalidCommandLine").height, page.height)
            }
            if (data.showMorvo && !data.showRaid)
                compare(item("recKQZRaidMorvo").x, 0, "a lone utility tile stands at the left edge")
            if (data.showMorvo && data.showRaid)
                compare(item("recKQZRaidMorvo").x, item("recKQZRaid").width + 5)
        }

        function test_versions_by_os_generation_data() {
            return [
                { tag: "Windows 7 or Vista", old: true, raid: "Version 8.1.0.26", morvo: "Version 8.1.0.70" },
                { tag: "later Windows", old: false, raid: "Version 9.2.0.105", morvo: "Version 9.2.0.105" },
            ]
        }

        function test_versions_by_os_generation(data) {
            qtInterface.setAnswer("getOSVersion", data.old)
            build()
            compare(item("textKQZRaidVersion").text, data.raid)
            compare(item("textKQZRaidMorvoVersion").text, data.morvo)
            compare(item("textKQZRaidTitle").text, "KQZ AHCI Compatible SATA RAID Driver")
            compare(item("textKQZRaidMorvoTitle").text, "KQZ RAIDMorvo2 Utility")
            compare(item("textKQZRaidVersion").Accessible.name, data.raid)
        }

        function test_creation_queries_are_asked_once() {
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], false)
            qtInterface.setAnswer("toDisplaySupportedDrivers", false)
            build()
            verify(!item("recKQZRaidMorvo").visible)
            var asked = qtInterface.callCount("toDisplaySupportedDrivers")
            compare(qtInterface.callCount("getOSVersion"), 2, "once per tile")
            // The installed state changes while the window is open: the page does not follow.
            qtInterface.setAnswer("toDisplaySupportedDrivers", true)
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], true)
            g_iSectionNumber = 1
            g_iSectionNumber = 2
            appWidth = 800
            verify(!item("recKQZRaidMorvo").visible)
            compare(qtInterface.callCount("toDisplaySupportedDrivers"), asked)
            compare(item("textWarningForInvalidCommandLine").text, " Drivers are not compatible")
        }

        function test_toggles_tell_backend_and_window_data() {
            return [
                { tag: "driver once", tile: "recKQZRaid", clicks: 1, calls: [[false]], raid: false, morvo: true, uninstall: true },
                { tag: "driver twice", tile: "recKQZRaid", clicks: 2, calls: [[false], [true]], raid: true, morvo: true, uninstall: true },
                { tag: "utility once", tile: "recKQZRaidMorvo", clicks: 1, calls: [[false]], raid: true, morvo: false, uninstall: false },
                { tag: "utility twice", tile: "recKQZRaidMorvo", clicks: 2, calls: [[false], [true]], raid: true, morvo: true, uninstall: true },
            ]
        }

        function test_toggles_tell_backend_and_window(data) {
            build()
            for (var i = 0; i < data.clicks; ++i)
                mouseClick(item(data.tile))
            var slot = data.tile === "recKQZRaid" ? "getDriverCheckboxStatus" : "getDriverCheckboxStatusForMorvo"
            var other = data.tile === "recKQZRaid" ? "getDriverCheckboxStatusForMorvo" : "getDriverCheckboxStatus"
            compare(qtInterface.callsOf(slot), data.calls)
            compare(qtInterface.callCount(other), 0)
            compare(g_bStatusOfRaidChckbox, data.raid)
            compare(g_bStatusOfRaidMorvoChckbox, data.morvo)
            compare(g_bEnableUninstallButton, data.uninstall)
            compare(item("checkBoxForKQZRaid").bChecked, data.raid)
            compare(item("checkBoxForKQZRaidMorvo").bChecked, data.morvo)
        }

        function test_keys_toggle_and_focus_colour() {
            build()
            var tile = item("recKQZRaid")
            tile.forceActiveFocus()
            verify(Qt.colorEqual(tile.color, g_strHoverColor))
            keyClick(Qt.Key_Space)
            compare(item("checkBoxForKQZRaid").bChecked, false)
            keyClick(Qt.Key_Enter)
            compare(item("checkBoxForKQZRaid").bChecked, true)
            keyClick(Qt.Key_Return)
            compare(item("checkBoxForKQZRaid").bChecked, false)
            compare(qtInterface.callsOf("getDriverCheckboxStatus"), [[false], [true], [false]])
            // A held key toggles once. A later tap toggles again.
            KeySequences.holdKey(testCase, Qt.Key_Space, 4)
            compare(item("checkBoxForKQZRaid").bChecked, true)
            // Five toggles would end where one does: the backend hears of each.
            compare(qtInterface.callsOf("getDriverCheckboxStatus"), [[false], [true], [false], [true]],
                    "the held key toggled more than once")
            wait(300)
            keyClick(Qt.Key_Space)
            compare(item("checkBoxForKQZRaid").bChecked, false)
            keyClick(Qt.Key_Space)
            compare(item("checkBoxForKQZRaid").bChecked, true, "a quick second tap counts")
            verify(Qt.colorEqual(tile.color, g_strHoverColor), "keeps its focus colour")
            // The pointer passes over and leaves: the resting colour, focus or not.
            verify(item("recKQZRaidFocusFrame").visible)
            mouseMove(tile, 10, 10)
            mouseMove(page, page.width - 2, page.height - 2)
            verify(Qt.colorEqual(tile.color, page.strTileColor))
            verify(tile.activeFocus)
            verify(item("recKQZRaidFocusFrame").visible, "the focus no longer shows")
            keyClick(Qt.Key_Tab)
            verify(item("recKQZRaidMorvo").activeFocus)
            verify(Qt.colorEqual(item("recKQZRaidMorvo").color, g_strHoverColor))
            verify(Qt.colorEqual(tile.color, page.strTileColor))
            verify(!item("recKQZRaidFocusFrame").visible)
            verify(item("recKQZRaidMorvoFocusFrame").visible)
        }

        // The pointer over a tile gives the hover colour and the tile's title as the tooltip;
        // leaving gives the tile's own colour back, also to a tile that keeps the focus.
        function test_hover_feeds_the_tooltip_data() {
            return [
                { tag: "driver", tile: "recKQZRaid", title: "KQZ AHCI Compatible SATA RAID Driver", focused: false },
                { tag: "utility", tile: "recKQZRaidMorvo", title: "KQZ RAIDMorvo2 Utility", focused: false },
                { tag: "driver with the focus", tile: "recKQZRaid", title: "KQZ AHCI Compatible SATA RAID Driver", focused: true },
                { tag: "utility with the focus", tile: "recKQZRaidMorvo", title: "KQZ RAIDMorvo2 Utility", focused: true },
            ]
        }

        function test_hover_feeds_the_tooltip(data) {
            build()
            var tile = item(data.tile)
            mouseMove(page, page.width - 3, page.height - 3)
            // A tile asks for the focus when it is built.
            if (data.focused)
                tile.forceActiveFocus()
            else
                tile.focus = false
            compare(tile.activeFocus, data.focused)
            mouseMove(tile, 10, 10)
            verify(Qt.colorEqual(tile.color, g_strHoverColor))
            compare(baseToolTip.tooltip, data.title)
            verify(baseToolTip.pending)
            mouseMove(page, page.width - 2, page.height - 2)
            verify(!baseToolTip.pending)
            verify(Qt.colorEqual(tile.color, page.strTileColor), "keeps the hover colour")
            compare(tile.activeFocus, data.focused)
        }

        function test_tiles_are_checkboxes_for_screen_readers() {
            build()
            var tile = item("recKQZRaid")
            compare(tile.Accessible.role, Accessible.CheckBox)
            compare(tile.Accessible.name, "KQZ AHCI Compatible SATA RAID Driver")
            compare(tile.Accessible.checked, true)
            mouseClick(tile)
            compare(tile.Accessible.checked, false)
        }

        function test_sections_by_number_data() {
            return [
                { tag: "none", section: 0, shown: "" },
                { tag: "licence", section: 1, shown: "recForLictab" },
                { tag: "tiles", section: 2, shown: "recDriverContent" },
                { tag: "system update", section: 3, shown: "recForSystemUpdate" },
                { tag: "out of range", section: 7, shown: "" },
            ]
        }

        function test_sections_by_number(data) {
            build()
            g_iSectionNumber = data.section
            var names = ["recForLictab", "recDriverContent", "recForSystemUpdate"]
            for (var i = 0; i < names.length; ++i)
                compare(item(names[i]).visible, names[i] === data.shown, names[i])
        }

        function test_system_update_sentence_data() {
            return [
                { tag: "650 wide window", appWidth: 650 },
                // A window fitted to a small screen: the sentence shrinks to stay on it.
                { tag: "400 wide window", appWidth: 400 },
            ]
        }

        function test_system_update_sentence(data) {
            appWidth = data.appWidth
            build()
            g_iSectionNumber = 3
            var sentence = item("textForSystemUpdate")
            compare(sentence.strText,
                    "System configuration is not compatible for RAID drivers or applications installation.")
            compare(sentence.iTextSize, 12)
            verify(sentence.bBoldText)
            var text = findChild(sentence, "textCN")
            compare(text.lineCount, 1)
            verify(!text.truncated, "the sentence is cut short")
            var left = text.mapToItem(page, (text.width - text.contentWidth) / 2, 0).x
            verify(left >= -0.5 && left + text.contentWidth <= page.width + 0.5,
                   "the sentence runs off the page")
        }

        function test_licence_blocks() {
            build()
            g_iSectionNumber = 1
            var names = ["textLicenseContent", "textLicenseContent2"]
            for (var i = 0; i < names.length; ++i) {
                var block = item(names[i])
                compare(block.textFormat, Text.RichText)
                compare(block.horizontalAlignment, Text.AlignJustify)
                compare(block.wrapMode, Text.WordWrap)
                verify(block.font.bold)
                compare(block.font.pixelSize, 11)
                compare(block.text.indexOf("<style>a{color:yellow}</style>"), 0)
                verify(block.text.indexOf("<a href=") > 0, "one link per block")
                compare(block.x, 20)
                compare(block.width, page.width * 0.94)
                verify(block.Accessible.name.length > 100)
                verify(block.Accessible.name.indexOf("<") < 0, "a screen reader gets words, not markup")
            }
            var sep = item("recHorizontalSeperator")
            compare(sep.height, 1)
            compare(sep.y, item("textLicenseContent").height)
            compare(item("textLicenseContent2").y, sep.y + 1 + 10)
        }

        function test_licence_scrolls_from_the_keyboard() {
            build()
            g_iSectionNumber = 1
            var view = item("flickableForLicense")
            var end = view.contentHeight - view.height
            verify(view.activeFocusOnTab)
            verify(!item("recLicenseFocusFrame").visible)
            view.forceActiveFocus()
            verify(item("recLicenseFocusFrame").visible)
            var bar = item("scrollBarForLicense")
            // The release of the Tab that brought the focus here leaves the bar shown; the end
            // of a scroll lets it fade as after a drag.
            keyRelease(Qt.Key_Tab)
            verify(bar.active, "still shown after the focus came by Tab")
            keyPress(Qt.Key_Down)
            verify(view.contentY > 0)
            verify(bar.active)
            keyRelease(Qt.Key_Down)
            verify(!bar.active, "fades once the scroll key is let go")
            keyClick(Qt.Key_Up)
            compare(view.contentY, 0)
            keyClick(Qt.Key_Up)
            compare(view.contentY, 0, "a hard stop at the top")
            keyClick(Qt.Key_PageDown)
            compare(view.contentY, Math.min(end, view.height * 0.9))
            keyClick(Qt.Key_End)
            compare(view.contentY, end)
            keyClick(Qt.Key_PageDown)
            compare(view.contentY, end, "a hard stop at the end")
            keyClick(Qt.Key_Home)
            compare(view.contentY, 0)
        }

        function test_licence_link_from_the_keyboard_data() {
            return [{ tag: "Return", key: Qt.Key_Return }, { tag: "keypad Enter", key: Qt.Key_Enter }]
        }

        // Both blocks link to the one licence address; a keyboard user opens it from the view.
        // Space, pressed to page on, starts no browser.
        function test_licence_link_from_the_keyboard(data) {
            build()
            g_iSectionNumber = 1
            var view = item("flickableForLicense")
            view.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(qtInterface.openedUrls(), [])
            keyClick(data.key)
            compare(qtInterface.openedUrls(), [BuildSettings.licenceUrl])
            compare(view.contentY, 0, "the key does not scroll")
            // Held, it opens the address once: the repeats arrive as releases and presses.
            wait(300)
            KeySequences.holdKey(testCase, data.key, 4)
            compare(qtInterface.openedUrls(), [BuildSettings.licenceUrl, BuildSettings.licenceUrl])
            verify(view.activeFocus)
        }

        // Each block's link, clicked, opens the one licence address.
        function test_licence_links_open_the_address_data() {
            return [
                { tag: "first block", block: "textLicenseContent" },
                { tag: "second block", block: "textLicenseContent2" },
            ]
        }

        function test_licence_links_open_the_address(data) {
            build()
            g_iSectionNumber = 1
            var block = item(data.block)
            var link = /<a href="([^"]*)"/.exec(block.text)
            verify(link, "no link in " + data.block)
            block.linkActivated(link[1])
            compare(qtInterface.openedUrls(), [BuildSettings.licenceUrl])
        }

        function test_licence_view() {
            build()
            g_iSectionNumber = 1
            var view = item("flickableForLicense")
            compare(item("recLicAgrmtDiv").y, 20)
            compare(item("recLicAgrmtDiv").height, page.height * 0.9)
            compare(view.boundsBehavior, Flickable.StopAtBounds)
            verify(view.clip)
            compare(view.contentWidth, page.width)
            compare(view.contentHeight, item("textLicenseContent").height + 1 + 10
                    + item("textLicenseContent2").height)
            verify(view.contentHeight > view.height, "the sample licence needs scrolling")
            verify(item("scrollBarForLicense").active, "the scroll bar shows from the start")
            // Scrolled to its end, the last line is in view and the view stops hard.
            view.contentY = view.contentHeight - view.height
            compare(view.contentY + view.height, item("textLicenseContent2").y
                    + item("textLicenseContent2").height)
            mouseWheel(view, view.width / 2, view.height / 2, 0, -360)
            tryCompare(view, "moving", false, 3000)
            compare(view.contentY, view.contentHeight - view.height)
        }
    }
}
