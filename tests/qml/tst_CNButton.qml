import QtQuick 2.7
import QtTest 1.2
import "qrc:/Qml"
import "KeySequences.js" as KeySequences

TestWindow {
    id: window

    CNButton {
        id: button
        x: 10
        y: 10
        width: 120
        height: g_ititlebar_size
        strText: qsTr("License Agreement")
        strTextColor: g_strTxtColor
        iTextSize: 12

        // What an owner adds (the tab's selection marker) stays beneath the caption.
        Rectangle {
            id: marker
            anchors.fill: parent
            color: g_strRedColor
        }
    }

    SignalSpy {
        id: clickedSpy
        target: button
        signalName: "buttonClicked"
    }

    TestCase {
        id: testCase
        name: "CNButton"
        when: windowShown

        function init() {
            window.resetRecords()
            clickedSpy.clear()
            button.focus = false
            // Two different points: the toolkit drops a move to where the pointer already is,
            // and a click does not count as having moved there.
            mouseMove(window, window.width - 2, window.height - 2)
            mouseMove(window, window.width - 1, window.height - 1)
        }

        function test_activationKeys_data() {
            return [
                { tag: "Space", key: Qt.Key_Space },
                { tag: "Return", key: Qt.Key_Return },
                { tag: "keypad Enter", key: Qt.Key_Enter },
            ]
        }

        function test_activationKeys(data) {
            button.forceActiveFocus()
            keyPress(data.key)
            keyRelease(data.key)
            compare(clickedSpy.count, 1)
        }

        // Held, as X11 repeats a key on a busy machine: after the repeat delay, a release and
        // a press each, which the toolkit does not flag. A later tap activates again.
        function test_heldKeyActivatesOnce(data) {
            button.forceActiveFocus()
            KeySequences.holdKey(testCase, data.key, 4)
            compare(clickedSpy.count, 1)
            wait(300)
            keyClick(data.key)
            compare(clickedSpy.count, 2)
        }

        function test_heldKeyActivatesOnce_data() {
            return test_activationKeys_data()
        }

        function test_keysNeedFocus() {
            keyClick(Qt.Key_Space)
            compare(clickedSpy.count, 0)
        }

        function test_clickEmitsWithoutTakingFocus() {
            mouseMove(button, 1, 1)
            mouseClick(button)
            compare(clickedSpy.count, 1)
            verify(!button.activeFocus)
        }

        function test_fillFollowsFocus() {
            compare(String(button.color), "#000000")
            button.forceActiveFocus()
            compare(String(button.color), "#696969")
        }

        function test_hoverShowsLayerAndFeedsTooltip() {
            var layer = findChild(button, "recHoverLayer")
            verify(!layer.visible)
            mouseMove(button, 5, 5)
            verify(layer.visible)
            compare(baseToolTip.tooltip, "License Agreement")
            compare(baseToolTip.showCount, 1)
            verify(baseToolTip.pending)
            mouseMove(window, window.width - 3, window.height - 3)
            verify(!layer.visible)
            verify(!baseToolTip.pending)
        }

        // The focus fill lies beneath the owner's marker; the frame shows the focus above it.
        function test_focusFrameAboveOwnersChildren() {
            var frame = findChild(button, "recFocusFrame")
            verify(!frame.visible)
            verify(frame.z > marker.z)
            button.forceActiveFocus()
            verify(frame.visible)
            compare(frame.border.width, 1)
            verify(Qt.colorEqual(frame.border.color, g_strLightColor))
            compare(frame.opacity, 0.5)
            button.focus = false
            verify(!frame.visible)
        }

        function test_captionAboveOwnersChildren() {
            var caption = findChild(button, "textCNButton")
            verify(caption.z > marker.z)
        }

        function test_tooltipFollowsCaptionUnlessSet() {
            compare(button.strToolTip, "License Agreement")
        }
    }
}
