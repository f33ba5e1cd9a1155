import QtQuick 2.7

// A transparent rectangle with one centred line of text. The text is neither wrapped nor
// elided: a text wider than the rectangle overflows it equally on both sides, unless the owner
// asks it to fit, when it takes a smaller size instead (and is elided only below 6 pixels,
// which a screen scaled so far that the window is this small still draws legibly).
Rectangle {
    id: recCNText
    objectName: "recCNText"

    property string strText: ""
    property string strTextColor: ""
    property int iTextSize: 0
    property bool bBoldText: false
    property bool bFitsWidth: false

    color: g_strTransparentColor

    Text {
        id: textCN
        objectName: "textCN"
        // Above whatever the owner puts inside the rectangle.
        z: 1
        anchors.centerIn: parent
        // Where the text fits, its natural width, as without the fit.
        width: bFitsWidth ? Math.min(implicitWidth, parent.width) : implicitWidth
        text: strText
        color: strTextColor
        font.pixelSize: iTextSize
        font.bold: bBoldText
        fontSizeMode: bFitsWidth ? Text.HorizontalFit : Text.FixedSize
        minimumPixelSize: 6
        elide: bFitsWidth ? Text.ElideRight : Text.ElideNone
        horizontalAlignment: bFitsWidth && implicitWidth > parent.width ? Text.AlignHCenter
                                                                        : Text.AlignLeft
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
