#!/usr/bin/python3
"""The real window as a screen reader meets it: controls by role and name, pressed through
their accessibility actions, and the delayed tooltip read back as text (and seen painted);
with the real pointer, the window dragged by its title strip.

    window_a11y.py PROGRAM

Runs inside tests/tools/run-in-xvfb. Exit code 0 when every check holds.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import atspi_tree  # noqa: E402
import pyatspi  # noqa: E402
import polling  # noqa: E402

TIMEOUT = 20.0


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def poll(what, probe, timeout=TIMEOUT):
    try:
        return polling.poll(what, probe, timeout)
    except polling.Failure as failure:
        fail(str(failure))


def showing(app, role, name):
    return any(r == role and n == name and s for r, n, s in atspi_tree.dump(app))


def window_position(window):
    geometry = dict(line.split("=", 1) for line in subprocess.run(
        ["xdotool", "getwindowgeometry", "--shell", window], capture_output=True, text=True,
        check=True).stdout.split())
    return int(geometry["X"]), int(geometry["Y"])


def main(program):
    root = tempfile.mkdtemp(prefix="raid-a11y-")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", RAID_INSTALLER_SIM_ROOT=root)
    child = subprocess.Popen([program, "/SETKQZ_RAID", "/SETRAIDMORVO", "/SET_RAIDSATA"],
                             env=env)
    try:
        app = atspi_tree.find_app(child.pid, TIMEOUT)
        atspi_tree.find(app, "frame", "RAID INSTALLER", TIMEOUT)

        # Every control of the title bar and the tab row has its role and its name.
        for role, name in [("push button", "logo link"), ("push button", "Minimize"),
                           ("push button", "Close"), ("label", "RAID INSTALLER"),
                           ("push button", "Home"), ("push button", "License Agreement"),
                           ("push button", "RAID Drivers")]:
            atspi_tree.find(app, role, name, TIMEOUT)
        print("controls: " + ", ".join("%s %r" % (r, n) for r, n, s in atspi_tree.dump(app)
                                       if s and r in ("push button", "check box")))

        # Pressing a tab through its action does what a click does: the tiles come up.
        tile = "KQZ AHCI Compatible SATA RAID Driver"
        if showing(app, "check box", tile):
            fail("the component tiles show before the RAID Drivers tab was pressed")
        # The tiles are in the tree while the licence hides them: their actions toggle nothing
        # then, nor do those of a tab that is not shown.
        hidden = atspi_tree.find(app, "check box", tile, TIMEOUT, showing_only=False)
        checked = hidden.getState().contains(pyatspi.STATE_CHECKED)
        atspi_tree.press(hidden, "Toggle")
        atspi_tree.press(atspi_tree.find(app, "push button", "System Update", TIMEOUT,
                                         showing_only=False))
        time.sleep(0.5)  # what must not happen has no event to wait for
        if not any(r != "push button" and n == "License Agreement" and s
                   for r, n, s in atspi_tree.dump(app)):
            fail("a tab that was not shown was pressed through the accessibility tree")
        atspi_tree.press(atspi_tree.find(app, "push button", "RAID Drivers"))
        poll("the tiles after pressing RAID Drivers", lambda: showing(app, "check box", tile))
        shown = atspi_tree.find(app, "check box", tile, TIMEOUT)
        if shown.getState().contains(pyatspi.STATE_CHECKED) != checked:
            fail("a tile that was not shown was toggled through the accessibility tree")

        # Resting the pointer on the close button shows its tooltip, readable as text.
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                 "^RAID INSTALLER$"], capture_output=True, text=True,
                                check=True).stdout.split()[0]
        geometry = dict(line.split("=", 1) for line in subprocess.run(
            ["xdotool", "getwindowgeometry", "--shell", window], capture_output=True,
            text=True, check=True).stdout.split())
        x = int(geometry["X"]) + int(geometry["WIDTH"]) - 20
        y = int(geometry["Y"]) + 20
        if showing(app, "tool tip", "Close"):
            fail("the tooltip shows before the pointer came")
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
        poll("the tooltip 'Close'", lambda: showing(app, "tool tip", "Close"))
        # And painted on screen: white just inside its top-left corner, 8 right of and 24
        # below the pointer.
        shot = os.path.join(env["RAID_INSTALLER_SIM_ROOT"], "tooltip.png")

        def corner_is_white():
            subprocess.run(["/usr/bin/import", "-window", "root", shot], check=True)
            pixel = subprocess.run(["/usr/bin/convert", shot, "-format",
                                    "%%[pixel:p{%d,%d}]" % (x + 8 + 2, y + 24 + 2), "info:"],
                                   capture_output=True, text=True, check=True).stdout
            return pixel.strip() in ("white", "srgb(255,255,255)", "gray(255)")
        poll("the tooltip painted white on screen", corner_is_white)

        # The caption area of the title strip drags the window; upwards it stops at the top.
        subprocess.run(["xdotool", "mousemove", "400", "20"], check=True)
        subprocess.run(["xdotool", "mousedown", "1"], check=True)
        for step in range(1, 11):
            subprocess.run(["xdotool", "mousemove", str(400 + 10 * step), str(20 + 30 * step)],
                           check=True)
        subprocess.run(["xdotool", "mousemove", "500", "100"], check=True)
        subprocess.run(["xdotool", "mouseup", "1"], check=True)
        poll("the window dragged to x 100, y 80",
             lambda: window_position(window) == (int(geometry["X"]) + 100,
                                                 int(geometry["Y"]) + 80))
        start = window_position(window)
        subprocess.run(["xdotool", "mousemove", str(start[0] + 300), str(start[1] + 20)],
                       check=True)
        subprocess.run(["xdotool", "mousedown", "1"], check=True)
        subprocess.run(["xdotool", "mousemove", str(start[0] + 300), str(start[1] - 200)],
                       check=True)
        subprocess.run(["xdotool", "mouseup", "1"], check=True)
        poll("the window pinned at the top", lambda: window_position(window)[1] == 0)

        # And the title bar's Close, pressed the same way, ends the program with exit code 0.
        atspi_tree.press(atspi_tree.find(app, "push button", "Close"))
        try:
            code = child.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            fail("the program did not end after Close was pressed")
        if code != 0:
            fail("exit code %d after Close" % code)
    except atspi_tree.NotFound as error:
        fail(str(error))
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
        shutil.rmtree(root, ignore_errors=True)
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
