import QtQuick 2.7

// The pointer area of the widget kit's controls: the toolkit's own, taking the pointer only on
// the control's own pixels and only as the window delivers it.
// - An item holds its right and bottom edges, which are the first column or row of the control
//   beside or below it: the tab row took the clicks on the tiles' top row, the logo those on
//   the caption strip's first column. Here the edges are left to the neighbour.
// - An area that becomes visible looks for a resting pointer by itself, at the pointer's
//   position rounded to whole pixels and beneath whatever covers it, and is then never told of
//   an exit: a Home tab or a tile that came back beside the pointer, or under the footer the
//   pointer was on, stayed lit, and the end row lit both its controls. Here the hover is taken
//   up only once the area is shown; the window's next frame tells it whether the pointer is
//   over it, as it tells the controls around it.
MouseArea {
    objectName: "pointerArea"

    // Whether the control wants hover at all (a disabled button does not).
    property bool bHoverWanted: true
    property bool bHoverTakenUp: false

    function takeUpHover() {
        bHoverTakenUp = visible
    }
    // Hidden, it has already been told of the exit; shown, the toolkit has already looked for
    // the pointer, with the hover off.
    function holdHoverUntilShown() {
        bHoverTakenUp = false
        if (visible)
            Qt.callLater(takeUpHover)
    }

    anchors.rightMargin: 1 / 256
    anchors.bottomMargin: 1 / 256
    hoverEnabled: bHoverWanted && bHoverTakenUp

    onVisibleChanged: holdHoverUntilShown()
    Component.onCompleted: holdHoverUntilShown()
}
