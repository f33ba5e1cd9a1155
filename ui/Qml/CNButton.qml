import QtQuick 2.7
import "ActivationKeys.js" as ActivationKeys

// A flat text button (the tabs). Children that an owner declares (a selection marker) are
// drawn above the hover layer and beneath the label.
Rectangle {
    id: recCNButton
    objectName: "recCNButton"

    property string strText: ""
    property string strTextColor: ""
    property int iTextSize: 0
    property string strToolTip: strText
    property string strRecColor: g_strBlackColor

    signal buttonClicked()

    radius: 1
    border.width: 1
    border.color: strRecColor
    color: activeFocus ? g_strHoverColor : g_strBlackColor
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: strText
    Accessible.description: strToolTip
    Accessible.focusable: true
    // A screen reader reaches the tabs also while the row is disabled during a run, and a tab
    // that is not shown (License Agreement in uninstall mode) is in its tree all the same.
    Accessible.onPressAction: if (enabled && visible) buttonClicked()

    // A held key would otherwise activate the tab again and again; the toolkit's repeat flag
    // alone misses repeats on a busy X11 desktop.
    Keys.onPressed: {
        if (ActivationKeys.pressActivates(event, function() { buttonClicked() }))
            event.accepted = true
    }
    Keys.onReleased: {
        if (ActivationKeys.releaseActivation(event))
            event.accepted = true
    }

    Rectangle {
        id: recHoverLayer
        objectName: "recHoverLayer"
        anchors.fill: parent
        color: g_strHoverColor
        border.width: 2
        border.color: strRecColor
        visible: false
    }

    PointerArea {
        id: mouseAreaCNButton
        objectName: "mouseAreaCNButton"
        anchors.fill: parent
        onClicked: buttonClicked()
        onEntered: {
            baseToolTip.tooltip = strToolTip
            baseToolTip.showtt()
            recHoverLayer.visible = true
        }
        onExited: {
            baseToolTip.hidett()
            recHoverLayer.visible = false
        }
    }

    // A frame that shows where the focus is also on a selected tab, whose marker covers the
    // focus fill: after a tab is activated from the keyboard it holds the focus.
    FocusFrame {
        id: recFocusFrame
        objectName: "recFocusFrame"
        z: 1
        anchors.fill: parent
        anchors.margins: 2
        visible: recCNButton.activeFocus
    }

    Text {
        id: textCNButton
        objectName: "textCNButton"
        z: 1
        anchors.centerIn: parent
        text: strText
        color: strTextColor
        font.pixelSize: iTextSize
        font.bold: true
        // The button itself carries the caption as its accessible name.
        Accessible.ignored: true
    }
}
