import QtQuick 2.7

// A transparent rectangle with one centred line of text. The text is neither wrapped nor
// elided: a text wider than the rectangle overflows it equally on both sides.
Rectangle {
    id: recCNText
    objectName: "recCNText"

    property string strText: ""
    property string strTextColor: ""
    property int iTextSize: 0
    property bool bBoldText: false

    color: g_strTransparentColor

    Text {
        id: textCN
        objectName: "textCN"
        // Above whatever the owner puts inside the rectangle.
        z: 1
        anchors.centerIn: parent
        text: strText
        color: strTextColor
        font.pixelSize: iTextSize
        font.bold: bBoldText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
