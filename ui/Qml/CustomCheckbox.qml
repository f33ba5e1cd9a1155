import QtQuick 2.7

// A square box that shows a tick. It takes no input of its own: the row or tile that holds it
// flips bChecked. Screen readers see a check box whose state follows bChecked; the owner gives
// it its name (Accessible.name) and, if the box stands for the whole row, a press action
// (Accessible.onPressAction) that does what a click on the row does.
Rectangle {
    id: recCustomCheckbox
    objectName: "recCustomCheckbox"

    property bool bChecked: false

    width: 20
    height: 20
    color: g_strTransparentColor
    border.width: 1
    border.color: g_strLightColor

    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: bChecked

    Image {
        id: imageCheckIcon
        objectName: "imageCheckIcon"
        anchors.centerIn: parent
        width: 13
        height: 13
        source: "qrc:/img/check-icon.png"
        visible: bChecked
    }
}
