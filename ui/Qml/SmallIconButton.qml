import QtQuick 2.7
import QtQuick.Window 2.2

// An icon button with a glow whose colour tells its state: pressed (none), pointer over or
// keyboard focus (white), otherwise a faint white. A disabled one has no glow and a dimmed icon,
// so that a button that cannot be used (the title bar's close during a run) looks it.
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

    // The strength of a disabled button's icon.
    property real disabledIconOpacity: 0.4

    states: [
        State {
            name: "disabled"
            when: !smallIconButton.enabled
            PropertyChanges { target: glowIcon; color: "#00ffffff" }
            PropertyChanges { target: itemIcon; opacity: disabledIconOpacity }
        },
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
        NumberAnimation {
            target: itemIcon
            property: "opacity"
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

    // The halo behind the icon: the toolkit's Glow (transparent border, spread 0.5, white, the
    // radius and samples below), computed once in C++ and shown as a plain picture. The effect
    // is a shader, which the software renderer does not draw, and on a software OpenGL it
    // would compile a blur of its own for every radius. The picture covers the icon's box grown
    // by the radius on every side, in device pixels.
    Item {
        id: glowIcon
        objectName: "glowIcon"
        anchors.fill: itemIcon

        property color color: "#40ffffff"
        property real radius: glowValue
        property int samples: 40

        Image {
            id: imageGlow
            objectName: "imageGlow"
            readonly property real dpr: Screen.devicePixelRatio
            // In whole device pixels, as the picture has them: the box rounded up, the radius
            // as padding on every side.
            readonly property real reach: Math.ceil(glowIcon.radius * dpr) / dpr
            x: -reach
            y: -reach
            width: Math.ceil(glowIcon.width * dpr) / dpr + 2 * reach
            height: Math.ceil(glowIcon.height * dpr) / dpr + 2 * reach
            source: icon === "" || glowIcon.width <= 0 || glowIcon.height <= 0 || dpr <= 0
                    ? ""
                    : "image://glow/icon?source=" + encodeURIComponent(icon)
                      + "&width=" + glowIcon.width + "&height=" + glowIcon.height
                      + "&rotation=" + iconRotation + "&radius=" + glowIcon.radius
                      + "&samples=" + glowIcon.samples + "&dpr=" + dpr
            cache: true
            smooth: true
            // The toolkit's glow in a colour c is c (premultiplied) times the blurred alpha;
            // every colour here is white and they differ only in alpha, so the white glow at
            // opacity c.a is the very same picture.
            opacity: glowIcon.color.a
        }
    }

    // The icon with its optional overlay, above its glow.
    Item {
        id: itemIcon
        objectName: "itemIcon"
        anchors.centerIn: parent
        width: iconWidth
        height: iconHeight

        Image {
            id: imageIcon
            objectName: "imageIcon"
            anchors.fill: parent
            // The tinted icon below stands in for it while the overlay is on: not decoded then.
            source: colorOverlay ? "" : icon
            fillMode: Image.PreserveAspectFit
            rotation: iconRotation
            visible: !colorOverlay
        }

        // The toolkit's ColorOverlay of the icon in overlayColor, computed once in C++ for the
        // same reason as the glow; asked for only when the overlay is on.
        Image {
            id: colorOverlayIcon
            objectName: "colorOverlayIcon"
            readonly property real dpr: Screen.devicePixelRatio
            anchors.fill: parent
            source: !colorOverlay || icon === "" || width <= 0 || height <= 0 || dpr <= 0
                    ? ""
                    : "image://tint/icon?source=" + encodeURIComponent(icon)
                      + "&width=" + width + "&height=" + height
                      + "&color=" + encodeURIComponent(overlayColor) + "&dpr=" + dpr
            cache: true
            smooth: true
            rotation: iconRotation
            visible: colorOverlay
        }
    }
}
