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
import os
import subprocess
import sys
import tempfile

TIMEOUT = 30.0
HERE = os.path.dirname(os.path.abspath(__file__))
MAKE_SIM_ROOT = os.path.join(HERE, "..", "..", "tools", "sim-machine", "make-sim-root")
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
import polling  # noqa: E402
from polling import Failure  # noqa: E402
from refusal_box import TITLE as BOX_TITLE, close_box, visible_windows, wait_for_box  # noqa: E402


def poll(what, probe, timeout=TIMEOUT):
    return polling.poll(what, probe, timeout, interval=0.1)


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
    wid = wait_for_box(process, label)
    print("%s refused with the box" % label)
    return wid


def close_refusal(process, wid, label):
    close_box(process, wid, label)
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

            close_refusal(third, third_box, "third")
            close_refusal(second, second_box, "second")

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
