import QtQuick 2.7

// The install run's busy veil.
BusyVeil {
    bRunning: g_bBusyindicator
    strAccessibleName: qsTr("Installing")
}
