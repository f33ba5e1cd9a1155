import QtQuick 2.7

// Where the keyboard is, the kit's one way: a 1-pixel frame, half strong, no fill. The owner
// places it and says when it shows.
Rectangle {
    color: "transparent"
    border.width: 1
    border.color: g_strLightColor
    opacity: 0.5
}
