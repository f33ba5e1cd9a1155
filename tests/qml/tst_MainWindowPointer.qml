import QtQuick 2.7
import QtQuick.Window 2.2
import QtTest 1.2

// The shared tooltip's delay and placement, and the window drag, on the real main.qml.
Item {
    id: root
    width: 10
    height: 10

    DocumentTestCase {
        id: testCase
        name: "MainWindowPointer"
        when: windowShown

        property var window: null
        // From above the window's content item, so that what lies outside it is found too.
        itemRoot: window ? window.contentItem.parent : null
        property var toolTip: null
        property real shownAt: 0

        function noteShown() {
            if (toolTip.visible)
                shownAt = Date.now()
        }

        function init() {
            qtInterface.reset()
            qtInterface.setAnswer("getScreenHeight", 1040)
            var component = Qt.createComponent("qrc:/Qml/main.qml")
            compare(component.status, Component.Ready, component.errorString())
            window = component.createObject(null)
            verify(window)
            tryVerify(function() { return window.visible })
            toolTip = item("baseToolTip")
            toolTip.visibleChanged.connect(noteShown)
            shownAt = 0
        }

        function cleanup() {
            toolTip.visibleChanged.disconnect(noteShown)
            toolTip.hidett()
            window.destroy()
            window = null
        }

        function test_showsAfterTheDelay() {
            toolTip.tooltip = "Close"
            var started = Date.now()
            toolTip.showtt()
            verify(!toolTip.visible)
            tryVerify(function() { return toolTip.visible }, 5000)
            // The timer is driven by the frame clock: allow it a frame early.
            verify(shownAt - started >= 800 - 20, "shown after " + (shownAt - started) + " ms")
        }

        // Both wait part of the delay; a machine that stalls past it spoils the attempt, so
        // they try again rather than fail.
        function test_secondShowRestartsTheDelay() {
            toolTip.tooltip = "Close"
            var restarted = 0
            for (var attempt = 0; attempt < 3 && !restarted; ++attempt) {
                toolTip.hidett()
                toolTip.showtt()
                wait(500)
                if (!toolTip.visible) {
                    restarted = Date.now()
                    toolTip.showtt()
                }
            }
            verify(restarted, "the machine stalled in every attempt")
            tryVerify(function() { return toolTip.visible }, 5000)
            verify(shownAt - restarted >= 800 - 20,
                   "shown " + (shownAt - restarted) + " ms after the second showtt()")
        }

        function test_hideCancelsPendingShow() {
            toolTip.tooltip = "Close"
            var cancelled = false
            for (var attempt = 0; attempt < 3 && !cancelled; ++attempt) {
                toolTip.hidett()
                shownAt = 0
                var started = Date.now()
                toolTip.showtt()
                wait(300)
                cancelled = !toolTip.visible && Date.now() - started < 700
                toolTip.hidett()
            }
            verify(cancelled, "the machine stalled in every attempt")
            verify(!item("bttTimer").running)
            wait(1000)
            verify(!toolTip.visible)
            compare(shownAt, 0)
        }

        function test_hideHidesShownTooltip() {
            toolTip.tooltip = "Close"
            toolTip.showtt()
            tryVerify(function() { return toolTip.visible }, 5000)
            toolTip.hidett()
            verify(!toolTip.visible)
        }

        function test_placement_data() {
            var w = Screen.desktopAvailableWidth
            var h = Screen.desktopAvailableHeight
            return [
                { tag: "beside the pointer", mx: 100, my: 100, right: false, bottom: false },
                { tag: "near the right edge", mx: w - 20, my: 100, right: true, bottom: false },
                { tag: "near the bottom edge", mx: 100, my: h - 10, right: false, bottom: true },
                { tag: "in the bottom right corner", mx: w - 5, my: h - 5, right: true, bottom: true },
            ]
        }

        function test_placement(data) {
            qtInterface.setAnswer("getMouseX", data.mx)
            qtInterface.setAnswer("getMouseY", data.my)
            toolTip.tooltip = "Close"
            toolTip.showtt()
            tryVerify(function() { return toolTip.visible }, 5000)
            var tX = data.mx + 8
            var tY = data.my + 24
            compare(toolTip.x, data.right ? tX - toolTip.width - 10 : tX)
            compare(toolTip.y, data.bottom ? Screen.desktopAvailableHeight - toolTip.height - 5 : tY)
            verify(qtInterface.callCount("getMouseX") >= 1)
        }

        // Drags by the caption area of the title strip, as a user does.
        function drag(dx, dy) {
            var area = item("mouseAreaForDragWindow")
            var startX = area.width / 2
            var startY = area.height / 2
            mousePress(area, startX, startY)
            mouseMove(area, startX + dx, startY + dy, -1, Qt.LeftButton)
            mouseRelease(area, startX + dx, startY + dy)
        }

        function test_dragAreaCoversTitleStrip() {
            var area = item("mouseAreaForDragWindow")
            var topLeft = area.mapToItem(null, 0, 0)
            compare(topLeft.x, 0)
            compare(topLeft.y, 0)
            compare(area.width, window.width)
            compare(area.height, window.g_ititlebar_size)
        }

        function test_dragLimits_data() {
            // screenHeight 1040: the top edge must stay below 936 (90 %).
            return [
                { tag: "sideways, unlimited", x: 100, y: 100, dx: -500, dy: 0, toX: -400, toY: 100 },
                { tag: "down", x: 100, y: 100, dx: 0, dy: 200, toX: 100, toY: 300 },
                { tag: "up", x: 100, y: 300, dx: 0, dy: -200, toX: 100, toY: 100 },
                { tag: "above the top pins to 0", x: 100, y: 100, dx: 0, dy: -300, toX: 100, toY: 0 },
                { tag: "exactly to the top", x: 100, y: 100, dx: 0, dy: -100, toX: 100, toY: 0 },
                { tag: "to 90 % is refused", x: 100, y: 100, dx: 0, dy: 836, toX: 100, toY: 100 },
                { tag: "beyond 90 % is refused", x: 100, y: 100, dx: 0, dy: 2000, toX: 100, toY: 100 },
                { tag: "just above 90 %", x: 100, y: 100, dx: 0, dy: 835, toX: 100, toY: 935 },
            ]
        }

        function test_dragLimits(data) {
            window.x = data.x
            window.y = data.y
            tryCompare(window, "y", data.y)
            drag(data.dx, data.dy)
            compare(window.x, data.toX)
            compare(window.y, data.toY)
        }

        function test_pressAloneDoesNotMove() {
            window.x = 200
            window.y = 200
            tryCompare(window, "y", 200)
            var area = item("mouseAreaForDragWindow")
            // Press far from the previous press: the area reports the new point first.
            mousePress(area, 10, 5)
            mouseRelease(area, 10, 5)
            mousePress(area, area.width - 10, area.height - 5)
            compare(window.x, 200)
            compare(window.y, 200)
            mouseRelease(area, area.width - 10, area.height - 5)
            compare(window.x, 200)
        }

        function test_titleBarButtonsDoNotMoveWindow_data() {
            return [
                { tag: "logo", button: "logoButton" },
                { tag: "minimise", button: "recAppMinimize" },
                { tag: "close", button: "recAppClose" },
            ]
        }

        function test_titleBarButtonsDoNotMoveWindow(data) {
            window.x = 200
            window.y = 200
            tryCompare(window, "y", 200)
            var button = item(data.button)
            // Press on the button and drag off it, so that no click follows.
            mousePress(button, button.width / 2, button.height / 2)
            mouseMove(button, button.width / 2 + 60, button.height / 2 + 60, -1, Qt.LeftButton)
            mouseMove(button, button.width / 2 + 120, button.height / 2 + 120, -1, Qt.LeftButton)
            mouseRelease(button, button.width / 2 + 120, button.height / 2 + 120)
            compare(window.x, 200)
            compare(window.y, 200)
            compare(qtInterface.quitCount(), 0)
        }
    }
}
