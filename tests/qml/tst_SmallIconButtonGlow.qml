import QtQuick 2.7
import QtTest 1.2
import "qrc:/Qml"

// The glow and the colour overlay as pictures computed once: where the glow sits, how its
// colour shows, when the overlay is asked for, and that nothing is asked for without an icon.
TestWindow {
    id: window

    SmallIconButton {
        id: closeButton
        x: 100
        y: 40
        width: 40
        height: 52
        icon: "qrc:/img/close.png"
        iconWidth: 48
        iconHeight: 20
        glowValue: 18
    }

    SmallIconButton {
        id: emptyButton
        x: 300
        y: 40
        width: 40
        height: 52
    }

    TestCase {
        name: "SmallIconButtonGlow"
        when: windowShown

        function glowImage(button) {
            return findChild(button, "imageGlow")
        }

        function init() {
            closeButton.glowValue = 18
            closeButton.state = ""
            tryVerify(function() {
                return String(findChild(closeButton, "glowIcon").color) === "#40ffffff"
            }, 5000)
        }

        function test_pictureCoversTheBlurReach_data() {
            return [
                { tag: "close button's radius", radius: 18 },
                { tag: "minimize button's radius", radius: 12 },
                { tag: "logo's radius", radius: 40 },
            ]
        }

        function test_pictureCoversTheBlurReach(data) {
            closeButton.glowValue = data.radius
            var image = glowImage(closeButton)
            tryCompare(image, "status", Image.Ready, 5000)
            compare(image.x, -data.radius)
            compare(image.y, -data.radius)
            compare(image.width, 48 + 2 * data.radius)
            compare(image.height, 20 + 2 * data.radius)
            // The picture's own size, shown one to one.
            compare(image.implicitWidth, image.width)
            compare(image.implicitHeight, image.height)
        }

        function test_colourShowsAsOpacity_data() {
            return [
                { tag: "base", state: "", colour: "#40ffffff", opacity: 0x40 / 255 },
                { tag: "pointer over", state: "mouse-over", colour: "#ffffff", opacity: 1 },
                { tag: "focused", state: "focused", colour: "#ffffff", opacity: 1 },
                { tag: "pressed", state: "mouse-pressed", colour: "#00ffffff", opacity: 0 },
            ]
        }

        function test_colourShowsAsOpacity(data) {
            closeButton.state = data.state
            var glow = findChild(closeButton, "glowIcon")
            tryVerify(function() { return String(glow.color) === data.colour }, 5000)
            fuzzyCompare(glowImage(closeButton).opacity, data.opacity, 0.002)
        }

        function test_iconAboveItsGlow() {
            var icon = findChild(closeButton, "itemIcon")
            var glow = findChild(closeButton, "glowIcon")
            verify(icon.visible)
            compare(icon.parent, glow.parent)
            var children = icon.parent.children
            var iconIndex = -1, glowIndex = -1
            for (var i = 0; i < children.length; ++i) {
                if (children[i] === icon)
                    iconIndex = i
                if (children[i] === glow)
                    glowIndex = i
            }
            verify(glowIndex >= 0 && glowIndex < iconIndex, glowIndex + " / " + iconIndex)
            compare(icon.z, glow.z)
        }

        function test_noIconAsksForNothing() {
            compare(String(glowImage(emptyButton).source), "")
            compare(glowImage(emptyButton).status, Image.Null)
            compare(findChild(emptyButton, "imageIcon").status, Image.Null)
        }

        // The tinted icon is computed only while the overlay is on, and stands in for the
        // plain icon, turned as the icon is.
        function test_overlayAskedForOnlyWhenOn() {
            var tinted = findChild(closeButton, "colorOverlayIcon")
            var plain = findChild(closeButton, "imageIcon")
            compare(String(tinted.source), "")
            compare(tinted.visible, false)
            closeButton.overlayColor = "#80ff0000"
            closeButton.iconRotation = 90
            closeButton.colorOverlay = true
            tryCompare(tinted, "status", Image.Ready, 5000)
            verify(String(tinted.source).indexOf("image://tint/icon?") === 0, tinted.source)
            verify(String(tinted.source).indexOf("color=%2380ff0000") > 0, tinted.source)
            compare(tinted.visible, true)
            compare(plain.visible, false)
            compare(plain.status, Image.Null)
            compare(tinted.rotation, 90)
            closeButton.colorOverlay = false
            compare(String(tinted.source), "")
            compare(plain.visible, true)
            closeButton.iconRotation = 0
            closeButton.overlayColor = ""
        }
    }
}
