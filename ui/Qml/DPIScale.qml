import QtQuick 2.7
import QtQuick.Window 2.2

// The root of a window's content: laid out in unscaled units and scaled by dpi about its
// top-left corner to fill the window.
Item {
    id: dpiRoot
    objectName: "dpiRoot"

    property Window window: null
    property real dpi: 1
    readonly property bool isWindowMaximzied: window !== null
                                               && window.visibility === Window.Maximized
    readonly property int windowMargin: isWindowMaximzied ? 8 : 0

    x: windowMargin
    y: windowMargin
    width: window ? (window.width - 2 * windowMargin) / dpi : 0
    height: window ? (window.height - 2 * windowMargin) / dpi : 0
    transform: Scale {
        origin.x: 0
        origin.y: 0
        xScale: dpi
        yScale: dpi
    }
}
