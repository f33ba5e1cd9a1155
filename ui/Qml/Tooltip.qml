import QtQuick 2.7
import QtQuick.Window 2.2

// A borderless popup window with a short text. Its owner sets the text and the scale, places
// it and shows or hides it. It never takes the keyboard or the pointer, so showing it cannot
// steal the focus from the control under the pointer.
Window {
    id: windowToolTip
    objectName: "windowToolTip"

    property string tooltip: ""
    property real windowDPI: 1

    flags: Qt.ToolTip | Qt.FramelessWindowHint | Qt.WindowDoesNotAcceptFocus
           | Qt.WindowTransparentForInput
    // The white background is drawn by recToolTipBackground. The window itself is cleared to
    // transparent so that its surface has an alpha channel like the application window's:
    // where one graphics context serves every window (the basic render loop, as on software
    // OpenGL), a window whose surface format differs from the others' was never painted.
    color: "transparent"
    visible: false
    // Text widths are fractional, window sizes whole pixels: round up so nothing is cut.
    width: Math.ceil(recToolTip.width * windowDPI)
    height: Math.ceil(recToolTip.height * windowDPI)

    Rectangle {
        id: recToolTipBackground
        objectName: "recToolTipBackground"
        anchors.fill: parent
        color: "white"
    }

    DPIScale {
        id: dpiScaleToolTip
        window: windowToolTip
        dpi: windowDPI

        Rectangle {
            id: recToolTip
            objectName: "recToolTip"
            color: "white"
            width: textToolTip.width + 8
            height: textToolTip.height + 8

            Text {
                id: textToolTip
                objectName: "textToolTip"
                anchors.centerIn: parent
                // One line as wide as the text, up to 400 pixels; longer texts wrap.
                width: Math.min(textToolTipMeasure.implicitWidth, 400) + 1
                text: tooltip
                color: "black"
                font.pixelSize: 12
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.ToolTip
                Accessible.name: text
            }
        }

        // Measures the single-line width of the text.
        Text {
            id: textToolTipMeasure
            objectName: "textToolTipMeasure"
            visible: false
            text: tooltip
            font.pixelSize: 12
            Accessible.ignored: true
        }
    }
}
