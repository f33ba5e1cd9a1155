import QtQuick 2.7

// The result table: one row per component with what the registry and the child's end say after
// the run.
Rectangle {
    id: recSummaryPage
    objectName: "recSummaryPage"
    color: g_strTranslucentColor
    visible: g_bViewLogFile
    opacity: g_bViewLogFile ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 600; easing.type: Easing.Linear } }

    // The backend announces no changes, so the statuses read the flag that shows the table:
    // the registry is asked (driver first, then the utility) when the table is shown, not
    // when it was built. A table opened while a run is still watched (a quick second Return on
    // Install opens it) is asked again when the run ends: it would otherwise go on saying
    // "Failed" for what the run has just installed, with the strip that said so hidden for good.
    readonly property var bInstalled: g_bViewLogFile
        ? statusesWhile(g_bBusyindicator || g_bUninstallBusyIndicator) : [false, false]
    readonly property string strRaidStatus: bInstalled[0] ? qsTr("Successful") : qsTr("Failed")
    readonly property string strRaidMorvoStatus: bInstalled[1] ? qsTr("Successful") : qsTr("Failed")

    // Takes the run's state only so that the binding above is evaluated again when it changes.
    // A component asked for in an install whose child ended in failure did not install, though
    // the registry may hold it from before (a failed repair or update): the table must not say
    // "Successful" where the strip, which it hides for good, said "Installation failed".
    function statusesWhile(c_bRunWatched) {
        var bRaid = qtInterface.isDriverInstalled("KQZ_RAID")
        var bRaidMorvo = qtInterface.isDriverInstalled("RAIDMORVO")
        if (!c_bRunWatched && !qtInterface.getCommandLineArguments()
                && qtInterface.childEndedInFailure()) {
            bRaid = bRaid && !g_bStatusOfRaidChckbox
            bRaidMorvo = bRaidMorvo && !g_bStatusOfRaidMorvoChckbox
        }
        return [bRaid, bRaidMorvo]
    }

    Column {
        anchors.top: parent.top
        width: parent.width

        Row {
            id: rowSummaryHeader
            objectName: "rowSummaryHeader"
            width: parent.width
            height: g_ititlebar_size

            CNText {
                id: textDriverHeading
                objectName: "textDriverHeading"
                width: parent.width / 2
                height: parent.height
                strText: qsTr("Driver")
                strTextColor: g_strTxtColor
                iTextSize: 12
                bBoldText: true
            }
            CNText {
                id: textStatusHeading
                objectName: "textStatusHeading"
                width: parent.width / 2
                height: parent.height
                strText: qsTr("Installation Status")
                strTextColor: g_strTxtColor
                iTextSize: 12
                bBoldText: true
            }
        }

        Row {
            id: rowRaid
            objectName: "rowRaid"
            width: parent.width
            height: g_ititlebar_size

            CNText {
                id: textRaidName
                objectName: "textRaidName"
                width: parent.width / 2
                height: parent.height
                strText: qsTr("KQZ RAID")
                strTextColor: g_strTxtColor
                iTextSize: 12
            }
            CNText {
                id: textRaidStatus
                objectName: "textRaidStatus"
                width: parent.width / 2
                height: parent.height
                strText: strRaidStatus
                strTextColor: g_strTxtColor
                iTextSize: 12
            }
        }

        Row {
            id: rowRaidMorvo
            objectName: "rowRaidMorvo"
            width: parent.width
            height: g_ititlebar_size

            CNText {
                id: textRaidMorvoName
                objectName: "textRaidMorvoName"
                width: parent.width / 2
                height: parent.height
                strText: qsTr("KQZ RAID Morvo")
                strTextColor: g_strTxtColor
                iTextSize: 12
            }
            CNText {
                id: textRaidMorvoStatus
                objectName: "textRaidMorvoStatus"
                width: parent.width / 2
                height: parent.height
                strText: strRaidMorvoStatus
                strTextColor: g_strTxtColor
                iTextSize: 12
            }
        }
    }
}
