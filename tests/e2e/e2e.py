#!/usr/bin/python3
"""End-to-end runs of the real front end on a fresh simulated Windows machine.

    e2e.py CASE BUILD_DIR

Runs inside tests/tools/run-in-xvfb (a private X server and D-Bus session). The program is
driven as a user would drive it: keys after `xdotool windowfocus --sync`, clicks at screen
positions. What the window says is read through the accessibility tree, as a screen reader
reads it; colours are read from a screenshot. Exit code 0 when the case passes.
"""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TITLE = "RAID INSTALLER"
TIMEOUT = 20.0
# The window's colours, as a screenshot reads them: a footer control under the pointer, and the
# fill of a tile or a title-bar button under the pointer or holding the focus.
GREEN = "#228b22"
HOVER_FILL = "#696969"
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
import polling  # noqa: E402
from polling import Failure  # noqa: E402
MAKE_SIM_ROOT = os.path.join(HERE, "..", "..", "tools", "sim-machine", "make-sim-root")
KEY_X86_64 = "registry/HKEY_LOCAL_MACHINE/SOFTWARE/WOW6432Node/KQZ/KQZ_Chipset_Drivers.ini"
KEY_OTHER = "registry/HKEY_LOCAL_MACHINE/SOFTWARE/KQZ/KQZ_Chipset_Drivers.ini"


def check(condition, message):
    if not condition:
        raise Failure(message)


def poll(what, probe, timeout=TIMEOUT):
    return polling.poll(what, probe, timeout)


def xdotool(*args):
    return subprocess.run(["xdotool"] + list(args), check=True, capture_output=True,
                          text=True).stdout


class Machine:
    """A fresh simulated machine with the front end at C/KQZ/Bin/RaidInstaller."""

    def __init__(self, build_dir, *options, root_name="root"):
        self.build_dir = build_dir
        self.base = tempfile.mkdtemp(prefix="raid-e2e-")
        self.root = os.path.join(self.base, root_name)
        subprocess.run([MAKE_SIM_ROOT] + list(options) + [self.root, build_dir], check=True)
        arch = os.uname().machine
        self.key = os.path.join(self.root, KEY_X86_64 if arch == "x86_64" else KEY_OTHER)
        # An install or removal started with SIM_INSTALL_UNTIL=machine.gate runs until
        # let_child_end(): a case that acts during the run does not race a fixed time.
        self.gate = os.path.join(self.base, "child-may-end")

    def let_child_end(self):
        open(self.gate, "w").close()

    def path(self, relative):
        return os.path.join(self.root, relative)

    def write_key(self, **values):
        os.makedirs(os.path.dirname(self.key), exist_ok=True)
        with open(self.key, "w") as f:
            f.write("[General]\n")
            for name, value in values.items():
                f.write('%s="%s"\n' % (name, value.replace("\\", "\\\\")))

    def key_text(self):
        try:
            with open(self.key) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def calls(self):
        try:
            with open(self.path("calls.log")) as f:
                return [json.loads(line) for line in f if line.strip()]
        except FileNotFoundError:
            return []

    def read(self, relative):
        try:
            with open(self.path(relative)) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def build_setting(self, name):
        """A value of the generated BuildSettings.js that the documents import."""
        path = os.path.join(self.build_dir, "ui", "generated", "Qml", "BuildSettings.js")
        with open(path) as f:
            for line in f:
                if line.startswith("var %s = " % name):
                    return json.loads(line.split("=", 1)[1].strip())
        raise Failure("no %s in %s" % (name, path))

    def stand_ins(self):
        """The ids of the running processes whose program lives on this machine: children that
        the front end left behind (a hung install, the extraction) and front ends."""
        found = []
        for entry in os.listdir("/proc"):
            try:
                program = os.readlink(os.path.join("/proc", entry, "exe"))
            except OSError:  # not a process, or one that went away
                continue
            if entry.isdigit() and program.startswith(self.base + os.sep):
                found.append(int(entry))
        return found

    def cleanup(self):
        for pid in self.stand_ins():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        shutil.rmtree(self.base, ignore_errors=True)


def start_program(machine, args, log_name, **env):
    """Starts the machine's front end without waiting for anything; its output goes to
    log_name in the machine's folder (process.log)."""
    environment = dict(os.environ)
    environment.update({
        "RAID_INSTALLER_SIM_ROOT": machine.root,
        "SIM_INSTALL_SECONDS": "1.5",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
    })
    environment.update(env)
    environment = {k: v for k, v in environment.items() if v is not None}
    log = open(os.path.join(machine.base, log_name), "w")
    # Started in the machine's folder: whatever a crashing child leaves goes away with it.
    process = subprocess.Popen([machine.path("C/KQZ/Bin/RaidInstaller")] + list(args),
                               env=environment, cwd=machine.base, stdin=subprocess.DEVNULL,
                               stdout=log, stderr=subprocess.STDOUT)
    process.log = log
    return process


class FrontEnd:
    """The running program, its window and its accessibility tree."""

    def __init__(self, machine, args, **env):
        """env: variables for the program on top of the machine's; None removes one."""
        self.machine = machine
        self.process = start_program(machine, args, "frontend.log", **env)
        self.log = self.process.log
        self.wid = poll("the window", self._find_window)
        self.geometry = self._geometry()
        xdotool("windowfocus", "--sync", self.wid)
        # Only now: an accessibility client that looked before the program registered may
        # never see it.
        import atspi_tree
        import pyatspi
        self.tree = atspi_tree
        self.atspi = pyatspi
        self.app = atspi_tree.find_app(self.process.pid, TIMEOUT)
        self.status_node = None

    def _find_window(self):
        check(self.process.poll() is None, "the program ended before showing its window")
        try:
            out = xdotool("search", "--onlyvisible", "--name", "^%s$" % TITLE).split()
        except subprocess.CalledProcessError:
            return None
        return out[-1] if out else None

    def _geometry(self):
        out = xdotool("getwindowgeometry", "--shell", self.wid)
        values = dict(line.split("=", 1) for line in out.split())
        return {k: int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT")}

    # --- reading, as a screen reader does ----------------------------------------------------

    def nodes(self, role, name=None):
        """Shown nodes of a role (AT-SPI role name, e.g. "push button"; None: any role),
        optionally by name."""
        return self.tree.matching(self.app, role, name, showing_only=True)

    def status(self):
        """The progress strip's text, or None while it is not shown."""
        # The strip's node is in the tree from the start, hidden; found once, it is read on its
        # own, which is fast enough to see a short run on a busy machine.
        if self.status_node is None:
            found = self.tree.matching(self.app, "status bar")
            check(found, "no status bar in the tree")
            self.status_node = found[0]
        return self.status_node.name if self.tree.is_showing(self.status_node) else None

    def wait_status(self, text, timeout=TIMEOUT):
        seen = []

        def probe():
            current = self.status()
            if not seen or seen[-1] != current:
                seen.append(current)
            return current == text
        try:
            poll("the strip to read %r" % text, probe, timeout)
        except Failure:
            raise Failure("the strip never read %r; it read %r" % (text, seen))
        return seen

    def wait_shown(self, role, name, timeout=TIMEOUT):
        return poll("%s %r to be shown" % (role, name), lambda: self.nodes(role, name), timeout)[0]

    def has_state(self, node, state):
        return node.getState().contains(state)

    def reads_enabled(self, node):
        """Whether a screen reader hears the node as a control that takes input."""
        states = node.getState()
        return states.contains(self.atspi.STATE_ENABLED) and states.contains(
            self.atspi.STATE_SENSITIVE)

    def focused(self, role=None, name=None):
        """The node of that role and name that holds the keyboard focus, or None."""
        return next((node for node in self.nodes(role, name)
                     if self.has_state(node, self.atspi.STATE_FOCUSED)), None)

    def wait_focused(self, role, name):
        return poll("%s %r to hold the focus" % (role, name), lambda: self.focused(role, name))

    # --- acting, as a user does -------------------------------------------------------------

    def key(self, name):
        xdotool("key", name)

    def tap_again(self, name):
        """The key pressed once more, soon after a press of it that the program has acted on.
        The program takes a press that comes within a quarter of a second after a release read
        more than 0.4 s after its press for the second half of a held key, and a loaded machine
        can read the first release that late. Once that release is known to be handled, a press
        0.3 s later is a fresh tap."""
        self.wait_input_handled()
        time.sleep(0.3)
        self.key(name)

    def key_held(self, name, seconds):
        xdotool("keydown", name)
        time.sleep(seconds)
        xdotool("keyup", name)

    def hover(self, x, y):
        """The pointer to a point of the window (window coordinates)."""
        # Not --sync: it waits for a motion that never comes when the pointer is already there.
        target = (self.geometry["X"] + x, self.geometry["Y"] + y)
        xdotool("mousemove", str(target[0]), str(target[1]))

        def arrived():
            where = dict(v.split("=", 1) for v in xdotool("getmouselocation", "--shell").split())
            return (int(where["X"]), int(where["Y"])) == target
        poll("the pointer to arrive", arrived, 5)

    def click(self, x, y):
        """A click at a point of the window (window coordinates)."""
        self.hover(x, y)
        xdotool("click", "1")

    def title_bar_middle(self):
        """The height, in the window, of the title bar's middle line."""
        return int(self.geometry["HEIGHT"] * 0.1 - 2) // 2

    def click_title_bar_close(self):
        # The close button is the rightmost 40 pixels of the title bar.
        self.click(self.geometry["WIDTH"] - 20, self.title_bar_middle())

    def click_title_bar_close_during_run(self):
        """The close clicked while a run is watched, and handled before this returns: on a
        loaded machine the program can read its input late, after a run that the test then
        ends, when the click would land on an enabled close."""
        self.click_title_bar_close()
        self.wait_input_handled()

    def wait_input_handled(self):
        """Returns once the program has handled the input sent before: the window's input comes
        in order, so once a later pointer move shows on the screen, all that came before it has
        been handled. The move shown is the minimise button's (left of the close) hover fill
        going as the pointer leaves it and coming as the pointer returns: seen to come, not
        found there already, as it is while the pointer rests on the button after an earlier
        call. The keyboard focus shows the same fill, so the button must not hold it."""
        check(self.focused("push button", "Minimize") is None,
              "the minimise button holds the focus: its fill cannot tell when input was handled")
        x, y = self.geometry["WIDTH"] - 60, self.title_bar_middle()
        def filled():
            return self.pixel(x, 2) == HOVER_FILL
        self.hover(x - 60, y)  # the caption's strip, which shows nothing under the pointer
        poll("the minimise button's hover fill to go as the pointer leaves", lambda: not filled())
        self.hover(x, y)
        poll("the minimise button's hover fill after the input before it", filled)

    def pixel(self, x, y):
        """The colour at a point of the window, from a screenshot, as "#rrggbb"."""
        shot = os.path.join(self.machine.base, "shot.png")
        subprocess.run(["/usr/bin/import", "-window", "root", shot], check=True)
        out = subprocess.run(["/usr/bin/convert", shot, "-format",
                              "%%[hex:p{%d,%d}]" % (self.geometry["X"] + x, self.geometry["Y"] + y),
                              "info:"], check=True, capture_output=True, text=True).stdout
        return "#" + out.strip()[:6].lower()

    def find_colour(self, colour):
        """The centre of the box around every pixel of a colour in the window, or None."""
        shot = os.path.join(self.machine.base, "shot.png")
        subprocess.run(["/usr/bin/import", "-window", "root", shot], check=True)
        g = self.geometry
        box = subprocess.run(["/usr/bin/convert", shot, "-crop",
                              "%dx%d+%d+%d" % (g["WIDTH"], g["HEIGHT"], g["X"], g["Y"]), "+repage",
                              "-fill", "black", "+opaque", colour, "-format", "%@", "info:"],
                             check=True, capture_output=True, text=True).stdout.strip()
        size, x, y = box.split("+")
        w, h = (int(v) for v in size.split("x"))
        if w >= g["WIDTH"] or w == 0:
            return None
        return int(x) + w // 2, int(y) + h // 2

    def wait_exit(self, timeout=TIMEOUT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()


INSTALL_ARGS = ["/SETKQZ_RAID", "/SETRAIDMORVO", "/SET_RAIDSATA"]
PACKAGE_PROGRAM = "C/KQZ/Packages/KQZ_Chipset_Drivers.exe"
EXTRACT_PROGRAM = "C/KQZ/ChipsetDriversExtract/MSIFiles/Packages/KQZ_Chipset_Drivers.exe"
EXTRACT_ARGS = ["/S", "/v EXTRACTONLY=1 /qr"]


def accept_and_install(ui, offered=()):
    """Terms -> Accepted -> Running, from the keyboard: the accept bar holds the first focus.
    offered: more tiles, by name, that must be on the screen before Install is pressed (the run
    fades them out within a second, sooner than a loaded machine may read the tree)."""
    ui.wait_shown("label", "I agree to the terms and conditions")
    check(ui.status() is None, "no strip before Install")
    ui.wait_focused("check box", "I agree to the terms and conditions")
    ui.key("space")
    wait_install_at_rest(ui, ui.wait_focused("push button", "Install"))
    for name in ("KQZ AHCI Compatible SATA RAID Driver",) + tuple(offered):
        ui.wait_shown("check box", name)
    ui.status()  # find the strip's node before the run starts
    ui.key("Return")


def wait_install_at_rest(ui, install):
    """Install slides in over a second once the terms are accepted, and takes its keys and
    clicks only once it is at rest."""
    poll("Install to come to rest",
         lambda: centre_of(ui, install)[0] == ui.geometry["WIDTH"] // 2)


def centre_of(ui, node):
    """The centre of a node in window coordinates."""
    # From the screen's: the toolkit's window-relative extents are not the window's.
    extents = node.queryComponent().getExtents(ui.atspi.DESKTOP_COORDS)
    return (extents.x - ui.geometry["X"] + extents.width // 2,
            extents.y - ui.geometry["Y"] + extents.height // 2)


def is_program(call, machine, relative):
    return os.path.realpath(call["program"]) == os.path.realpath(machine.path(relative))


def opengl_drivers_loaded(pid):
    """The OpenGL driver libraries mapped into a process (the rasteriser and its compiler)."""
    with open("/proc/%d/maps" % pid) as maps:
        names = {line.split()[-1] for line in maps if len(line.split()) >= 6}
    return sorted(n for n in names
                  if n.endswith("_dri.so") or "libLLVM" in n or "libgallium" in n)


def case_install_both(machine):
    ui = FrontEnd(machine, INSTALL_ARGS, SIM_INSTALL_UNTIL=machine.gate, QT_QUICK_BACKEND=None)
    try:
        # Drawn in memory by the software renderer: no OpenGL driver is ever loaded.
        check(opengl_drivers_loaded(ui.process.pid) == [],
              "OpenGL drivers loaded: %r" % opengl_drivers_loaded(ui.process.pid))
        accept_and_install(ui)
        ui.wait_status("Installing..")
        machine.let_child_end()
        ui.wait_status("Successfully Installed")
        calls = machine.calls()
        check(len(calls) == 1, "one child, the package program: %r" % calls)
        check(is_program(calls[0], machine, PACKAGE_PROGRAM), calls[0]["program"])
        check(calls[0]["args"] == ["/S", "/v QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES "
                                   "SET_RAIDSATA=YES /qr", "/clone_wait"], calls[0]["args"])
        check("KQZ_RAID,RAIDMORVO" in machine.key_text(), machine.key_text())
        ui.wait_shown("push button", "Restart Now")
        ui.wait_shown("push button", "Close")
        # The hidden View Summary holds the focus: Return opens the table and hides the strip.
        ui.key("Return")
        poll("both rows to read Successful", lambda: len(ui.nodes("label", "Successful")) == 2)
        poll("the strip to go", lambda: ui.status() is None)
        ui.key("Right")
        ui.wait_focused("push button", "Restart Now")
        check(ui.pixel(20, ui.geometry["HEIGHT"] - 10) == GREEN,
              "the focused Restart Now is green")
        check(opengl_drivers_loaded(ui.process.pid) == [],
              "OpenGL drivers loaded after the run: %r" % opengl_drivers_loaded(ui.process.pid))
        ui.key("Return")
        check(ui.wait_exit() == 0, "exit code 0")
        check(machine.read("restart.log") == "ExitWindowsEx flags=0x00000042 reason=0x00000004\n",
              "restart.log: %r" % machine.read("restart.log"))
        check(len(machine.calls()) == 1, "no extraction after a run")
    finally:
        ui.stop()


def case_summary_opened_during_run(machine):
    # Return on Install and at once Return again: the second opens the table beneath the veil.
    # When the run has ended the table must say what it installed.
    ui = FrontEnd(machine, INSTALL_ARGS, SIM_INSTALL_UNTIL=machine.gate)
    try:
        accept_and_install(ui)
        ui.wait_status("Installing..")
        ui.tap_again("Return")
        poll("the strip to go", lambda: ui.status() is None)
        machine.let_child_end()
        ui.wait_shown("push button", "Restart Now")
        check("KQZ_RAID,RAIDMORVO" in machine.key_text(), machine.key_text())
        poll("both rows to read Successful", lambda: len(ui.nodes("label", "Successful")) == 2)
        check(not ui.nodes("label", "Failed"), "a row still reads Failed")
    finally:
        ui.stop()


def case_install_package_missing(machine):
    program = machine.path(PACKAGE_PROGRAM)
    os.rename(program, program + ".away")
    ui = FrontEnd(machine, INSTALL_ARGS)
    try:
        accept_and_install(ui)
        seen = ui.wait_status("Installation could not be started")
        check("Successfully Installed" not in seen, "the strip claimed success: %r" % seen)
        # Back where Install can be pressed again, with the title bar's close enabled.
        install = ui.wait_focused("push button", "Install")
        check(ui.reads_enabled(install), "Install is enabled again")
        check(machine.calls() == [], "nothing ran: %r" % machine.calls())
        ui.click_title_bar_close()
        check(ui.wait_exit() == 0, "exit code 0")
        check([c["args"] for c in machine.calls()] == [EXTRACT_ARGS],
              "nothing was installed, so closing extracts: %r" % machine.calls())
    finally:
        ui.stop()

    # Pressed again once the package program is there again (its medium put back), Install
    # really tries again.
    before = len(machine.calls())
    ui = FrontEnd(machine, INSTALL_ARGS)
    try:
        accept_and_install(ui)
        ui.wait_status("Installation could not be started")
        ui.wait_focused("push button", "Install")
        os.rename(program + ".away", program)
        ui.tap_again("Return")
        seen = ui.wait_status("Successfully Installed")
        check("Installation could not be started" not in seen[1:],
              "the retry said it could not start: %r" % seen)
        calls = machine.calls()[before:]
        check(len(calls) == 1 and is_program(calls[0], machine, PACKAGE_PROGRAM),
              "the retry started the package program once: %r" % calls)
        check("KQZ_RAID,RAIDMORVO" in machine.key_text(), machine.key_text())
    finally:
        ui.stop()


def install_fails(ui, registered):
    """Accept and Install with a child that fails: the strip says so, `registered` holds for
    what the registry then says, and the result table opened from the end row reads Failed in
    both rows."""
    accept_and_install(ui)
    seen = ui.wait_status("Installation failed")
    check("Successfully Installed" not in seen, "the strip claimed success: %r" % seen)
    registered(ui.machine.key_text())
    ui.wait_shown("push button", "Restart Now")
    ui.key("Return")
    poll("both rows to read Failed", lambda: len(ui.nodes("label", "Failed")) == 2)
    check(not ui.nodes("label", "Successful"), "a row reads Successful")


def install_child_installs_nothing(machine, result):
    """The child exits with a failure code ("fail") or dies ("crash"), registering nothing:
    the end of the run says so, and the program still ends normally."""
    ui = FrontEnd(machine, INSTALL_ARGS, SIM_INSTALL_RESULT=result)
    try:
        install_fails(ui, lambda text: check(text == "", "nothing registered: %r" % text))
        ui.key("Right")
        ui.key("Right")
        ui.wait_focused("push button", "Close")
        ui.key("Return")
        check(ui.wait_exit() == 0, "exit code 0")
        check(len(machine.calls()) == 1, "only the install ran: %r" % machine.calls())
    finally:
        ui.stop()


def case_repair_fails(machine):
    """Both components are installed, and the child fails while it installs them again: the
    registry still holds them from before, so only the child's exit tells. The strip and the
    result table say failed."""
    machine.write_key(DeployedFeatures="KQZ_RAID,RAIDMORVO",
                      InstallationPath="C:\\KQZ\\KQZ_Chipset_Drivers")
    ui = FrontEnd(machine, INSTALL_ARGS, SIM_INSTALL_RESULT="fail")
    try:
        install_fails(ui, lambda text: check("KQZ_RAID,RAIDMORVO" in text, text))
    finally:
        ui.stop()


def case_uninstall_with_target(machine):
    target = "{6A1C0F5E-2B7D-4E0A-9C3B-1D2E3F405162}"
    machine.write_key(DeployedFeatures="KQZ_RAID,RAIDMORVO",
                      InstallationPath="C:\\KQZ\\KQZ_Chipset_Drivers")
    ui = FrontEnd(machine, ["/U", target], SIM_INSTALL_UNTIL=machine.gate)
    try:
        ui.wait_shown("check box", "KQZ RAIDMorvo2 Utility")
        check(not ui.nodes("check box", "KQZ AHCI Compatible SATA RAID Driver"),
              "only the installed utility is offered for removal")
        ui.wait_focused("push button", "Uninstall")
        ui.status()  # find the strip's node before the run starts
        ui.key("Return")
        ui.wait_status("Uninstalling..")
        machine.let_child_end()
        ui.wait_status("Successfully Uninstalled")
        calls = machine.calls()
        check(len(calls) == 1 and is_program(calls[0], machine, "C/Windows/System32/MsiExec.exe"),
              calls)
        check(calls[0]["args"] == ["/x", target, "/qn"], calls[0]["args"])
        check("RAIDMORVO" not in machine.key_text(), machine.key_text())
        ui.wait_shown("push button", "Finish")
        ui.key("Return")
        check(ui.wait_exit() == 0, "exit code 0")
        check(len(machine.calls()) == 1, "no extraction in uninstall mode")
    finally:
        ui.stop()


def case_uninstall_without_target(machine):
    # Nothing names what to remove, so no removal starts; the keys must not quit either.
    machine.write_key(DeployedFeatures="KQZ_RAID,RAIDMORVO",
                      InstallationPath="C:\\KQZ\\KQZ_Chipset_Drivers")
    ui = FrontEnd(machine, ["/U"])
    try:
        ui.wait_focused("push button", "Uninstall")
        ui.status()  # find the strip's node before the run starts
        ui.key("Return")
        seen = ui.wait_status("Uninstallation could not be started")
        check("Successfully Uninstalled" not in seen, "the strip claimed success: %r" % seen)
        ui.wait_focused("push button", "Uninstall")
        check(not ui.nodes("push button", "Finish"), "no Finish without a run")
        ui.tap_again("Return")
        ui.wait_focused("push button", "Uninstall")
        check(ui.process.poll() is None, "Return retried instead of quitting")
        check(machine.calls() == [], "nothing ran: %r" % machine.calls())
        ui.click_title_bar_close()
        check(ui.wait_exit() == 0, "exit code 0")
        check(machine.calls() == [], "no extraction in uninstall mode: %r" % machine.calls())
    finally:
        ui.stop()


def check_only_extraction(machine):
    """The one child started was the package's extract-only run, with its exact arguments."""
    calls = machine.calls()
    check(len(calls) == 1 and is_program(calls[0], machine, EXTRACT_PROGRAM), calls)
    check(calls[0]["args"] == EXTRACT_ARGS, calls[0]["args"])


def case_incompatible_close(machine):
    ui = FrontEnd(machine, [])
    try:
        ui.wait_shown("label", "System configuration is not compatible for RAID drivers or "
                               "applications installation.")
        ui.wait_shown("push button", "System Update")
        ui.wait_focused("push button", "Close")
        ui.key("Return")
        check(ui.wait_exit() == 0, "exit code 0")
        check_only_extraction(machine)
        poll("the extraction to finish after the front end ended",
             lambda: os.path.exists(machine.path("extract-finished")))
    finally:
        ui.stop()


def case_title_bar_close_before_install(machine):
    ui = FrontEnd(machine, INSTALL_ARGS)
    try:
        ui.wait_shown("push button", "Close")
        ui.click_title_bar_close()
        check(ui.wait_exit() == 0, "exit code 0")
        check_only_extraction(machine)
    finally:
        ui.stop()


def title_bar_close(ui):
    """The title bar's close as a screen reader finds it (the end row has a Close too)."""
    shown = [node for node in ui.nodes("push button", "Close")
             if centre_of(ui, node)[1] < 2 * ui.title_bar_middle()]
    check(len(shown) == 1, "one close in the title bar: %r" % shown)
    return shown[0]


def case_title_bar_close_after_run(machine):
    ui = FrontEnd(machine, INSTALL_ARGS, SIM_INSTALL_UNTIL=machine.gate)
    try:
        accept_and_install(ui)
        # Disabled while the run is watched: a click does nothing, and a screen reader hears
        # it dimmed, as it hears Install.
        ui.wait_status("Installing..")
        ui.click_title_bar_close_during_run()
        check(ui.process.poll() is None and ui.status() == "Installing..",
              "the close button was disabled during the run")
        check(not ui.reads_enabled(title_bar_close(ui)), "the close reads enabled during the run")
        check(not ui.reads_enabled(ui.wait_shown("push button", "Install")),
              "Install reads enabled during the run")
        machine.let_child_end()
        ui.wait_status("Successfully Installed")
        poll("the close to read enabled after the run",
             lambda: ui.reads_enabled(title_bar_close(ui)))
        ui.click_title_bar_close()
        check(ui.wait_exit() == 0, "exit code 0")
        check(len(machine.calls()) == 1, "only the install ran: %r" % machine.calls())
    finally:
        ui.stop()


def case_clicks_meant_for_install(machine):
    """An impatient user clicks Install again and again, and the child ends at the first tick:
    the end row appears where Install was, Restart Now under the pointer. The clicks meant for
    Install must not restart the machine; a click once the row has settled does."""
    ui = FrontEnd(machine, INSTALL_ARGS, SIM_INSTALL_UNTIL=machine.gate)
    try:
        ui.wait_focused("check box", "I agree to the terms and conditions")
        ui.key("space")
        wait_install_at_rest(ui, ui.wait_focused("push button", "Install"))
        # At rest it takes clicks a double click's time later (the toolkit's 400 ms here).
        time.sleep(0.6)
        spot = (120, ui.geometry["HEIGHT"] - 20)
        ui.status()  # find the strip's node before the run starts
        # Found once while hidden and then read on its own: a walk of the whole tree on a
        # loaded machine could notice the row so late that the last click below came after it
        # settled, a real Restart Now.
        restart = ui.tree.matching(ui.app, "push button", "Restart Now")
        check(len(restart) == 1, "one Restart Now in the tree: %r" % restart)
        ui.click(*spot)
        ui.wait_status("Installing..")
        machine.let_child_end()
        # A click a tenth of a second until the row shows, and one more then.
        while not ui.tree.is_showing(restart[0]):
            xdotool("click", "1")
            time.sleep(0.1)
        xdotool("click", "1")
        try:
            ui.wait_input_handled()
        except Failure:
            check(ui.process.poll() is None, "a click meant for Install ended the program")
            raise
        check(machine.read("restart.log") == "", "a click meant for Install restarted: %r"
              % machine.read("restart.log"))
        check(ui.status() == "Successfully Installed", "the strip reads %r" % ui.status())
        # The row takes clicks a second after it appeared; there is no event to wait for.
        time.sleep(1.0)
        ui.click(*spot)
        check(ui.wait_exit() == 0, "exit code 0")
        check(machine.read("restart.log") == "ExitWindowsEx flags=0x00000042 reason=0x00000004\n",
              "restart.log: %r" % machine.read("restart.log"))
        check(len(machine.calls()) == 1, "one child: %r" % machine.calls())
    finally:
        ui.stop()


def case_end_row_under_a_resting_pointer(machine):
    """Install clicked at its middle, and the pointer left there: the end row comes with the
    pointer on the edge between Restart Now and Close, which is Close's first column. Only Close
    may look as under the pointer; Restart Now, which restarts the machine, stays black."""
    ui = FrontEnd(machine, INSTALL_ARGS, SIM_INSTALL_UNTIL=machine.gate)
    try:
        ui.wait_focused("check box", "I agree to the terms and conditions")
        ui.key("space")
        wait_install_at_rest(ui, ui.wait_focused("push button", "Install"))
        time.sleep(0.6)  # at rest, it takes clicks a double click's time later
        middle, bottom = ui.geometry["WIDTH"] // 2, ui.geometry["HEIGHT"] - 10
        ui.click(middle, bottom)
        ui.wait_status("Installing..")
        machine.let_child_end()
        ui.wait_status("Successfully Installed")
        ui.wait_shown("push button", "Restart Now")
        # Beside the edge, clear of the captions.
        poll("Close to turn green under the pointer",
             lambda: ui.pixel(middle + 40, bottom) == GREEN)
        lit = [ui.pixel(middle - 40, bottom) for _ in range(3)]
        check(lit == ["#000000"] * 3, "Restart Now looked as under the pointer: %r" % lit)
        check(machine.read("restart.log") == "", "restart.log: %r" % machine.read("restart.log"))
    finally:
        ui.stop()


def case_tiles_come_under_a_resting_pointer(machine):
    """The page collapsed with Home, the pointer resting on the accept bar near its top, and the
    tiles brought back from the keyboard: the page grows from the tab row and its tiles pass
    under the footer on their way. The pointer stays the accept bar's: the tile lights neither
    beneath it nor afterwards, and its title is not the tooltip."""
    ui = FrontEnd(machine, INSTALL_ARGS)
    try:
        tile_name = "KQZ AHCI Compatible SATA RAID Driver"
        ui.wait_shown("label", "I agree to the terms and conditions")
        ui.click(*centre_of(ui, ui.wait_shown("push button", "Home")))
        def at_rest(node):
            seen = []
            def probe():
                seen.append(centre_of(ui, node))
                return len(seen) > 2 and seen[-1] == seen[-2] == seen[-3]
            poll("the page to come to rest", probe)
        at_rest(ui.wait_shown("push button", "License Agreement"))
        footer_top = ui.geometry["HEIGHT"] - (int(ui.geometry["HEIGHT"] * 0.1 - 2))
        spot = (150, footer_top + 10)
        ui.hover(*spot)
        poll("the accept bar to light under the pointer", lambda: ui.pixel(*spot) == GREEN)
        ui.key("Right")
        ui.key("Right")
        ui.key("space")
        tile = ui.wait_shown("check box", tile_name)
        at_rest(tile)
        x, y = centre_of(ui, tile)
        check(ui.pixel(x - 100, y + 15) != HOVER_FILL, "the tile lit beneath the accept bar")
        time.sleep(1.5)  # a tooltip comes a moment after the pointer entered
        check(not ui.nodes("tool tip", tile_name), "the tile's title is the tooltip")
        check(ui.pixel(*spot) == GREEN, "the accept bar no longer lit under the pointer")
        ui.hover(ui.geometry["WIDTH"] - 120, ui.title_bar_middle())
        time.sleep(0.5)  # what must not stay has no event to wait for
        check(ui.pixel(x - 100, y + 15) != HOVER_FILL, "the tile stayed lit")
    finally:
        ui.stop()


def case_held_space_does_not_install(machine):
    ui = FrontEnd(machine, INSTALL_ARGS)
    try:
        ui.wait_focused("check box", "I agree to the terms and conditions")
        # Held down: the X server repeats the key, and the repeats land on Install, which
        # takes the focus on accepting. Only a fresh press may install.
        ui.key_held("space", 1.5)
        try:
            ui.wait_focused("push button", "Install")
        except Failure:
            raise Failure("Install lost the focus; strip %r, calls %r, accept bar %r"
                          % (ui.status(), machine.calls(),
                             [n.getState().getStates() for n in
                              ui.nodes("check box", "I agree to the terms and conditions")]))
        time.sleep(1.5)  # let any repeat that slipped through start a child: none may have
        check(machine.calls() == [], "a held Space installed: %r" % machine.calls())
        check(ui.status() is None, "the strip appeared: %r" % ui.status())
    finally:
        ui.stop()


def case_double_tap_on_the_accept_bar(machine):
    """A quick second Space, meant for the accept bar's check box, lands on Install as it slides
    in: it must not start the run. A press once Install is at rest does."""
    ui = FrontEnd(machine, INSTALL_ARGS)
    try:
        ui.wait_focused("check box", "I agree to the terms and conditions")
        ui.key("space")
        time.sleep(0.3)
        ui.key("space")
        install = ui.wait_focused("push button", "Install")
        wait_install_at_rest(ui, install)
        time.sleep(0.5)  # let a press that slipped through start a child: none may have
        check(machine.calls() == [], "the second tap installed: %r" % machine.calls())
        check(ui.status() is None, "the strip appeared: %r" % ui.status())
        ui.key("Return")
        ui.wait_status("Installing..")
        # The strip reads so before the child starts, and the child writes its record once it
        # runs.
        calls = poll("the child's record", machine.calls)
        check(len(calls) == 1, "one child: %r" % calls)
    finally:
        ui.stop()


def case_install_through_windows_installer(machine):
    # "iamlaunchedfrom" under C:\KQZ sends the install to the Windows Installer.
    ui = FrontEnd(machine, INSTALL_ARGS)
    try:
        accept_and_install(ui)
        ui.wait_status("Successfully Installed")
        calls = machine.calls()
        check(len(calls) == 1 and is_program(calls[0], machine, "C/Windows/System32/MsiExec.exe"),
              calls)
        check(calls[0]["args"] == ["/i", "C:\\KQZ\\KQZ_Chipset_Drivers\\KQZ_Chipset_Drivers.msi",
                                   "QTLAUNCH=1", "SETKQZ_RAID=YES", "SETRAIDMORVO=YES",
                                   "SET_RAIDSATA=YES", "/qr"], calls[0]["args"])
    finally:
        ui.stop()


def case_links_open_the_addresses(machine):
    ui = FrontEnd(machine, INSTALL_ARGS)
    try:
        ui.wait_shown("push button", "logo link")
        # The licence link is the only yellow on the licence section.
        link = poll("a yellow link on the licence", lambda: ui.find_colour("#ffff00"))
        ui.click(*link)
        licence = machine.build_setting("licenceUrl")
        poll("the licence address to be opened",
             lambda: machine.read("opened-urls.log").splitlines() == [licence])
        ui.click(40, ui.title_bar_middle())
        website = machine.build_setting("websiteUrl")
        poll("the web site to be opened",
             lambda: machine.read("opened-urls.log").splitlines() == [licence, website])
        # Without a mouse: Tab to the licence view, then Return.
        def licence_view_focused():
            return any(node.getRoleName() != "push button"
                       and ui.has_state(node, ui.atspi.STATE_FOCUSED)
                       for node in ui.nodes(None, "License Agreement"))
        def focused():
            node = ui.focused()
            return node and (node.getRoleName(), node.name)
        for _ in range(12):
            if licence_view_focused():
                break
            before = focused()
            ui.key("Tab")
            # Each Tab handled before the next: a Tab sent early could pass the licence view.
            poll("the focus to move on from %r" % (before,),
                 lambda: focused() not in (before, None))
        check(licence_view_focused(), "Tab never reached the licence view")
        ui.key("Return")
        poll("the licence address to be opened from the keyboard",
             lambda: machine.read("opened-urls.log").splitlines() == [licence, website, licence])
        check(ui.process.poll() is None, "the front end is still there")
    finally:
        ui.stop()


CASES = {
    "install-both": case_install_both,
    "summary-opened-during-run": case_summary_opened_during_run,
    "install-package-missing": case_install_package_missing,
    "install-child-fails": lambda machine: install_child_installs_nothing(machine, "fail"),
    "install-child-crashes": lambda machine: install_child_installs_nothing(machine, "crash"),
    "repair-fails": case_repair_fails,
    "held-space-does-not-install": case_held_space_does_not_install,
    "double-tap-on-the-accept-bar": case_double_tap_on_the_accept_bar,
    "clicks-meant-for-install": case_clicks_meant_for_install,
    "end-row-under-a-resting-pointer": case_end_row_under_a_resting_pointer,
    "tiles-come-under-a-resting-pointer": case_tiles_come_under_a_resting_pointer,
    "install-through-windows-installer": case_install_through_windows_installer,
    "links-open-the-addresses": case_links_open_the_addresses,
    "uninstall-with-target": case_uninstall_with_target,
    "uninstall-without-target": case_uninstall_without_target,
    "incompatible-close": case_incompatible_close,
    "title-bar-close-before-install": case_title_bar_close_before_install,
    "title-bar-close-after-run": case_title_bar_close_after_run,
}


MACHINES = {
    "install-through-windows-installer": {
        "options": ["--launched-from", "C:\\kqz\\ChipsetDriversExtract"]},
}


def main(cases=CASES, machines=MACHINES):
    """Runs the case named by the command line on a fresh machine; machines gives a case's
    make-sim-root options and root folder name where they differ from the plain machine."""
    script = os.path.basename(sys.argv[0])
    if sys.argv[1:] == ["--list"]:
        # For the build, which makes one test of each case.
        print("\n".join(cases))
        return 0
    if len(sys.argv) != 3 or sys.argv[1] not in cases:
        print("usage: %s {%s} BUILD_DIR" % (script, "|".join(cases)), file=sys.stderr)
        return 2
    machine_setting = machines.get(sys.argv[1], {})
    machine = Machine(sys.argv[2], *machine_setting.get("options", []),
                      root_name=machine_setting.get("root_name", "root"))
    try:
        cases[sys.argv[1]](machine)
    except Failure as failure:
        print("FAIL: %s: %s" % (sys.argv[1], failure), file=sys.stderr)
        for log in sorted(f for f in os.listdir(machine.base) if f.endswith(".log")):
            print("--- %s\n%s" % (log, open(os.path.join(machine.base, log),
                                           errors="replace").read()), file=sys.stderr)
        return 1
    finally:
        machine.cleanup()
    print("PASS: %s" % sys.argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
