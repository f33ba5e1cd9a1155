import QtQuick 2.7

// A square box that shows a tick. It takes no input of its own: the row or tile that holds it
// flips bChecked. Screen readers see a check box whose state follows bChecked once the owner
// gives it a name (Accessible.name) and a press action (Accessible.onPressAction) that does
// what a click on the row does; unnamed, it stays out of their way, for an owner that
// describes itself as the check box.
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
    Accessible.ignored: Accessible.name === ""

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
