import QtQuick 2.7
import QtQuick.Window 2.2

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

    // The screen's device pixels per window pixel: 1 but on a scaled desktop.
    property real fPixelRatio: Screen.devicePixelRatio

    // A picture at the window's width: the pixels the item would decode and scale it to with
    // "sourceSize.width: appWidth", made by the build where it could (nothing to decode at run
    // time), decoded and scaled as the item would where it could not. On a scaled desktop, at
    // as many device pixels (up to the picture's own width): asked for at the window's width
    // alone, it would be enlarged there, and blurred.
    function pictureSource(strPath) {
        return "image://picture/" + strPath + "?width="
                + Math.round(appWidth * Math.max(1, fPixelRatio))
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
            // At the window's width in device pixels, not at the pictures' own sizes (1260 wide
            // here, up to 2060): the same picture on the screen for a fraction of the memory.
            source: pictureSource("img/img1.jpg")
            Behavior on x { NumberAnimation { duration: 2000; easing.type: Easing.Linear } }
        }

        Image {
            id: bckImg2
            objectName: "bckImg2"
            x: appWidth
            width: recbckImage.width
            height: recbckImage.height
            fillMode: Image.Stretch
            source: bLaterPicturesWanted || timerForImageRotation.running
                    ? pictureSource("img/img2.png") : ""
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
            source: bLaterPicturesWanted || timerForImageRotation.running
                    ? pictureSource("img/img3.jpg") : ""
            asynchronous: true
            Behavior on x { NumberAnimation { duration: 2000; easing.type: Easing.Linear } }
        }
    }
}
