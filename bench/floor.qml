import QtQuick 2.7
import QtQuick.Window 2.2
import QtQuick.Layouts 1.0
import QtQuick.Controls 2.0
import QtQuick.Controls 1.4 as C1
import QtGraphicalEffects 1.0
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

    // The title bar's icons, each drawn through the toolkit's Glow as the icon buttons draw them.
    Row {
        visible: floorShowsGlows
        Repeater {
            model: floorShowsGlows ? [["logo", 40], ["minimize", 12], ["close", 18]] : []
            Item {
                width: 80
                height: 52
                Item {
                    id: icon
                    anchors.centerIn: parent
                    width: 48
                    height: 20
                    visible: false
                    Image {
                        anchors.fill: parent
                        source: "qrc:/img/" + modelData[0] + ".png"
                        fillMode: Image.PreserveAspectFit
                    }
                }
                Glow {
                    anchors.fill: icon
                    source: icon
                    radius: modelData[1]
                    samples: 40
                    color: "#40ffffff"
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
