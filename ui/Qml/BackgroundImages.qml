import QtQuick 2.7
import "BuildSettings.js" as BuildSettings

// The bottom layer of the installer screen: three pictures that take turns while the
// component page is collapsed.
Rectangle {
    id: recMainBck
    objectName: "recMainBck"
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    // Never reset, so a rotation that was stopped goes on with the next picture in turn.
    property int iCount: 0
    // The second and third pictures are seen only from the first turn on, four seconds after the
    // rotation first starts: decoded from then on, not on the way to the first frame, and not
    // at all in a run that never shows them. Once asked for, they stay.
    property bool bLaterPicturesWanted: false

    // A picture as the build made it at the window's width, which is what the item would decode
    // and scale it to (a format the toolkit reads without a plugin); the original where the
    // build made none.
    function pictureSource(strName, strOriginal) {
        return BuildSettings.sizedPictureWidths.indexOf(appWidth) >= 0
                ? "qrc:/img/sized/" + strName + "-" + appWidth + ".ppm"
                : "qrc:/img/" + strOriginal
    }

    // One step of the rotation; (x, z) of the three pictures by iCount modulo 3. The picture
    // that leaves moves out beneath the one it was covering, so it is never seen moving.
    function toRotateImages() {
        switch (iCount % 3) {
        case 0:
            bckImg1.x = 0; bckImg1.z = 1
            bckImg2.x = 0; bckImg2.z = 2
            bckImg3.x = appWidth; bckImg3.z = 0
            break
        case 1:
            bckImg1.x = appWidth; bckImg1.z = 0
            bckImg2.x = 0; bckImg2.z = 1
            bckImg3.x = 0; bckImg3.z = 2
            break
        default:
            bckImg1.x = 0; bckImg1.z = 2
            bckImg2.x = appWidth; bckImg2.z = 0
            bckImg3.x = 0; bckImg3.z = 1
            break
        }
        iCount += 1
    }

    Timer {
        id: timerForImageRotation
        objectName: "timerForImageRotation"
        interval: 4000
        repeat: true
        running: !g_bMainPageHeight && registerWindow.visible
        onRunningChanged: if (running) recMainBck.bLaterPicturesWanted = true
        onTriggered: toRotateImages()
    }

    Rectangle {
        id: recbckImage
        objectName: "recbckImage"
        anchors.fill: parent
        color: g_strTranslucentColor

        Image {
            id: bckImg1
            objectName: "bckImg1"
            x: 0
            width: recbckImage.width
            height: recbckImage.height
            fillMode: Image.Stretch
            // Decoded at the window's width, not at the picture's own size (up to 2060 wide):
            // the same picture on the screen for a fraction of the memory. Only the width is
            // given, so that it is decoded once, before the layout has settled the height.
            sourceSize.width: appWidth
            source: pictureSource("img1", "img1.jpg")
            Behavior on x { NumberAnimation { duration: 2000; easing.type: Easing.Linear } }
        }

        Image {
            id: bckImg2
            objectName: "bckImg2"
            x: appWidth
            width: recbckImage.width
            height: recbckImage.height
            fillMode: Image.Stretch
            sourceSize.width: appWidth
            source: bLaterPicturesWanted || timerForImageRotation.running
                    ? pictureSource("img2", "img2.png") : ""
            // Decoded on a worker thread, in the four seconds before the first turn.
            asynchronous: true
            Behavior on x { NumberAnimation { duration: 2000; easing.type: Easing.Linear } }
        }

        Image {
            id: bckImg3
            objectName: "bckImg3"
            x: appWidth
            width: recbckImage.width
            height: recbckImage.height
            fillMode: Image.Stretch
            sourceSize.width: appWidth
            source: bLaterPicturesWanted || timerForImageRotation.running
                    ? pictureSource("img3", "img3.jpg") : ""
            asynchronous: true
            Behavior on x { NumberAnimation { duration: 2000; easing.type: Easing.Linear } }
        }
    }
}
