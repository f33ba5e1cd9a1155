import QtQuick 2.7
import QtQuick.Window 2.2
import QtTest 1.2
import "qrc:/Qml"

TestWindow {
    id: window

    Window {
        id: scaledWindow
        width: 300
        height: 200

        DPIScale {
            id: dpiRoot
            window: scaledWindow
            dpi: 1.5
        }
    }

    TestCase {
        name: "DPIScale"
        when: windowShown

        function test_followsWindowInUnscaledUnits() {
            compare(dpiRoot.objectName, "dpiRoot")
            verify(!dpiRoot.isWindowMaximzied)
            compare(dpiRoot.windowMargin, 0)
            compare(dpiRoot.x, 0)
            compare(dpiRoot.y, 0)
            fuzzyCompare(dpiRoot.width, 200, 0.01)
            fuzzyCompare(dpiRoot.height, 200 / 1.5, 0.01)
            scaledWindow.width = 450
            fuzzyCompare(dpiRoot.width, 300, 0.01)
            scaledWindow.width = 300
        }

        function test_withoutWindowIsEmpty() {
            var orphan = Qt.createQmlObject('import "qrc:/Qml"; DPIScale {}', window)
            compare(orphan.width, 0)
            compare(orphan.dpi, 1)
            orphan.destroy()
        }
    }
}
