#!/usr/bin/python3
"""The box with which a further instance of the program refuses to start, found, read and
closed as a user meets it: by its window's title, through the accessibility tree, and from the
keyboard. Importable (tests/tools on sys.path); run as

    refusal_box.py --read-box PID

it prints what the box of process PID says, as JSON: an accessibility client that looked
before a program registered may never see it, so every box is read by a fresh process.
"""
import json
import os
import subprocess
import sys
import time

import polling
from polling import Failure

TITLE = "RAID INSTALLATER"
TEXT = "\n".join([
    "RAID INSTALLATER detects another instance is running.",
    "Please close already running instance",
    "            Or         ",
    "Multiple Instance Access Denied!",
])
TIMEOUT = 30.0


def visible_windows(process):
    """The names of the visible windows that the process owns, by window id."""
    run = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    names = {}
    for wid in run.stdout.split():
        names[wid] = subprocess.run(["xdotool", "getwindowname", wid], stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL, text=True).stdout.rstrip("\n")
    return names


def wait_for_box(process, label, timeout=TIMEOUT):
    """The window id of the box that process shows, once it shows one; checks that it is the
    process's only window and what it says."""
    def box():
        if process.poll() is not None:
            raise Failure("%s ended with %s without a box" % (label, process.returncode))
        windows = visible_windows(process)
        boxes = [wid for wid, name in windows.items() if name == TITLE]
        return (boxes[0], windows) if boxes else None
    wid, windows = polling.poll(label + "'s refusal box", box, timeout, interval=0.1)
    others = {w: n for w, n in windows.items() if w != wid}
    if others:
        raise Failure("%s shows windows besides the box: %r" % (label, others))
    expected = {"title": TITLE, "labels": [TEXT], "buttons": ["OK"]}
    contents = box_contents(process)
    found = {key: contents.get(key) for key in expected}
    if found != expected:
        raise Failure("%s's box reads %r, expected %r" % (label, found, expected))
    return wid


def close_box(process, wid, label, timeout=TIMEOUT):
    """Return on the box, as a keyboard user closes it; the process must then end with 0."""
    subprocess.run(["xdotool", "windowfocus", "--sync", wid, "key", "Return"], check=True,
                   timeout=timeout)
    try:
        code = process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Failure("%s did not end after its box was closed" % label) from None
    if code != 0:
        raise Failure("%s ended with %d, expected 0" % (label, code))


def box_contents(process):
    run = subprocess.run([sys.executable, os.path.abspath(__file__), "--read-box",
                          str(process.pid)], stdout=subprocess.PIPE, text=True,
                         timeout=TIMEOUT + 10)
    if run.returncode != 0:
        raise Failure("the refusal box of pid %d is not in the accessibility tree" % process.pid)
    return json.loads(run.stdout)


def read_box(pid):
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


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] != "--read-box":
        sys.stderr.write(__doc__)
        sys.exit(2)
    sys.exit(read_box(int(sys.argv[2])))
