import QtQuick 2.7
import "BuildSettings.js" as BuildSettings

// The contents of the title-bar strip: logo link, caption, minimise and close.
Rectangle {
    id: recHeader
    objectName: "recHeader"
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    // Leaving before an installer child has started, while something is offered, or from the
    // System Update section, extracts the package first so that it is ready for the next try.
    function onCloseButtonClicked() {
        if ((!qtInterface.getCommandLineArguments() && g_bExtractNow && g_bEnableInstallButton)
                || g_iSectionNumber === 3)
            qtInterface.toExtractFiles()
        Qt.quit()
    }

    // The window system's own close (Alt+F4 on Windows, even without a frame) takes the close
    // button's road: refused while a run is watched, extracting where the button would.
    function onWindowCloseRequested() {
        if (recAppClose.enabled)
            onCloseButtonClicked()
    }

    function onLogoButtonClicked() {
        Qt.openUrlExternally(BuildSettings.websiteUrl)
        logoButton.state = ""
    }

    SmallIconButton {
        id: logoButton
        objectName: "logoButton"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 80
        height: parent.height
        icon: "qrc:/img/logo.png"
        iconWidth: 48
        iconHeight: 20
        glowValue: 40
        bgColor: g_strTransparentColor
        bgHoverColor: g_strTransparentColor
        colorOverlay: true
        overlayColor: focusColor
        cursorShape: Qt.PointingHandCursor
        tooltip: BuildSettings.websiteUrl
        onButtonClicked: onLogoButtonClicked()

        Accessible.role: Accessible.Button
        Accessible.name: "logo link"
        Accessible.description: "Opens logo in browser"
        Accessible.ignored: !visible || opacity === 0
    }

    Rectangle {
        id: recVeltoText
        objectName: "recVeltoText"
        anchors.left: logoButton.right
        anchors.verticalCenter: parent.verticalCenter
        width: recHeader.width - logoButton.width - recAppClose.width - recAppMinimize.width
        height: g_ititlebar_size
        color: g_strBlackColor

        Text {
            id: textCaption
            objectName: "textCaption"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("RAID INSTALLER")
            font.pixelSize: 11
            font.letterSpacing: 5
            color: g_strLightColor
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    SmallIconButton {
        id: recAppMinimize
        objectName: "recAppMinimize"
        anchors.right: recAppClose.left
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: parent.height
        icon: "qrc:/img/minimize.png"
        iconWidth: 48
        iconHeight: 20
        glowValue: 12
        bgColor: g_strTransparentColor
        bgHoverColor: g_strTransparentColor
        colorOverlay: true
        overlayColor: focusColor
        tooltip: qsTr("Minimize")
        isBtnKeyHover: activeFocus
        isBtnHover: isButtonHover
        onButtonClicked: registerWindow.showMinimized()

        Accessible.role: Accessible.Button
        Accessible.name: tooltip
    }

    SmallIconButton {
        id: recAppClose
        objectName: "recAppClose"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: parent.height
        icon: "qrc:/img/close.png"
        iconWidth: 48
        iconHeight: 20
        glowValue: 18
        bgColor: g_strTransparentColor
        bgHoverColor: g_strTransparentColor
        colorOverlay: true
        overlayColor: focusColor
        tooltip: qsTr("Close")
        isBtnKeyHover: activeFocus
        isBtnHover: isButtonHover
        // Never while a run is watched: there is no way to cancel the child.
        enabled: !recInstall.timerBusy.running && !recInstall.timerUninstallBusy.running
        onButtonClicked: onCloseButtonClicked()

        Accessible.role: Accessible.Button
        Accessible.name: tooltip
    }
}
