import QtQuick 2.7
import QtQuick.Window 2.2

Window {
    id: registerWindow
    objectName: "registerWindow"
    title: qsTr("RAID INSTALLER")
    flags: Qt.Window | Qt.FramelessWindowHint
    width: 950
    height: 540
    visible: true
    color: "#000000"
}
