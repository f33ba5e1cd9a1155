import QtQuick 2.7
import QtTest 1.2
import "qrc:/Qml"

TestWindow {
    id: window

    CustomCheckbox {
        id: checkbox
        x: 20
        y: 20
        focus: true
    }

    CNText {
        id: narrowText
        x: 300
        y: 100
        width: 40
        height: 20
        strText: qsTr("Installation Status")
        strTextColor: g_strTxtColor
        iTextSize: 12
        bBoldText: true

        Rectangle {
            id: ownersChild
            anchors.fill: parent
            color: g_strRedColor
        }
    }

    // The same text asked to fit its rectangle, which is narrower than the text at its size
    // and wider than it at the smallest size.
    CNText {
        id: fittedText
        x: 300
        y: 140
        width: 100
        height: 20
        strText: qsTr("Installation Status")
        strTextColor: g_strTxtColor
        iTextSize: 12
        bBoldText: true
        bFitsWidth: true
    }

    TestCase {
        name: "CheckboxAndText"
        when: windowShown

        function test_checkboxLooks() {
            compare(checkbox.width, 20)
            compare(checkbox.height, 20)
            compare(checkbox.border.width, 1)
            compare(String(checkbox.border.color), "#f8ffffff")
            var tick = findChild(checkbox, "imageCheckIcon")
            compare(tick.width, 13)
            compare(tick.height, 13)
            fuzzyCompare(tick.x, (20 - 13) / 2, 0.5)
            fuzzyCompare(tick.y, (20 - 13) / 2, 0.5)
            compare(tick.source, "qrc:/img/check-icon.png")
            compare(tick.status, Image.Ready)
        }

        function test_checkboxAloneIgnoresInput() {
            checkbox.bChecked = false
            checkbox.forceActiveFocus()
            mouseClick(checkbox)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            verify(!checkbox.bChecked)
            verify(!findChild(checkbox, "imageCheckIcon").visible)
        }

        function test_tickFollowsOwner() {
            checkbox.bChecked = true
            verify(findChild(checkbox, "imageCheckIcon").visible)
            checkbox.bChecked = false
            verify(!findChild(checkbox, "imageCheckIcon").visible)
        }

        function test_wideTextOverflowsEquallyAndUncut() {
            var text = findChild(narrowText, "textCN")
            verify(text.width > narrowText.width)
            verify(!narrowText.clip)
            compare(text.elide, Text.ElideNone)
            compare(text.wrapMode, Text.NoWrap)
            fuzzyCompare(text.x, -(text.width - narrowText.width) / 2, 0.5)
            fuzzyCompare(text.y, (narrowText.height - text.height) / 2, 0.5)
        }

        function test_fittedTextStaysInsideAndCentred() {
            var text = findChild(fittedText, "textCN")
            verify(text.implicitWidth > fittedText.width, "the case needs a text wider than its room")
            compare(text.width, fittedText.width)
            verify(text.contentWidth <= fittedText.width + 0.5, "the text overflows its rectangle")
            verify(text.contentWidth > fittedText.width / 2, "the text shrank beyond what it needed")
            compare(text.wrapMode, Text.NoWrap)
            compare(text.lineCount, 1)
            fuzzyCompare(text.x, 0, 0.5)
            compare(text.horizontalAlignment, Text.AlignHCenter)
            // With the room it needs, it is drawn as a text that is not fitted.
            fittedText.width = 200
            compare(text.width, text.implicitWidth)
            fuzzyCompare(text.x, (200 - text.width) / 2, 0.5)
            fittedText.width = 100
        }

        function test_textLooks() {
            var text = findChild(narrowText, "textCN")
            compare(text.text, "Installation Status")
            compare(String(text.color), "#ffffff")
            compare(text.font.pixelSize, 12)
            verify(text.font.bold)
            compare(String(narrowText.color), "#00000000")
            verify(text.z > ownersChild.z)
        }

        function test_textIsReadable() {
            var text = findChild(narrowText, "textCN")
            compare(text.Accessible.name, "Installation Status")
            narrowText.strText = "Failed"
            compare(text.Accessible.name, "Failed")
            narrowText.strText = "Installation Status"
        }
    }
}
