import QtQuick 2.7

// The uninstall run's busy veil.
BusyVeil {
    bRunning: g_bUninstallBusyIndicator
    strAccessibleName: qsTr("Uninstalling")
}
