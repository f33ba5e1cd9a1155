import QtQuick 2.7
import QtTest 1.2

// The TestCase of the interface tests, with the helpers they share. A test file that builds a
// document per test sets documentComponent and names the result as it likes
// (property alias header: testCase.document); item() searches that document, or itemRoot
// where the items live elsewhere (the real window's tree).
TestCase {
    // What build() makes, under the TestCase's parent (the test's TestWindow).
    property Component documentComponent: null
    property var document: null
    // Set where a check needs the first frame drawn (a pointer event on a fresh screen).
    property bool buildWaitsForRendering: false

    property var itemRoot: document

    // Rotates the spot parkPointer() uses; a test that moves near its own parked pointer can
    // add it to stay on a fresh point too.
    property int parkStep: 0
    property int parkSpots: 4

    function build() {
        document = documentComponent.createObject(parent)
        verify(document, "could not build the document under test")
        // The controls' pointer areas take up the hover in a call of their own once shown.
        wait(0)
        if (buildWaitsForRendering)
            waitForRendering(document)
        return document
    }

    function item(name) {
        var found = findChild(itemRoot, name)
        verify(found, "no item named " + name)
        return found
    }

    // Rests the pointer over `over`: in its bottom right corner, or at (x, y) when given. The
    // toolkit drops a move to where the pointer already is, and a click does not count as
    // having moved there, so each call takes the next of parkSpots neighbouring points.
    function parkPointer(over, x, y) {
        parkStep = (parkStep + 1) % parkSpots
        if (x === undefined)
            mouseMove(over, over.width - 1 - parkStep, over.height - 1)
        else
            mouseMove(over, x + parkStep, y)
    }
}
