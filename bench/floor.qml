import QtQuick 2.7
import QtQuick.Window 2.2
import QtQuick.Layouts 1.0
import QtQuick.Controls 2.0
import "qrc:/Qml"

// The same modules as the front end's documents, and a window of the same size rule.
Window {
    id: floorWindow
    title: "RAID INSTALLER FLOOR"
    flags: Qt.Window | Qt.FramelessWindowHint
    visible: true
    color: "transparent"
    width: Screen.desktopAvailableWidth > 1400 ? 950 : (Screen.desktopAvailableWidth < 801 ? 800 : 650)
    height: Screen.desktopAvailableHeight > 1000 ? 540 : 393

    // What the busy wheel reads from its window.
    property string g_strTranslucentColor: "#BB0A0A0A"
    property string g_strGreenColor: "#228B22"
    property bool g_bBusyindicator: floorShowsWheel
    property bool g_bUninstallBusyIndicator: false

    // The least any screen of the front end draws: its first picture at the window's width, a
    // black strip and one line of bold text. Every kind of drawing costs the software renderer
    // a compile at its first use and a pass over its pixels in every frame. Made only when
    // asked for: the floor itself creates no item, so it loads no font and decodes no picture.
    Loader {
        anchors.fill: parent
        active: floorShowsBasics
        sourceComponent: Item {
            Image {
                anchors.fill: parent
                sourceSize.width: width
                source: "qrc:/img/img1.jpg"
            }
            Rectangle {
                width: parent.width
                height: 52
                color: "#000000"
                Text {
                    anchors.centerIn: parent
                    text: "RAID INSTALLER"
                    font.bold: true
                    font.pixelSize: 12
                    color: "#ffffff"
                }
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: floorShowsWheel
        source: "qrc:/Qml/CustomBusyindicator.qml"
    }
}
