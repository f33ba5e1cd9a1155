import QtQuick 2.7
import QtTest 1.2
import "qrc:/Qml"

TestWindow {
    id: window

    SmallIconButton {
        id: button
        x: 40
        y: 40
        width: 40
        height: 52
        icon: "qrc:/img/close.png"
        glowValue: 18
        tooltip: qsTr("Close")
    }

    SmallIconButton {
        id: otherButton
        x: 200
        y: 40
        width: 40
        height: 52
        icon: "qrc:/img/minimize.png"
    }

    SignalSpy { id: clickedSpy; target: button; signalName: "buttonClicked" }

    DocumentTestCase {
        name: "SmallIconButton"
        when: windowShown

        function glowOf(item) {
            return String(findChild(item, "glowIcon").color)
        }

        function waitForGlow(item, colour) {
            tryVerify(function() { return glowOf(item) === colour }, 5000,
                      "glow " + glowOf(item) + " instead of " + colour)
        }

        function init() {
            parkPointer(window)
            window.resetRecords()
            button.enabled = true
            button.focus = false
            otherButton.forceActiveFocus()
            otherButton.focus = false
            button.state = ""
            clickedSpy.clear()
            waitForGlow(button, "#40ffffff")
        }

        function test_defaults() {
            compare(button.glowValue, 18)
            compare(otherButton.glowValue, 15)
            compare(otherButton.quickAnimationDuration, 100)
            compare(otherButton.iconWidth, 40 - 15)
            compare(otherButton.iconHeight, 52 - 15)
            compare(otherButton.bgColor, "transparent")
            compare(otherButton.bgHoverColor, "#10ffffff")
            verify(otherButton.activeFocusOnTab)
            var glow = findChild(otherButton, "glowIcon")
            compare(glow.radius, 15)
            compare(glow.samples, 40)
            compare(findChild(otherButton, "imageIcon").fillMode, Image.PreserveAspectFit)
        }

        function test_hoverGlowsWhite() {
            mouseMove(button, 5, 5)
            compare(button.state, "mouse-over")
            waitForGlow(button, "#ffffff")
        }

        function test_pressRemovesGlowUntilRelease() {
            mouseMove(button, 5, 5)
            waitForGlow(button, "#ffffff")
            mousePress(button)
            compare(button.state, "mouse-pressed")
            waitForGlow(button, "#00ffffff")
            mouseRelease(button)
            // The click took the focus, which keeps the glow white.
            verify(button.activeFocus)
            compare(button.state, "focused")
            waitForGlow(button, "#ffffff")
            compare(clickedSpy.count, 1)
        }

        function test_leavingFocusedButtonReturnsToBase() {
            button.forceActiveFocus()
            waitForGlow(button, "#ffffff")
            mouseMove(button, 5, 5)
            parkPointer(window)
            verify(button.activeFocus)
            compare(button.state, "")
            waitForGlow(button, "#40ffffff")
        }

        function test_keyboardFocusGlows() {
            button.forceActiveFocus()
            compare(button.state, "focused")
            waitForGlow(button, "#ffffff")
            keyClick(Qt.Key_Space)
            compare(clickedSpy.count, 1)
        }

        function test_disabledShowsNoHover() {
            button.enabled = false
            mouseMove(button, 5, 5)
            mouseMove(button, 6, 6)
            verify(!button.isButtonHover)
            compare(button.state, "disabled")
            compare(baseToolTip.showCount, 0)
        }

        // A button that cannot be used looks it: no glow and a dimmed icon, and back to its
        // base look once enabled again.
        function test_disabledIsDimmed() {
            var icon = findChild(button, "itemIcon")
            compare(icon.opacity, 1)
            button.enabled = false
            waitForGlow(button, "#00ffffff")
            tryCompare(icon, "opacity", button.disabledIconOpacity)
            button.enabled = true
            compare(button.state, "")
            waitForGlow(button, "#40ffffff")
            tryCompare(icon, "opacity", 1)
        }

        // The title bar's close is disabled under the pointer when Install starts a run: the
        // pointer area then reports an exit, which must not bring back the usable look.
        function test_disabledUnderThePointerIsDimmed_data() {
            return [{ tag: "without the focus", focused: false },
                    { tag: "with the focus", focused: true }]
        }

        function test_disabledUnderThePointerIsDimmed(data) {
            var icon = findChild(button, "itemIcon")
            if (data.focused)
                button.forceActiveFocus()
            mouseMove(button, 5, 5)
            waitForGlow(button, "#ffffff")
            button.enabled = false
            compare(button.state, "disabled")
            waitForGlow(button, "#00ffffff")
            tryCompare(icon, "opacity", button.disabledIconOpacity)
            mouseMove(button, 6, 6)
            compare(button.state, "disabled")
            button.enabled = true
            verify(button.state !== "disabled")
            tryCompare(icon, "opacity", 1)
        }

        // Held on the close as Install starts a run from the keyboard: the disabled button loses
        // the press without a release, and must not keep the pressed look once enabled again.
        function test_pressLostToDisablingIsForgotten() {
            mouseMove(button, 5, 5)
            mousePress(button, 5, 5)
            verify(button.isButtonPressed)
            button.enabled = false
            mouseRelease(button, 5, 5)
            mouseMove(otherButton, 5, 5)
            button.enabled = true
            verify(!button.isButtonPressed)
            verify(button.state !== "mouse-pressed")
            waitForGlow(button, "#40ffffff")
            mouseMove(button, 5, 5)
            verify(button.isButtonHover)
            waitForGlow(button, "#ffffff")
            compare(clickedSpy.count, 0)
        }

        function test_glowChangesAreAnimated() {
            button.quickAnimationDuration = 1500
            mouseMove(button, 5, 5)
            // Part way: neither the old nor the new colour yet.
            tryVerify(function() {
                var colour = glowOf(button)
                return colour !== "#40ffffff" && colour !== "#ffffff"
            }, 1500)
            waitForGlow(button, "#ffffff")
            button.quickAnimationDuration = 100
        }

        function test_ownerResetsState() {
            button.forceActiveFocus()
            mouseMove(button, 5, 5)
            mouseClick(button)
            button.state = ""
            waitForGlow(button, "#40ffffff")
        }

        function test_hoverFillFollowsOwnerFlag() {
            var fill = findChild(button, "recHover")
            verify(!fill.visible)
            button.isBtnHover = true
            verify(fill.visible)
            compare(String(fill.color), "#696969")
            button.isBtnHover = false
        }

        function test_accessibleButton() {
            compare(button.Accessible.role, Accessible.Button)
            compare(button.Accessible.name, "Close")
        }
    }
}
