import QtQuick 2.7
import QtTest 1.2
import "qrc:/Qml"

TestWindow {
    id: window

    // Controls filled with their pointer areas, as the kit's are. Each area counts its clicks;
    // the later one of a pair lies on top, its right or bottom edge on the first column or row
    // of the other, as the logo lies over the caption strip and the tab row over the tiles.
    component Control: Item {
        property alias area: pointer
        property int clicks: 0
        PointerArea { id: pointer; anchors.fill: parent; onClicked: clicks++ }
    }
    Control { id: right; objectName: "right"; x: 100; width: 100; height: 40 }
    Control { id: left; objectName: "left"; width: 100; height: 40 }
    Control { id: below; objectName: "below"; y: 100; width: 100; height: 40 }
    Control { id: above; objectName: "above"; y: 60; width: 100; height: 40 }

    // One that comes later, partly under another control, as the tiles came under the footer.
    Control { id: late; x: 300; width: 100; height: 100; visible: false }
    Control { id: cover; x: 300; y: 60; width: 100; height: 40 }
    // And one beside the pointer's column, as Restart Now came beside the Close.
    Control { id: lateLeft; x: 500; width: 100; height: 40; visible: false }
    Control { id: lateRight; x: 600; width: 100; height: 40; visible: false }

    DocumentTestCase {
        name: "PointerArea"
        when: windowShown

        function cleanup() {
            late.visible = false
            lateLeft.visible = false
            lateRight.visible = false
        }

        function test_edges_are_the_neighbours_data() {
            return [
                { tag: "left's last column", x: 99, y: 20, area: "left" },
                { tag: "right's first column", x: 100, y: 20, area: "right" },
                { tag: "above's last row", x: 50, y: 99, area: "above" },
                { tag: "below's first row", x: 50, y: 100, area: "below" },
            ]
        }

        function test_edges_are_the_neighbours(data) {
            var areas = [left, right, above, below]
            var before = areas.map(function(area) { return area.clicks })
            mouseMove(window, data.x + 1, data.y)
            mouseClick(window, data.x, data.y)
            for (var i = 0; i < areas.length; ++i)
                compare(areas[i].clicks - before[i], areas[i].objectName === data.area ? 1 : 0,
                        areas[i].objectName)
        }

        // Shown under a resting pointer, an area is hovered as the window tells it, after its
        // neighbours and what covers it have had their say: not where the pointer is on
        // another control, and it hears of the pointer leaving.
        function test_shown_under_a_resting_pointer_data() {
            return [
                { tag: "in the open", x: 350, y: 20, shown: [late], hovered: late },
                { tag: "under a cover", x: 350, y: 80, shown: [late], hovered: cover },
                { tag: "on the shared edge", x: 600, y: 20, shown: [lateLeft, lateRight], hovered: lateRight },
            ]
        }

        function test_shown_under_a_resting_pointer(data) {
            windowSystemPointer.move(window, data.x - 1, data.y)
            windowSystemPointer.move(window, data.x, data.y)
            for (var i = 0; i < data.shown.length; ++i)
                data.shown[i].visible = true
            tryVerify(function() { return data.hovered.area.containsMouse }, 1000,
                      "the area under the pointer is told of it")
            var all = [late, cover, lateLeft, lateRight]
            for (var j = 0; j < all.length; ++j) {
                if (all[j] !== data.hovered)
                    verify(!all[j].area.containsMouse, "another area holds the pointer")
            }
            windowSystemPointer.move(window, 900, 300)
            for (var k = 0; k < all.length; ++k)
                verify(!all[k].area.containsMouse, "an area missed the pointer leaving")
        }

        // Wanted off, as a disabled button has it, it takes no hover once shown either.
        function test_hover_not_wanted() {
            late.area.bHoverWanted = false
            windowSystemPointer.move(window, 349, 20)
            windowSystemPointer.move(window, 350, 20)
            late.visible = true
            wait(50)
            waitForRendering(window)
            verify(!late.area.containsMouse)
            late.area.bHoverWanted = true
            mouseMove(window, 351, 20)
            verify(late.area.containsMouse)
        }
    }
}
