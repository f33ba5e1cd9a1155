import QtQuick 2.7
import QtTest 1.2
import "qrc:/Qml"

// The picture rotation: when its timer runs, the order of the slides, and that a stopped
// rotation carries on with the next picture.
TestWindow {
    id: window

    Component {
        id: picturesComponent
        BackgroundImages {
            width: appWidth
            height: 400
            color: g_strTransparentColor
        }
    }

    DocumentTestCase {
        id: testCase
        name: "BackgroundImages"
        when: windowShown

        documentComponent: picturesComponent
        property alias pictures: testCase.document

        function init() {
            window.resetRecords()
            g_bMainPageHeight = true
            build()
        }

        function cleanup() {
            pictures.destroy()
            pictures = null
            wait(0)
        }

        // The picture on top at x 0, after the slide has finished.
        function onTop() {
            var names = ["bckImg1", "bckImg2", "bckImg3"]
            var top = ""
            var topZ = -1
            for (var i = 0; i < names.length; ++i) {
                var picture = item(names[i])
                if (picture.z > topZ) {
                    topZ = picture.z
                    top = names[i]
                }
            }
            tryCompare(item(top), "x", 0, 4000)
            return top
        }

        function tick() {
            item("timerForImageRotation").triggered()
        }

        function test_start_positions() {
            compare(item("bckImg1").x, 0)
            compare(item("bckImg2").x, appWidth)
            compare(item("bckImg3").x, appWidth)
            compare(String(item("bckImg1").source), "image://picture/img/img1.jpg?width=950")
            compare(String(item("bckImg2").source), "", "not asked for before the rotation runs")
            compare(String(item("bckImg3").source), "")
            compare(item("bckImg1").fillMode, Image.Stretch)
            compare(item("bckImg2").width, pictures.width)
            compare(item("bckImg3").height, pictures.height)
        }

        function test_timer_runs_while_collapsed_and_visible() {
            var timer = item("timerForImageRotation")
            compare(timer.interval, 4000)
            verify(timer.repeat)
            verify(!timer.running)
            g_bMainPageHeight = false
            verify(timer.running)
            registerWindow.visible = false
            verify(!timer.running, "no rotation behind a hidden window")
            registerWindow.visible = true
            verify(timer.running)
            g_bMainPageHeight = true
            verify(!timer.running)
        }

        function test_table_of_positions_data() {
            var w = 950
            return [
                { tag: "tick 0: picture 2 over picture 1", ticks: 1, x: [0, 0, w], z: [1, 2, 0] },
                { tag: "tick 1: picture 3 over picture 2", ticks: 2, x: [w, 0, 0], z: [0, 1, 2] },
                { tag: "tick 2: picture 1 over picture 3", ticks: 3, x: [0, w, 0], z: [2, 0, 1] },
                { tag: "tick 3: picture 2 again", ticks: 4, x: [0, 0, w], z: [1, 2, 0] },
            ]
        }

        function test_table_of_positions(data) {
            appWidth = 950
            for (var i = 0; i < data.ticks; ++i)
                tick()
            compare(pictures.iCount, data.ticks)
            var names = ["bckImg1", "bckImg2", "bckImg3"]
            for (var n = 0; n < names.length; ++n) {
                compare(item(names[n]).z, data.z[n], names[n] + " z")
                tryCompare(item(names[n]), "x", data.x[n], 4000)
            }
        }

        function test_slides_take_two_seconds() {
            tick()
            var slide = item("bckImg2")
            var started = Date.now()
            tryVerify(function() { return slide.x < appWidth }, 1500, "the slide starts")
            verify(slide.x > 0 || Date.now() - started >= 2000, "a slide, not a jump: " + slide.x)
            tryCompare(slide, "x", 0, 4000)
            verify(Date.now() - started >= 1900, "the slide took " + (Date.now() - started) + " ms")
        }

        function test_stopped_rotation_resumes_with_next_picture() {
            g_bMainPageHeight = false
            tick()
            compare(onTop(), "bckImg2")
            g_bMainPageHeight = true
            verify(!item("timerForImageRotation").running)
            compare(onTop(), "bckImg2", "the last picture stays in place behind the page")
            g_bMainPageHeight = false
            tick()
            compare(onTop(), "bckImg3", "the counter was not reset")
            tick()
            compare(onTop(), "bckImg1")
        }

        function test_first_change_after_four_seconds() {
            g_bMainPageHeight = false
            var started = Date.now()
            tryCompare(item("bckImg2"), "z", 2, 8000)
            var elapsed = Date.now() - started
            verify(elapsed >= 3900, "changed after " + elapsed + " ms")
        }

        // The first picture is in the first frame; the two out of sight until the first turn
        // are asked for when the rotation starts, are ready well before that turn, four seconds
        // in, and stay once the page is shown again.
        function test_pictures_ready_when_seen() {
            verify(!item("bckImg1").asynchronous)
            compare(item("bckImg1").status, Image.Ready)
            verify(item("bckImg2").asynchronous)
            verify(item("bckImg3").asynchronous)
            wait(100)
            compare(item("bckImg2").status, Image.Null, "decoded before the rotation runs")
            compare(item("bckImg3").status, Image.Null)
            g_bMainPageHeight = false
            compare(String(item("bckImg2").source), "image://picture/img/img2.png?width=950")
            compare(String(item("bckImg3").source), "image://picture/img/img3.jpg?width=950")
            tryCompare(item("bckImg2"), "status", Image.Ready, 3000)
            tryCompare(item("bckImg3"), "status", Image.Ready, 3000)
            g_bMainPageHeight = true
            compare(item("bckImg2").status, Image.Ready, "dropped when the page came back")
            compare(item("bckImg3").status, Image.Ready)
        }

        Component {
            id: originalComponent
            Image {
                asynchronous: false
            }
        }

        // At every window width each picture is the size the item decodes and scales the
        // original to with "sourceSize.width" (the pixels: tst_glowimage).
        function test_sized_pictures_match_the_originals_data() {
            var rows = []
            var widths = [650, 800, 950]
            var pictures = [["bckImg1", "img1.jpg"], ["bckImg2", "img2.png"], ["bckImg3", "img3.jpg"]]
            for (var w = 0; w < widths.length; ++w) {
                for (var p = 0; p < pictures.length; ++p) {
                    rows.push({ tag: pictures[p][1] + " at " + widths[w], width: widths[w],
                                name: pictures[p][0], original: pictures[p][1] })
                }
            }
            return rows
        }

        function test_sized_pictures_match_the_originals(data) {
            appWidth = data.width
            g_bMainPageHeight = false
            var picture = item(data.name)
            tryCompare(picture, "status", Image.Ready, 3000)
            compare(String(picture.source),
                    "image://picture/img/" + data.original + "?width=" + data.width)
            var original = originalComponent.createObject(window, {
                "sourceSize.width": data.width, "source": "qrc:/img/" + data.original })
            compare(original.status, Image.Ready)
            compare(picture.implicitWidth, original.implicitWidth)
            compare(picture.implicitHeight, original.implicitHeight)
            compare(picture.implicitWidth, data.width)
            original.destroy()
            appWidth = 950
        }

        // On a scaled desktop the pictures come at the screen's density, never enlarged beyond
        // the originals (img1.jpg is 1260 wide, img2.png 2060): drawn into the window's width,
        // each device pixel gets a picture pixel of its own.
        function test_pictures_at_the_screen_density_data() {
            return [
                { tag: "1.5 at 950", ratio: 1.5, width: 950, asked: 1425, img1: 1260, img2: 1425 },
                { tag: "2 at 650", ratio: 2, width: 650, asked: 1300, img1: 1260, img2: 1300 },
                { tag: "1.25 at 800", ratio: 1.25, width: 800, asked: 1000, img1: 1000, img2: 1000 },
            ]
        }

        function test_pictures_at_the_screen_density(data) {
            appWidth = data.width
            pictures.fPixelRatio = data.ratio
            g_bMainPageHeight = false
            var first = item("bckImg1")
            var second = item("bckImg2")
            compare(String(first.source), "image://picture/img/img1.jpg?width=" + data.asked)
            tryCompare(first, "status", Image.Ready, 3000)
            tryCompare(second, "status", Image.Ready, 3000)
            compare(first.implicitWidth, data.img1)
            compare(second.implicitWidth, data.img2)
            compare(first.width, data.width, "drawn into the window's width")
            appWidth = 950
        }
    }
}
