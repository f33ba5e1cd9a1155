import QtQuick 2.7
import QtTest 1.2
import "qrc:/Qml"
import "KeySequences.js" as KeySequences

TestWindow {
    id: window

    property int clicksUnderneath: 0

    // Catches the clicks that a propagating button leaves to the items underneath.
    MouseArea {
        anchors.fill: parent
        onClicked: clicksUnderneath += 1
    }

    BasicButton {
        id: button
        x: 20
        y: 20
        width: 60
        height: 40
        tooltip: qsTr("Minimize")
    }

    ExclusiveGroup {
        id: group
    }

    ExclusiveGroup {
        id: otherGroup
    }

    BasicButton {
        id: radioA
        x: 20
        y: 100
        width: 60
        height: 40
        exclusiveGroup: group
    }

    BasicButton {
        id: radioB
        x: 100
        y: 100
        width: 60
        height: 40
        exclusiveGroup: group
    }

    SignalSpy { id: clickedSpy; target: button; signalName: "buttonClicked" }
    SignalSpy { id: checkedSpy; target: button; signalName: "checkedChanged" }
    SignalSpy { id: pressedSpy; target: button; signalName: "buttonPressed" }
    SignalSpy { id: releasedSpy; target: button; signalName: "buttonReleased" }
    SignalSpy { id: enteredSpy; target: button; signalName: "buttonEntered" }
    SignalSpy { id: exitedSpy; target: button; signalName: "buttonExited" }
    SignalSpy { id: radioACheckedSpy; target: radioA; signalName: "checkedChanged" }

    DocumentTestCase {
        id: testCase
        name: "BasicButton"
        when: windowShown

        function init() {
            parkPointer(window)
            window.resetRecords()
            window.clicksUnderneath = 0
            button.enabled = true
            button.visible = true
            button.checked = false
            button.focusOnMouseClick = true
            button.propagateComposedMouseEvents = false
            button.focus = false
            radioA.checked = false
            radioB.checked = false
            var spies = [clickedSpy, checkedSpy, pressedSpy, releasedSpy, enteredSpy, exitedSpy,
                         radioACheckedSpy]
            for (var i = 0; i < spies.length; ++i)
                spies[i].clear()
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
            keyClick(data.key)
            compare(clickedSpy.count, 1)
            verify(button.checked)
            keyClick(data.key)
            compare(clickedSpy.count, 2)
            verify(!button.checked)
        }

        // Held, as X11 repeats a key on a busy machine: after the repeat delay, a release and
        // a press each, which the toolkit does not flag. A held Return on the logo would open
        // one browser after another. A later tap activates again.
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

        // A screen reader reaches every button of the tree, also one that is not shown or
        // cannot be used (the title bar's close during a run).
        function test_readerPress_data() {
            return [
                { tag: "shown and enabled", enabled: true, visible: true, clicks: 1 },
                { tag: "disabled", enabled: false, visible: true, clicks: 0 },
                { tag: "hidden", enabled: true, visible: false, clicks: 0 },
            ]
        }

        function test_readerPress(data) {
            button.enabled = data.enabled
            button.visible = data.visible
            button.Accessible.pressAction()
            compare(clickedSpy.count, data.clicks)
        }

        function test_otherKeysDoNothing() {
            button.forceActiveFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Escape)
            compare(clickedSpy.count, 0)
        }

        function test_clickTakesFocusAndActivates() {
            mouseMove(button, 1, 1)
            mouseClick(button)
            verify(button.activeFocus)
            compare(clickedSpy.count, 1)
            verify(button.checked)
        }

        function test_clickWithoutTakingFocus() {
            button.focusOnMouseClick = false
            mouseMove(button, 1, 1)
            mouseClick(button)
            verify(!button.activeFocus)
            compare(clickedSpy.count, 1)
        }

        function test_clickStaysWithTheButton() {
            mouseMove(button, 1, 1)
            mouseClick(button)
            compare(window.clicksUnderneath, 0)
        }

        function test_propagatedClickAlsoReachesUnderneath() {
            button.propagateComposedMouseEvents = true
            mouseMove(button, 1, 1)
            mouseClick(button)
            compare(clickedSpy.count, 1)
            compare(window.clicksUnderneath, 1)
            verify(!button.isButtonPressed)
        }

        function test_pressAndReleaseFlags() {
            mouseMove(button, 1, 1)
            verify(button.isButtonEntered)
            verify(button.isButtonHover)
            mousePress(button)
            verify(button.isButtonPressed)
            verify(!button.isButtonHover)
            compare(pressedSpy.count, 1)
            mouseRelease(button)
            verify(!button.isButtonPressed)
            verify(!button.isButtonEntered)
            verify(!button.isButtonHover)
            compare(releasedSpy.count, 1)
        }

        function test_pointerFeedsSharedTooltip() {
            mouseMove(button, 5, 5)
            compare(enteredSpy.count, 1)
            compare(button.state, "mouse-over")
            compare(baseToolTip.tooltip, "Minimize")
            compare(baseToolTip.showCount, 1)
            verify(baseToolTip.pending)
            parkPointer(window)
            compare(exitedSpy.count, 1)
            compare(baseToolTip.hideCount, 1)
            verify(!baseToolTip.pending)
            verify(!button.isButtonEntered)
            compare(button.state, "")
        }

        function test_disabledReportsNoHover() {
            button.enabled = false
            mouseMove(button, 5, 5)
            mouseMove(button, 6, 6)
            verify(!button.isButtonHover)
            compare(enteredSpy.count, 0)
            compare(baseToolTip.showCount, 0)
        }

        function test_everyActivationIsAnnounced() {
            // Checking an already checked radio button changes nothing, yet it is announced.
            radioA.doButtonClick()
            verify(radioA.checked)
            var afterFirst = radioACheckedSpy.count
            verify(afterFirst >= 1)
            radioA.doButtonClick()
            verify(radioA.checked)
            compare(radioACheckedSpy.count, afterFirst + 1)
        }

        function test_exclusiveGroupKeepsOneChecked() {
            radioA.doButtonClick()
            verify(radioA.checked)
            verify(!radioB.checked)
            compare(group.current, radioA)
            mouseMove(radioB, 1, 1)
            mouseClick(radioB)
            verify(radioB.checked)
            verify(!radioA.checked)
            compare(group.current, radioB)
        }

        // The group's own rules, beyond the click: whoever checks a member, the group follows.
        function test_exclusiveGroupFollowsCheckedState() {
            radioA.doButtonClick()
            compare(group.current, radioA)
            radioB.checked = true
            verify(!radioA.checked)
            compare(group.current, radioB)
            radioB.checked = false
            compare(group.current, null)
            verify(!radioA.checked)
            group.current = radioA
            verify(radioA.checked)
            verify(!radioB.checked)
            // A button moved to another group leaves the first one alone.
            radioB.exclusiveGroup = otherGroup
            radioB.doButtonClick()
            verify(radioB.checked)
            verify(radioA.checked)
            compare(group.current, radioA)
            compare(otherGroup.current, radioB)
            radioB.checked = false
            radioB.exclusiveGroup = group
            compare(otherGroup.current, null)
            radioB.doButtonClick()
            verify(!radioA.checked)
            compare(group.current, radioB)
        }

        // A group destroyed before its members: they go on working and nothing runs in it.
        function test_exclusiveGroupDestroyedFirst() {
            var doomed = Qt.createQmlObject('import "qrc:/Qml"; ExclusiveGroup {}', window)
            var member = Qt.createQmlObject(
                        'import "qrc:/Qml"; BasicButton { width: 10; height: 10 }', window)
            member.exclusiveGroup = doomed
            member.checked = true
            compare(doomed.current, member)
            doomed.destroy()
            wait(0)
            var warningsBefore = qtInterface.engineWarnings().length
            member.checked = false
            member.checked = true
            verify(member.checked)
            compare(qtInterface.engineWarnings().slice(warningsBefore), [])
            member.destroy()
        }

        function test_keyHoverFillAndFocusFrame() {
            var keyHover = findChild(button, "recKeyHover")
            var frame = findChild(button, "recFocusFrame")
            verify(!keyHover.visible)
            button.isBtnKeyHover = true
            verify(keyHover.visible)
            compare(String(keyHover.color), "#696969")
            button.isBtnKeyHover = false
            verify(!frame.visible)
            button.forceActiveFocus()
            verify(frame.visible)
            compare(frame.opacity, 0.5)
            compare(frame.border.width, 1)
            compare(String(frame.border.color), "#f8ffffff")
            compare(String(frame.color), "#00000000")
        }

        // The touch area lies beneath the pointer area, so a tap still reaches the button.
        function test_tapActivates() {
            var touch = touchEvent(button)
            touch.press(0, button, 10, 10).commit()
            touch.release(0, button, 10, 10).commit()
            compare(clickedSpy.count, 1)
            verify(!button.isButtonPressed)
        }

        function test_accessibleName() {
            compare(button.Accessible.name, "Minimize")
            compare(button.Accessible.role, Accessible.Button)
        }
    }
}
