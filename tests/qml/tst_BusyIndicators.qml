import QtQuick 2.7
import QtTest 1.2
import "qrc:/Qml"

TestWindow {
    id: window

    Item {
        id: installArea
        width: 400
        height: 300
        CustomBusyindicator {
            id: installBusy
        }
    }

    Item {
        id: uninstallArea
        x: 450
        width: 400
        height: 300
        CustomUninstallBusyIndicator {
            id: uninstallBusy
        }
    }

    TestCase {
        name: "BusyIndicators"
        when: windowShown

        function init() {
            window.g_bBusyindicator = false
            window.g_bUninstallBusyIndicator = false
        }

        function indicators_data() {
            return [
                { tag: "install", veil: installBusy, flag: "g_bBusyindicator" },
                { tag: "uninstall", veil: uninstallBusy, flag: "g_bUninstallBusyIndicator" },
            ]
        }

        function test_veilWithoutWheelWhileFlagIsOff_data() { return indicators_data() }
        function test_veilWithoutWheelWhileFlagIsOff(data) {
            compare(data.veil.width, 400)
            compare(data.veil.height, 300)
            compare(String(data.veil.color), "#bb0a0a0a")
            var control = findChild(data.veil, "busyIndicator")
            verify(!control.visible)
            verify(!control.running)
            verify(!findChild(data.veil, "rotationAnimatorWheel").running)
            tryCompare(findChild(data.veil, "itemWheel"), "opacity", 0)
        }

        function test_wheelTurnsOnlyWhileFlagIsOn_data() { return indicators_data() }
        function test_wheelTurnsOnlyWhileFlagIsOn(data) {
            var control = findChild(data.veil, "busyIndicator")
            var animator = findChild(data.veil, "rotationAnimatorWheel")
            window[data.flag] = true
            verify(control.visible)
            verify(control.running)
            verify(animator.running)
            compare(animator.duration, 1500)
            compare(animator.from, 0)
            compare(animator.to, 360)
            verify(animator.loops < 0, "endless")
            tryCompare(findChild(data.veil, "itemWheel"), "opacity", 1)
            window[data.flag] = false
            verify(!animator.running)
            tryCompare(findChild(data.veil, "itemWheel"), "opacity", 0)
        }

        function test_flagsAreIndependent() {
            window.g_bBusyindicator = true
            verify(findChild(installBusy, "busyIndicator").running)
            verify(!findChild(uninstallBusy, "busyIndicator").running)
        }

        function test_wheelPlacement() {
            var control = findChild(installBusy, "busyIndicator")
            var wheel = findChild(installBusy, "itemWheel")
            compare(control.width, 100)
            compare(control.height, 100)
            fuzzyCompare(control.x, (400 - 100) / 2, 0.5)
            var content = control.contentItem
            compare(wheel.width, 100)
            compare(wheel.x, content.width / 2 - 32)
            compare(wheel.y, content.height / 2 - 32)
        }

        // Out to the ring first, then turned about (5, 5) of the dot: the 8 dots lie on one
        // circle, 45 degrees apart (turned first, they would clump together).
        function test_eightDotsOnARing() {
            var wheel = findChild(installBusy, "itemWheel")
            var centres = []
            for (var i = 0; i < 8; ++i) {
                var dot = findChild(wheel, "recDot" + i)
                verify(dot, "dot " + i)
                compare(dot.width, 15)
                compare(dot.height, 15)
                compare(dot.radius, 7)
                compare(String(dot.color), "#228b22")
                centres.push(dot.mapToItem(wheel, 7.5, 7.5))
            }
            // Every dot turns about the same point: (5, 5) of a dot centred in the wheel.
            var pivotX = 50 - 7.5 + 5
            var pivotY = 50 - 7.5 + 5
            var radius = Math.sqrt(Math.pow(centres[0].x - pivotX, 2)
                                   + Math.pow(centres[0].y - pivotY, 2))
            verify(radius > 40, "radius " + radius)
            for (var j = 1; j < 8; ++j) {
                var r = Math.sqrt(Math.pow(centres[j].x - pivotX, 2)
                                  + Math.pow(centres[j].y - pivotY, 2))
                fuzzyCompare(r, radius, 0.01)
                var gap = Math.sqrt(Math.pow(centres[j].x - centres[j - 1].x, 2)
                                    + Math.pow(centres[j].y - centres[j - 1].y, 2))
                // The chord of 45 degrees.
                fuzzyCompare(gap, 2 * radius * Math.sin(Math.PI / 8), 0.01)
            }
            // Dot 0 stands straight above the pivot.
            fuzzyCompare(centres[0].x, pivotX + 2.5, 0.01)
            verify(centres[0].y < pivotY)
        }
    }
}
