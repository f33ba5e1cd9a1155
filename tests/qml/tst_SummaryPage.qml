import QtQuick 2.7
import QtTest 1.2
import "qrc:/Qml"

// The result table: hidden until g_bViewLogFile, then asking the registry for each row.
TestWindow {
    id: window

    Component {
        id: tableComponent
        SummaryPage {
            width: appWidth
            height: 400
        }
    }

    DocumentTestCase {
        id: testCase
        name: "SummaryPage"
        when: windowShown

        property alias table: testCase.document

        function init() {
            qtInterface.reset()
            window.resetRecords()
            g_bViewLogFile = false
            g_bBusyindicator = false
            g_bUninstallBusyIndicator = false
            g_bStatusOfRaidChckbox = true
            g_bStatusOfRaidMorvoChckbox = true
        }

        function cleanup() {
            table.destroy()
            table = null
            wait(0)
        }

        function test_the_two_words_data() {
            return [
                { tag: "both installed", raid: true, morvo: true, raidText: "Successful", morvoText: "Successful" },
                { tag: "driver only", raid: true, morvo: false, raidText: "Successful", morvoText: "Failed" },
                { tag: "utility only", raid: false, morvo: true, raidText: "Failed", morvoText: "Successful" },
                { tag: "nothing", raid: false, morvo: false, raidText: "Failed", morvoText: "Failed" },
            ]
        }

        function test_the_two_words(data) {
            table = tableComponent.createObject(window)
            verify(!table.visible)
            compare(table.opacity, 0)
            compare(qtInterface.callCount("isDriverInstalled"), 0, "nothing is asked before it is shown")
            // The state the registry has when the table is shown counts, not the one at start.
            qtInterface.setAnswerFor("isDriverInstalled", ["KQZ_RAID"], data.raid)
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], data.morvo)
            g_bViewLogFile = true
            compare(qtInterface.callsOf("isDriverInstalled"), [["KQZ_RAID"], ["RAIDMORVO"]])
            compare(item("textRaidStatus").strText, data.raidText)
            compare(item("textRaidMorvoStatus").strText, data.morvoText)
            verify(table.visible)
            var shownAt = Date.now()
            tryCompare(table, "opacity", 1, 3000)
            // It fades in: measured to the end, a loaded machine can only make it longer.
            var took = Date.now() - shownAt
            verify(took >= 600 * 0.9, "it faded in in " + took + " ms")
        }

        // Opened while the run is watched, the table says what the registry says then, and
        // what it says once the run has ended; opened after the run, it asks once.
        function test_opened_during_the_run_data() {
            return [
                { tag: "install", flag: "g_bBusyindicator" },
                { tag: "uninstall", flag: "g_bUninstallBusyIndicator" },
            ]
        }

        function test_opened_during_the_run(data) {
            table = tableComponent.createObject(window)
            window[data.flag] = true
            qtInterface.setAnswer("isDriverInstalled", false)
            g_bViewLogFile = true
            compare(item("textRaidStatus").strText, "Failed")
            compare(item("textRaidMorvoStatus").strText, "Failed")
            qtInterface.setAnswerFor("isDriverInstalled", ["KQZ_RAID"], true)
            qtInterface.setAnswerFor("isDriverInstalled", ["RAIDMORVO"], true)
            window[data.flag] = false
            compare(item("textRaidStatus").strText, "Successful")
            compare(item("textRaidMorvoStatus").strText, "Successful")
            compare(qtInterface.callsOf("isDriverInstalled"),
                    [["KQZ_RAID"], ["RAIDMORVO"], ["KQZ_RAID"], ["RAIDMORVO"]])
        }

        // After an install whose child ended in failure, what it was asked to install reads
        // "Failed" even where the registry holds it from before; what it was not asked for, and
        // the rows after a removal, read the registry.
        function test_after_a_failed_child_data() {
            return [
                { tag: "both asked", uninstall: false, raidAsked: true, morvoAsked: true, raidText: "Failed", morvoText: "Failed" },
                { tag: "the driver asked", uninstall: false, raidAsked: true, morvoAsked: false, raidText: "Failed", morvoText: "Successful" },
                { tag: "a removal", uninstall: true, raidAsked: true, morvoAsked: true, raidText: "Successful", morvoText: "Successful" },
            ]
        }

        function test_after_a_failed_child(data) {
            g_bStatusOfRaidChckbox = data.raidAsked
            g_bStatusOfRaidMorvoChckbox = data.morvoAsked
            qtInterface.setAnswer("getCommandLineArguments", data.uninstall)
            qtInterface.setAnswer("isDriverInstalled", true)
            qtInterface.setAnswer("childEndedInFailure", true)
            table = tableComponent.createObject(window)
            g_bViewLogFile = true
            compare(item("textRaidStatus").strText, data.raidText)
            compare(item("textRaidMorvoStatus").strText, data.morvoText)
        }

        function test_rows() {
            table = tableComponent.createObject(window)
            g_bViewLogFile = true
            var rows = ["rowSummaryHeader", "rowRaid", "rowRaidMorvo"]
            for (var i = 0; i < rows.length; ++i) {
                compare(item(rows[i]).height, g_ititlebar_size)
                compare(item(rows[i]).y, i * g_ititlebar_size)
                compare(item(rows[i]).width, table.width)
            }
            compare(item("textDriverHeading").strText, "Driver")
            compare(item("textStatusHeading").strText, "Installation Status")
            compare(item("textRaidName").strText, "KQZ RAID")
            compare(item("textRaidMorvoName").strText, "KQZ RAID Morvo")
            verify(item("textDriverHeading").bBoldText)
            verify(item("textStatusHeading").bBoldText)
            verify(!item("textRaidName").bBoldText)
            compare(item("textRaidStatus").iTextSize, 12)
            compare(item("textRaidStatus").width, table.width / 2)
            compare(item("textRaidStatus").x, table.width / 2)
            verify(Qt.colorEqual(table.color, g_strTranslucentColor))
        }
    }
}
