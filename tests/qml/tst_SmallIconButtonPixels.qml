// run: xvfb
import QtQuick 2.7
import QtTest 1.2
import "qrc:/Qml"

// What the glow and the colour overlay draw, in a real window under a private X server with
// the program's renderer: both are pictures computed once (image://glow, image://tint).
TestWindow {
    id: window

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    SmallIconButton {
        id: plainButton
        x: 40
        y: 40
        width: 60
        height: 60
        iconWidth: 40
        iconHeight: 40
        icon: "qrc:/img/close.png"
    }

    SmallIconButton {
        id: tintedButton
        x: 200
        y: 40
        width: 60
        height: 60
        iconWidth: 40
        iconHeight: 40
        icon: "qrc:/img/close.png"
        colorOverlay: true
        overlayColor: "#ff0000"
    }

    SmallIconButton {
        id: disabledButton
        x: 360
        y: 40
        width: 60
        height: 60
        iconWidth: 40
        iconHeight: 40
        icon: "qrc:/img/close.png"
        colorOverlay: true
        overlayColor: "#f8ffffff"
        enabled: false
    }

    TestCase {
        name: "SmallIconButtonPixels"
        when: windowShown

        // The brightest pixel of a box, as [red, green, blue] in 0..1.
        function brightest(image, x0, y0, w, h) {
            var best = [0, 0, 0]
            for (var x = x0; x < x0 + w; ++x) {
                for (var y = y0; y < y0 + h; ++y) {
                    var c = image.pixel(x, y)
                    if (c.r + c.g + c.b > best[0] + best[1] + best[2])
                        best = [c.r, c.g, c.b]
                }
            }
            return best
        }

        function test_iconDrawnThroughGlow() {
            var icon
            tryVerify(function() {
                icon = brightest(grabImage(window), 50, 50, 40, 40)
                return icon[0] > 0.9 && icon[1] > 0.9 && icon[2] > 0.9
            }, 3000, "icon not drawn")
        }

        function test_overlayTintsIcon() {
            var icon
            tryVerify(function() {
                icon = brightest(grabImage(window), 210, 50, 40, 40)
                return icon[0] > 0.9 && icon[1] < 0.3 && icon[2] < 0.3
            }, 3000, "icon not tinted red")
        }

        function test_disabledIconDimmed() {
            // Once its look has settled: the icon drawn, but far from the white of an enabled
            // one, and the notch between the cross's upper arms, lit only by a glow, dark (the
            // enabled tinted button's faint glow lights its own).
            tryCompare(findChild(disabledButton, "itemIcon"), "opacity",
                       disabledButton.disabledIconOpacity)
            tryVerify(function() {
                return String(findChild(disabledButton, "glowIcon").color) === "#00ffffff"
            }, 2000)
            var icon, notch
            tryVerify(function() {
                var image = grabImage(window)
                icon = brightest(image, 370, 50, 40, 40)
                notch = brightest(image, 388, 55, 4, 4)
                return icon[0] > 0.3 && icon[0] < 0.5 && notch[0] === 0
            }, 3000, "the disabled icon is not dimmed, or its notch is lit")
            verify(brightest(grabImage(window), 228, 55, 4, 4)[0] > 0.05,
                   "no base glow to compare with")
        }

        function test_focusGlowBrightensSurroundings() {
            // In the notch between the cross's upper arms only the glow can light a pixel.
            var before = brightest(grabImage(window), 68, 55, 4, 4)
            plainButton.forceActiveFocus()
            tryVerify(function() {
                return String(findChild(plainButton, "glowIcon").color) === "#ffffff"
            }, 2000)
            tryVerify(function() {
                return brightest(grabImage(window), 68, 55, 4, 4)[0] > before[0] + 0.2
            }, 3000, "the focus glow did not brighten the notch from " + before)
        }
    }
}
