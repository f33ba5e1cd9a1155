import QtQuick 2.7
import QtQuick.Controls 2.0

// A translucent veil with a turning ring of green dots, which runs while bRunning is true.
// The veil is drawn whenever the owner shows it. The install and the uninstall indicators are
// this one design, each turned on by its own window flag.
Rectangle {
    id: recBusyVeil
    objectName: "recBusyVeil"
    anchors.fill: parent
    color: g_strTranslucentColor

    property bool bRunning: false
    // What a screen reader hears while the wheel turns.
    property string strAccessibleName: ""

    BusyIndicator {
        id: busyIndicator
        objectName: "busyIndicator"
        anchors.centerIn: parent
        width: 100
        height: 100
        visible: bRunning
        running: visible

        Accessible.role: Accessible.Animation
        Accessible.name: strAccessibleName
        Accessible.ignored: !running

        contentItem: Item {
            implicitWidth: 100
            implicitHeight: 100

            Item {
                id: itemWheel
                objectName: "itemWheel"
                // The wheel's centre lies 18 right of and 18 below the content's centre.
                x: parent.width / 2 - 32
                y: parent.height / 2 - 32
                width: 100
                height: 100
                opacity: busyIndicator.running ? 1 : 0

                Behavior on opacity {
                    OpacityAnimator {
                        duration: 250
                    }
                }

                RotationAnimator {
                    id: rotationAnimatorWheel
                    objectName: "rotationAnimatorWheel"
                    target: itemWheel
                    running: busyIndicator.visible && busyIndicator.running
                    from: 0
                    to: 360
                    loops: Animation.Infinite
                    duration: 1500
                }

                Repeater {
                    id: repeaterDots
                    model: 8

                    Rectangle {
                        objectName: "recDot" + index
                        x: itemWheel.width / 2 - width / 2
                        y: itemWheel.height / 2 - height / 2
                        width: 15
                        height: 15
                        radius: 7
                        color: g_strGreenColor
                        // Applied in list order: out to the ring first, then turned.
                        transform: [
                            Translate {
                                y: -Math.min(itemWheel.width, itemWheel.height) * 0.5 + 5
                            },
                            Rotation {
                                angle: index / 8 * 360
                                origin.x: 5
                                origin.y: 5
                            }
                        ]
                    }
                }
            }
        }
    }
}
