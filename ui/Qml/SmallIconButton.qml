import QtQuick 2.7
import QtQuick.Window 2.2
import QtGraphicalEffects 1.0

// An icon button with a glow whose colour tells its state: pressed (none), pointer over or
// keyboard focus (white), otherwise a faint white.
BasicButton {
    id: smallIconButton
    objectName: "smallIconButton"

    property string icon: ""
    property real iconWidth: width - glowValue
    property real iconHeight: height - glowValue
    property real iconRotation: 0
    property string bgColor: "transparent"
    // Accepted from owners; it has no visible effect.
    property string bgHoverColor: "#10ffffff"
    property bool colorOverlay: false
    property string overlayColor: ""
    property int glowValue: 15
    property int quickAnimationDuration: 100

    activeFocusOnTab: true

    states: [
        State {
            name: "mouse-pressed"
            when: isButtonPressed
            PropertyChanges { target: glowIcon; color: "#00ffffff" }
        },
        State {
            name: "mouse-over"
            when: isButtonHover
            PropertyChanges { target: glowIcon; color: "#ffffff" }
        },
        State {
            name: "focused"
            when: smallIconButton.activeFocus
            PropertyChanges { target: glowIcon; color: "#ffffff" }
        }
    ]

    transitions: Transition {
        ColorAnimation {
            target: glowIcon
            property: "color"
            duration: quickAnimationDuration
            easing.type: Easing.InOutQuad
        }
    }

    Rectangle {
        id: recBackground
        objectName: "recBackground"
        anchors.fill: parent
        color: bgColor
    }

    Rectangle {
        id: recHover
        objectName: "recHover"
        anchors.fill: parent
        color: g_strHoverColor
        visible: isBtnHover
    }

    // The icon with its optional overlay; drawn through the glow, which shows its source.
    Item {
        id: itemIcon
        objectName: "itemIcon"
        anchors.centerIn: parent
        width: iconWidth
        height: iconHeight
        visible: false

        Image {
            id: imageIcon
            objectName: "imageIcon"
            anchors.fill: parent
            source: icon
            fillMode: Image.PreserveAspectFit
            rotation: iconRotation
            visible: !colorOverlay
        }

        ColorOverlay {
            id: colorOverlayIcon
            objectName: "colorOverlayIcon"
            anchors.fill: parent
            source: imageIcon
            rotation: iconRotation
            color: overlayColor
            visible: colorOverlay
        }
    }

    Glow {
        id: glowIcon
        objectName: "glowIcon"
        anchors.fill: itemIcon
        source: itemIcon
        radius: glowValue
        samples: 40
        color: "#40ffffff"
    }

    // The glow, drawn once into a texture and shown from there: it changes only with its
    // colour, while the window may repaint sixty times a second (the busy wheel turns). The
    // texture covers the whole reach of the blur (the radius, in device pixels), also where
    // it spills over the button's edges; the effect's own cache covers only half the samples.
    ShaderEffectSource {
        id: glowCache
        objectName: "glowCache"
        readonly property real reach: glowValue * Screen.devicePixelRatio
        x: glowIcon.x - reach
        y: glowIcon.y - reach
        width: glowIcon.width + 2 * reach
        height: glowIcon.height + 2 * reach
        sourceItem: glowIcon
        sourceRect: Qt.rect(-reach, -reach, width, height)
        hideSource: true
        smooth: true
    }
}
