import QtQuick 2.7
import QtQuick.Window 2.2
import QtTest 1.2
import "qrc:/Qml"

TestWindow {
    id: window

    Tooltip {
        id: toolTip
    }

    TestCase {
        name: "Tooltip"
        when: windowShown

        function singleLineWidth() {
            return findChild(toolTip.contentItem, "textToolTipMeasure").implicitWidth
        }

        function init() {
            toolTip.windowDPI = 1
            toolTip.tooltip = ""
            toolTip.visible = false
        }

        function test_hiddenPopupThatTakesNoInput() {
            verify(!toolTip.visible)
            verify(toolTip.flags & Qt.ToolTip)
            verify(toolTip.flags & Qt.FramelessWindowHint)
            verify(toolTip.flags & Qt.WindowDoesNotAcceptFocus)
            verify(toolTip.flags & Qt.WindowTransparentForInput)
            // White, drawn over a transparent window (see Tooltip.qml).
            compare(String(findChild(toolTip.contentItem, "recToolTipBackground").color), "#ffffff")
            compare(findChild(toolTip.contentItem, "recToolTipBackground").anchors.fill, toolTip.contentItem)
        }

        function test_shortTextGivesOneFittingLine() {
            toolTip.tooltip = "Close"
            var text = findChild(toolTip.contentItem, "textToolTip")
            compare(text.lineCount, 1)
            compare(text.font.pixelSize, 12)
            compare(String(text.color), "#000000")
            fuzzyCompare(text.width, singleLineWidth() + 1, 0.01)
            // Exactly as wide as the text plus 9, rounded up to whole pixels.
            fuzzyCompare(toolTip.width, singleLineWidth() + 9, 1)
            fuzzyCompare(toolTip.height, text.height + 8, 1)
        }

        function test_longTextWrapsAt401() {
            var words = []
            for (var i = 0; i < 40; ++i)
                words.push("component")
            toolTip.tooltip = words.join(" ")
            verify(singleLineWidth() > 400)
            var text = findChild(toolTip.contentItem, "textToolTip")
            compare(text.width, 401)
            verify(text.lineCount > 1)
            verify(text.contentWidth <= 401)
            compare(toolTip.width, 409)
        }

        function test_scaleEnlargesWindowAndText_data() {
            return [
                { tag: "scale 1", dpi: 1 },
                { tag: "scale 1.5", dpi: 1.5 },
                { tag: "scale 1.92", dpi: 1.92 },
            ]
        }

        function test_scaleEnlargesWindowAndText(data) {
            toolTip.tooltip = "https://www.example.com/"
            toolTip.windowDPI = data.dpi
            var rec = findChild(toolTip.contentItem, "recToolTip")
            var root = findChild(toolTip.contentItem, "dpiRoot")
            fuzzyCompare(toolTip.width, rec.width * data.dpi, 1)
            fuzzyCompare(toolTip.height, rec.height * data.dpi, 1)
            compare(root.dpi, data.dpi)
            // The content keeps its unscaled size and is scaled about its top-left corner.
            var corner = rec.mapToItem(toolTip.contentItem, rec.width, rec.height)
            fuzzyCompare(corner.x, rec.width * data.dpi, 0.5)
            fuzzyCompare(corner.y, rec.height * data.dpi, 0.5)
            fuzzyCompare(root.width, toolTip.width / data.dpi, 0.01)
        }

        function test_readable() {
            toolTip.tooltip = "Minimize"
            var text = findChild(toolTip.contentItem, "textToolTip")
            compare(text.Accessible.name, "Minimize")
        }
    }
}
