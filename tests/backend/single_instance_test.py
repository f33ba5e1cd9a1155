#!/usr/bin/python3
"""The single-instance guard of the real program, on a fresh simulated machine.

Run inside tests/tools/run-in-xvfb (a private X server and D-Bus session):
    single_instance_test.py BUILD_DIR

A second start while one runs shows the refusal box (read through AT-SPI, as a screen reader
would) and, once the box is closed from the keyboard, ends with 0 without a window of its own.
While a refused box is open every further start is refused too, even after the first instance
has ended; once all have ended the next start is a normal one. A name that cannot be taken at
all does not keep the program from starting.
"""
import json
import os
import subprocess
import sys
import tempfile
import time

BOX_TITLE = "RAID INSTALLATER"
BOX_TEXT = "\n".join([
    "RAID INSTALLATER detects another instance is running.",
    "Please close already running instance",
    "            Or         ",
    "Multiple Instance Access Denied!",
])
TIMEOUT = 30.0
HERE = os.path.dirname(os.path.abspath(__file__))
MAKE_SIM_ROOT = os.path.join(HERE, "..", "..", "tools", "sim-machine", "make-sim-root")
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
import polling  # noqa: E402
from polling import Failure  # noqa: E402


def poll(what, probe, timeout=TIMEOUT):
    return polling.poll(what, probe, timeout, interval=0.1)


def xdotool(*args):
    run = subprocess.run(["xdotool", *args], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         text=True)
    return run.stdout.split()


def visible_windows(process):
    """The names of the visible windows that the process owns, by window id."""
    names = {}
    for wid in xdotool("search", "--onlyvisible", "--pid", str(process.pid)):
        name = subprocess.run(["xdotool", "getwindowname", wid], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True).stdout.rstrip("\n")
        names[wid] = name
    return names


def read_box(pid):
    """Runs in a fresh process per program run: an AT-SPI client that looked before the
    program registered may never see it."""
    import pyatspi  # pylint: disable=import-outside-toplevel

    def collect(node, found):
        role = node.getRoleName()
        if role in ("alert", "dialog"):
            found["title"] = node.name
        elif role == "label":
            found.setdefault("labels", []).append(node.name)
        elif role == "push button":
            found.setdefault("buttons", []).append(node.name)
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                collect(child, found)
        return found

    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                found = collect(app, {})
                if "buttons" in found:
                    print(json.dumps(found))
                    return 0
        time.sleep(0.2)
    return 1


def box_contents(process):
    run = subprocess.run([sys.executable, os.path.abspath(__file__), "--read-box",
                          str(process.pid)], stdout=subprocess.PIPE, text=True,
                         timeout=TIMEOUT + 10)
    if run.returncode != 0:
        raise Failure("the refusal box of pid %d is not in the accessibility tree" % process.pid)
    return json.loads(run.stdout)


class Machine:
    def __init__(self, folder, build):
        self.root = os.path.join(folder, "machine")
        subprocess.run([MAKE_SIM_ROOT, self.root, build], check=True)
        self.program = os.path.join(self.root, "C", "KQZ", "Bin", "RaidInstaller")
        self.env = dict(os.environ, RAID_INSTALLER_SIM_ROOT=self.root,
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.started = []

    def start(self):
        process = subprocess.Popen([self.program, "/SETKQZ_RAID", "/SETRAIDMORVO"],
                                   env=self.env, stdin=subprocess.DEVNULL)
        self.started.append(process)
        return process

    def stop_all(self):
        for process in self.started:
            if process.poll() is None:
                process.kill()
                process.wait()


def expect_normal_start(process, label):
    windows = poll(label + "'s window", lambda: visible_windows(process))
    if BOX_TITLE in windows.values():
        raise Failure("%s was refused: %r" % (label, windows))
    if process.poll() is not None:
        raise Failure("%s ended with %s" % (label, process.returncode))
    print("%s started normally: %r" % (label, sorted(windows.values())))


def expect_refusal(process, label):
    """Waits for the refusal box; checks that it is the only window and what it says."""
    def box():
        windows = visible_windows(process)
        return [wid for wid, name in windows.items() if name == BOX_TITLE]
    wid = poll(label + "'s refusal box", box)[0]
    others = {w: n for w, n in visible_windows(process).items() if w != wid}
    if others:
        raise Failure("%s shows windows besides the box: %r" % (label, others))
    contents = box_contents(process)
    expected = {"title": BOX_TITLE, "labels": [BOX_TEXT], "buttons": ["OK"]}
    found = {key: contents.get(key) for key in expected}
    if found != expected:
        raise Failure("%s's box reads %r, expected %r" % (label, found, expected))
    print("%s refused with the box" % label)
    return wid


def close_box(process, wid, label):
    subprocess.run(["xdotool", "windowfocus", "--sync", wid, "key", "Return"], check=True,
                   timeout=TIMEOUT)
    try:
        code = process.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure("%s did not end after its box was closed" % label) from None
    if code != 0:
        raise Failure("%s ended with %d, expected 0" % (label, code))
    print("%s ended with 0 after its box was closed" % label)


def run(build):
    with tempfile.TemporaryDirectory(prefix="single instance ") as folder:
        machine = Machine(folder, build)
        try:
            first = machine.start()
            expect_normal_start(first, "first")

            second = machine.start()
            second_box = expect_refusal(second, "second")
            if first.poll() is not None:
                raise Failure("the first instance ended when the second was refused")

            first.terminate()
            first.wait(timeout=TIMEOUT)
            third = machine.start()
            third_box = expect_refusal(third, "third (first ended, second's box open)")

            close_box(third, third_box, "third")
            close_box(second, second_box, "second")

            fourth = machine.start()
            expect_normal_start(fourth, "fourth (all others ended)")
        finally:
            machine.stop_all()

    # A name that cannot be taken at all (on Windows, one that another object holds) is no
    # other instance: the start goes on.
    with tempfile.TemporaryDirectory(prefix="single instance ") as folder:
        machine = Machine(folder, build)
        try:
            with open(os.path.join(machine.root, "mutex"), "w", encoding="utf-8"):
                pass
            unguarded = machine.start()
            expect_normal_start(unguarded, "a start whose name cannot be taken")
        finally:
            machine.stop_all()


def main(argv):
    if len(argv) == 3 and argv[1] == "--read-box":
        return read_box(int(argv[2]))
    if len(argv) != 2:
        print("usage: single_instance_test.py BUILD_DIR", file=sys.stderr)
        return 2
    try:
        run(argv[1])
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
