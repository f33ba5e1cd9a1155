import QtQuick 2.7
import "ActivationKeys.js" as ActivationKeys

// The base of button-like controls: pointer, touch, key and focus handling, the shared
// tooltip and the toggle state, with no look of its own beyond the key-hover fill and the
// focus frame. A derived control's children form its visual layer (contents).
FocusScope {
    id: basicButton
    objectName: "basicButton"

    default property alias contents: itemContents.data
    property string tooltip: ""
    property bool isButtonEntered: false
    property bool isButtonPressed: false
    readonly property bool isButtonHover: enabled && isButtonEntered && !isButtonPressed
    property bool isBtnHover: false
    property bool isBtnKeyHover: false
    property string focusColor: "#f8ffffff"
    property bool focusOnMouseClick: true
    property int cursorShape: Qt.ArrowCursor
    property bool propagateComposedMouseEvents: false
    property bool checked: false
    property ExclusiveGroup exclusiveGroup: null

    signal buttonClicked()
    signal buttonPressed()
    signal buttonReleased()
    signal buttonEntered()
    signal buttonExited()

    function doButtonClick() {
        checked = exclusiveGroup ? true : !checked
        // Announce every activation, also one that leaves the value as it was (a radio
        // button clicked again).
        checkedChanged()
        buttonClicked()
    }

    // A property of the group's type registers nothing by itself; a button moved to another
    // group leaves the one before.
    property ExclusiveGroup boundGroup: null
    onExclusiveGroupChanged: {
        if (boundGroup)
            boundGroup.unbindCheckable(basicButton)
        boundGroup = exclusiveGroup
        if (exclusiveGroup)
            exclusiveGroup.bindCheckable(basicButton)
    }
    Component.onDestruction: if (boundGroup) boundGroup.unbindCheckable(basicButton)

    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.focusable: true
    // A screen reader reaches a disabled button too (the title bar's close during a run), and
    // a hidden one, which stays in its tree.
    Accessible.onPressAction: if (enabled && visible) doButtonClick()

    // A held key must not repeat the activation: a held Return on the logo would open one
    // browser after another, elevated as this program is. The toolkit's repeat flag alone
    // misses repeats on a busy X11 desktop.
    Keys.onPressed: {
        if (ActivationKeys.pressActivates(event, function() { doButtonClick() }))
            event.accepted = true
    }
    Keys.onReleased: {
        if (ActivationKeys.releaseActivation(event))
            event.accepted = true
    }

    Rectangle {
        id: recKeyHover
        objectName: "recKeyHover"
        anchors.fill: parent
        color: g_strHoverColor
        visible: isBtnKeyHover
    }

    Item {
        id: itemContents
        objectName: "itemContents"
        anchors.fill: parent
    }

    FocusFrame {
        id: recFocusFrame
        objectName: "recFocusFrame"
        anchors.fill: parent
        border.color: focusColor
        visible: basicButton.activeFocus
    }

    // Beneath the pointer area: a touch area that took mouse events as well would leave the
    // button dead to the mouse.
    MultiPointTouchArea {
        id: touchAreaBasicButton
        objectName: "touchAreaBasicButton"
        anchors.fill: parent
        mouseEnabled: false
        onPressed: isButtonEntered = true
        onReleased: isButtonEntered = false
    }

    PointerArea {
        id: mouseAreaBasicButton
        objectName: "mouseAreaBasicButton"
        anchors.fill: parent
        bHoverWanted: basicButton.enabled
        cursorShape: basicButton.cursorShape
        propagateComposedEvents: propagateComposedMouseEvents

        onPressed: {
            isButtonPressed = true
            buttonPressed()
            // The press itself stays accepted even when propagating: a press left to the items
            // underneath would take the release and the click away from this control.
        }
        onReleased: {
            isButtonPressed = false
            isButtonEntered = false
            buttonReleased()
            if (propagateComposedMouseEvents)
                mouse.accepted = false
        }
        onClicked: {
            if (focusOnMouseClick)
                basicButton.forceActiveFocus(Qt.MouseFocusReason)
            doButtonClick()
            if (propagateComposedMouseEvents)
                mouse.accepted = false
        }
        onEntered: {
            basicButton.state = "mouse-over"
            if (!pressed)
                isButtonEntered = true
            baseToolTip.tooltip = tooltip
            baseToolTip.showtt()
            buttonEntered()
        }
        onExited: {
            isButtonEntered = false
            buttonExited()
            baseToolTip.hidett()
            // Last, after the flags it depends on: leaving a focused control returns it to the
            // base state, whatever the state conditions say. Not a disabled one: disabled under
            // the pointer, it is told of an exit, and must go on looking disabled.
            if (basicButton.enabled)
                basicButton.state = ""
        }
        // A press taken away without a release (the button disabled under it as a run starts,
        // a grab taken by another window) is over as well: a flag left set would keep the
        // pressed look and hide the hover fill once the button is usable again.
        onCanceled: {
            isButtonPressed = false
            isButtonEntered = false
            baseToolTip.hidett()
        }
    }
}
