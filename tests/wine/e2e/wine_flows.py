#!/usr/bin/python3
"""The user's flows on Windows, under Wine: the shipped 32-bit program driven with the pointer
as a user drives it, judged by what the Windows stand-ins recorded (tools/win-standins), by the
real registry, and by the screen.

    wine_flows.py CASE SOURCE_DIR BUILD_DIR WORK_DIR   (under run-in-xvfb)

Wine gives no accessibility tree, so the screen is read from pixels at known places: the
progress strip's text is told apart by the width of its white glyphs, measured against the same
texts drawn in the face Wine draws them in; the footer by where its labels stand.
Exit code 0 when the case passes, 77 when it cannot run here, 1 otherwise."""
import os
import re
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import wine_e2e as e2e  # noqa: E402
from wine_e2e import check, poll, Failure  # noqa: E402
import wine_machine  # noqa: E402

SKIP = 77
TITLE = "RAID INSTALLER"
WINDOW_SIZE = (950, 540)
INSTALL_ARGS = ["/SETKQZ_RAID", "/SETRAIDMORVO", "/SET_RAIDSATA"]
EXTRACT_ARGV = ["/S", "/v EXTRACTONLY=1 /qr"]
INSTALL_ARGV = ["/S", "/v QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES SET_RAIDSATA=YES /qr",
                "/clone_wait"]
TARGET = "{6A1C0F5E-2B7D-4E0A-9C3B-1D2E3F405162}"
# The package key of a machine with both components installed, as .reg lines.
INSTALLED_VALUES = ['"DeployedFeatures"="KQZ_RAID,RAIDMORVO"',
                    '"InstallationPath"="C:\\\\KQZ\\\\KQZ_Chipset_Drivers"']

# Places in the 950 x 540 window (window coordinates), as the Linux screenshots under
# docs/screenshots show them: the footer's one control in its middle, or Restart Now and Close
# in its two halves; the accept bar's check box at its left; the strip above the footer.
ACCEPT_BOX = (48, 513)
# Inside the box's frame: dark until the tick is drawn.
ACCEPT_BOX_INSIDE = (ACCEPT_BOX[0] - 5, ACCEPT_BOX[1] - 5, 10, 10)
FOOTER_MIDDLE = (475, 513)
RESTART_NOW = (237, 513)
CLOSE = (713, 513)
STRIP = (0, 436, 950, 38)          # x, y, width, height: inside the strip's black band
FOOTER = (0, 496, 950, 36)
# The title bar's middle line: the strip is a tenth of the window high, less 2.
TITLE_BAR_MIDDLE = int(WINDOW_SIZE[1] * 0.1 - 2) // 2
# The minimise button's top rows, which only its hover fill lights (its icon and glow lie lower).
MINIMISE_TOP_EDGE = (874, 1, 32, 3)

STRIP_TEXTS = ("Installing..", "Successfully Installed", "Installation failed",
               "Installation could not be started", "Uninstalling..",
               "Successfully Uninstalled", "Uninstallation failed",
               "Uninstallation could not be started")
# The strip's face on Windows: the toolkit's default family resolves to Tahoma (the template
# links Wine's own fonts into the prefix), bold, 12 pixels.
STRIP_FONT = "/usr/share/wine/fonts/tahomabd.ttf"
STRIP_PIXELS = 12


# --- the screen ------------------------------------------------------------------------------

class Screen:
    """One screenshot of the window, read at known places."""

    def __init__(self, wid, folder):
        self.path = os.path.join(folder, "screen.png")
        wine_machine.screenshot(wid, self.path)

    def _convert(self, *ops):
        return subprocess.run(["/usr/bin/convert", self.path] + list(ops), capture_output=True,
                              text=True, check=True).stdout.strip()

    def brightest(self, box):
        x, y, w, h = box
        return float(self._convert("-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                                   "-colorspace", "gray", "-format", "%[fx:maxima]", "info:"))

    def text_box(self, box):
        """The bounding box (x, y, w, h, in window coordinates) of the white glyphs of a region,
        or None when it holds none."""
        x, y, w, h = box
        out = self._convert("-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", "-colorspace",
                            "gray", "-threshold", "55%", "-bordercolor", "black", "-border", "1",
                            "-format", "%@", "info:")
        m = re.match(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", out)
        if not m:
            return None
        bw, bh, bx, by = (int(v) for v in m.groups())
        if bw <= 1 or bw >= w:
            return None
        return x + bx - 1, y + by - 1, bw, bh


_widths = {}


def drawn_width(text):
    """The width of a text drawn in the strip's face, without hinting differences mattering."""
    if text not in _widths:
        out = subprocess.run(["/usr/bin/convert", "-font", STRIP_FONT, "-density", "72",
                              "-pointsize", str(STRIP_PIXELS), "-background", "black", "-fill",
                              "white", "label:" + text, "-threshold", "55%", "-trim",
                              "-format", "%w", "info:"], capture_output=True, text=True,
                             check=True).stdout.strip()
        _widths[text] = int(out)
    return _widths[text]


def strip_text(screen):
    """What the strip says, told apart by its width from the texts it can say; None while the
    strip is not shown (its band is not black) or holds no text."""
    x, y, w, h = STRIP
    # Beside its centred text the strip is black; the licence and the pictures are not.
    if screen.brightest((x + 4, y, 120, h)) > 0.04:
        return None
    box = screen.text_box(STRIP)
    if box is None:
        return None
    bx, _, bw, _ = box
    # Centred in the strip.
    if abs((bx + bw / 2) - (x + w / 2)) > 6:
        return "off-centre text %r" % (box,)
    best = min(STRIP_TEXTS, key=lambda t: abs(drawn_width(t) - bw))
    # Two texts of the list differ by more than this; a glyph's hinting by less.
    if abs(drawn_width(best) - bw) > 6:
        return "unknown text %d pixels wide" % bw
    return best


def footer_labels(screen):
    """Where the footer has labels: a set of "left", "middle", "right"."""
    x, y, w, h = FOOTER
    found = set()
    for name, part in (("left", (x + 100, y, 275, h)), ("middle", (x + 400, y, 150, h)),
                       ("right", (x + 575, y, 275, h))):
        if screen.text_box(part) is not None:
            found.add(name)
    return found


# --- the front end ---------------------------------------------------------------------------

class FrontEnd:
    def __init__(self, machine, args, name="frontend", env=None):
        self.machine = machine
        self.folder = os.path.dirname(machine.output)
        self.log_path = os.path.join(self.folder, name + ".log")
        self.log = open(self.log_path, "wb")
        self.process = machine.start(machine.bin_folder + "\\RaidInstaller.exe", args, env=env,
                                     stdin=subprocess.DEVNULL, stdout=self.log,
                                     stderr=subprocess.STDOUT)
        self.wid = wine_machine.wait_window(TITLE, process=self.process)
        self.x, self.y, w, h = wine_machine.geometry(self.wid)
        check((w, h) == WINDOW_SIZE, "the window is %dx%d" % (w, h))
        self.seen = []

    def screen(self):
        # A window that went away cannot be read: say why instead.
        if not self.alive():
            raise Failure("the program ended (exit code %r) while its window was read; the "
                          "strip had read %r" % (self.process.returncode, self.seen))
        return Screen(self.wid, self.folder)

    def click(self, x, y):
        # From elsewhere first: a pointer already over the place brings the window no event.
        subprocess.run(["xdotool", "mousemove", "0", "0"], check=True)
        subprocess.run(["xdotool", "mousemove", str(self.x + x), str(self.y + y)], check=True)
        subprocess.run(["xdotool", "click", "1"], check=True)

    def click_title_bar_close(self):
        self.click(WINDOW_SIZE[0] - 20, TITLE_BAR_MIDDLE)

    def click_title_bar_close_during_run(self):
        """The close clicked while a run is watched, and handled by the program before this
        returns: on a loaded machine the program can read its input seconds late, after a run
        that the test then ends, and the click would land on an enabled close."""
        self.click_title_bar_close()
        # The window's input comes in order: once the pointer's later move over the minimise
        # button shows as its hover fill, the click before it has been handled.
        subprocess.run(["xdotool", "mousemove", str(self.x + WINDOW_SIZE[0] - 60),
                        str(self.y + TITLE_BAR_MIDDLE)], check=True)
        poll("the minimise button's hover fill after the click",
             lambda: self.screen().brightest(MINIMISE_TOP_EDGE) > 0.3, interval=0.2)

    def strip(self):
        text = strip_text(self.screen())
        if not self.seen or self.seen[-1] != text:
            self.seen.append(text)
        return text

    def wait_strip(self, text, timeout=e2e.TIMEOUT):
        try:
            poll("the strip to read %r" % text, lambda: self.strip() == text, timeout,
                 interval=0.2)
        except Failure:
            raise Failure("the strip never read %r; it read %r%s" % (
                text, self.seen, "" if self.alive() else "; the program ended with %r"
                % self.process.returncode))
        return self.seen

    def wait_footer(self, labels, what):
        try:
            return poll(what, lambda: footer_labels(self.screen()) == set(labels), interval=0.2)
        except Failure:
            raise Failure("%s: the footer has labels at %r" % (what,
                                                              footer_labels(self.screen())))

    def accept_and_install(self):
        """The licence screen's accept bar, then Install, with the pointer."""
        # The accept bar is the footer until the terms are accepted; clicking its box accepts.
        self.wait_footer(["left"], "the accept bar")
        check(self.strip() is None, "a strip before Install: %r" % self.seen)

        def accepted():
            # Clicked again only where a click was plainly lost: a look long after it still shows
            # the accept bar with its box empty. Once the terms are accepted Install comes to lie
            # under the same place, and on a loaded machine the screen can lag behind the
            # program by seconds, so a second click soon after the first can land on Install.
            screen = self.screen()
            labels = footer_labels(screen)
            if labels == {"middle"}:
                return True
            if labels == {"left"} and screen.text_box(ACCEPT_BOX_INSIDE) is None:
                self.click(*ACCEPT_BOX)
            try:
                return poll("Install", lambda: footer_labels(self.screen()) == {"middle"},
                            timeout=45, interval=0.2)
            except Failure:
                return False
        poll("the terms to be accepted", accepted, timeout=100)
        self.click_settled(*FOOTER_MIDDLE, took=lambda: self.strip() is not None)

    def click_settled(self, x, y, took):
        """A click on a footer control that has just come under the pointer: the program takes
        none that comes before the control has settled, a second after it appeared or once it
        has slid in. The screen seen here lags behind the program, so a second after the
        control shows here it has settled there; on a loaded machine it may not have, and a
        click that took no effect (took() stays false) is given again, as a user would."""
        for _ in range(4):
            time.sleep(1.1)
            self.click(x, y)
            try:
                poll("the click's effect", took, timeout=20, interval=0.2)
                return
            except Failure:
                pass
        raise Failure("four clicks at %d, %d took no effect" % (x, y))

    def alive(self):
        return self.process.poll() is None

    def wait_exit(self):
        return e2e.wait_end(self.process, "the front end")

    def text(self):
        self.log.flush()
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace").replace("\r", "")


# The stand-ins given this file's path work until it exists: a case that must see the run
# (its strip, its close button) holds it for as long as a busy machine takes to look.
RELEASE = e2e.RECORDS + "\\release"


def release(machine):
    open(machine.host_path(RELEASE), "w").close()


def new_starts(machine, before=0):
    return machine.starts()[before:]


def argvs(records):
    return [r["argv"][1:] for r in records]


def programs(records):
    return [os.path.normcase(r["program"]).lower() for r in records]


# --- cases -----------------------------------------------------------------------------------

RELAY = ["OpenProcessToken", "LookupPrivilegeValueW", "AdjustTokenPrivileges", "ExitWindowsEx"]


def case_install_both_restart(machine):
    """Both components installed through the package program, then Restart Now: the shutdown
    privilege is taken and ExitWindowsEx asked for a restart that restarts the applications
    (EWX_REBOOT | EWX_RESTARTAPPS, 0x42) for a reconfiguration, not a planned one (reason 4),
    as Wine's relay trace of those calls shows."""
    # Through a file, as every program of the case: the services that the first program starts
    # keep its streams open as long as the server lives.
    out = machine.wine(["reg", "add", r"HKCU\Software\Wine\Debug", "/v", "RelayInclude", "/t",
                        "REG_SZ", "/d", ";".join(RELAY), "/f"])
    check("success" in out.lower(), "reg add: %s" % out)
    ui = FrontEnd(machine, INSTALL_ARGS, env={"WINEDEBUG": "+relay", "STANDIN_UNTIL": RELEASE})
    ui.accept_and_install()
    ui.wait_strip("Installing..")
    release(machine)
    ui.wait_strip("Successfully Installed")
    starts = new_starts(machine)
    check(argvs(starts) == [INSTALL_ARGV], "one child, the install: %r" % starts)
    check(programs(starts) == [e2e.PACKAGE_PROGRAM.lower()], programs(starts))
    check(machine.deployed_features() == set(e2e.FEATURES),
          "the registry holds %r" % machine.deployed_features())
    ui.wait_footer(["left", "right"], "Restart Now and Close")
    check("Call user32.ExitWindowsEx" not in ui.text(), "a restart before Restart Now")
    ui.click_settled(*RESTART_NOW, took=lambda: not ui.alive())
    # The restart that Wine's ExitWindowsEx starts ends the session's programs, the front end
    # too if it has not yet ended by itself (on a busy machine): terminated, it shows as killed.
    check(ui.wait_exit() in (0, -signal.SIGKILL), "exit code %r" % ui.process.returncode)
    trace = ui.text()
    calls = [line for line in trace.splitlines() if re.search(r":(Call|Ret) ", line)
             and any(name + "(" in line for name in RELAY)]
    lookup = [i for i, line in enumerate(calls) if "Call " in line and
              "LookupPrivilegeValueW(" in line and 'L"SeShutdownPrivilege"' in line]
    # The process's own token, opened to adjust privileges (TOKEN_ADJUST_PRIVILEGES), handed
    # a one-entry set (16 bytes) that enables, not one that disables all.
    opened = [i for i, line in enumerate(calls) if re.search(
        r"Call \w+\.OpenProcessToken\(ffffffff,00000020,", line)]
    handed = [i for i, line in enumerate(calls) if re.search(
        r"Call \w+\.AdjustTokenPrivileges\([0-9a-f]+,00000000,[0-9a-f]+,00000010,", line)]
    adjust = [i for i, line in enumerate(calls) if re.search(
        r"Ret  \w+\.AdjustTokenPrivileges\(\) retval=00000001", line)]
    exits = [i for i, line in enumerate(calls) if re.search(
        r"Call user32\.ExitWindowsEx\(00000042,00000004\)", line)]
    others = [line for line in calls if "Call user32.ExitWindowsEx(" in line
              and "(00000042,00000004)" not in line]
    check(opened and lookup and handed and adjust and exits,
          "the trace holds no privilege then restart:\n%s" % "\n".join(calls))
    check(opened[0] < lookup[0] < handed[0] < adjust[0] < exits[0], "out of order:\n%s"
          % "\n".join(calls))
    check(len(exits) == 1 and not others, "one restart request:\n%s" % "\n".join(calls))
    check(len(new_starts(machine)) == 1, "no extraction after a run: %r" % machine.starts())


def case_package_missing(machine):
    """The package program is not there: "could not be started", Install again, nothing ran;
    the title bar's close then starts the extraction, since nothing was installed. With the
    package program there again, Install really tries again."""
    os.unlink(machine.host_path(e2e.PACKAGE_PROGRAM))
    ui = FrontEnd(machine, INSTALL_ARGS)
    ui.accept_and_install()
    seen = ui.wait_strip("Installation could not be started")
    check("Successfully Installed" not in seen, "the strip claimed success: %r" % seen)
    ui.wait_footer(["middle"], "Install again")
    check(machine.starts() == [], "something ran: %r" % machine.starts())
    ui.click_title_bar_close()
    check(ui.wait_exit() == 0, "exit code %r" % ui.process.returncode)
    starts = poll("the extraction's record", machine.starts)
    check(argvs(starts) == [EXTRACT_ARGV], "closing extracts: %r" % starts)

    before = len(machine.starts())
    ui = FrontEnd(machine, INSTALL_ARGS, name="retry")
    ui.accept_and_install()
    ui.wait_strip("Installation could not be started")
    ui.wait_footer(["middle"], "Install again")
    machine.put(machine.paths.standin, e2e.PACKAGE_PROGRAM)
    refused = len(ui.seen)
    ui.click_settled(*FOOTER_MIDDLE, took=lambda: new_starts(machine, before) != [])
    seen = ui.wait_strip("Successfully Installed")
    check("Installation could not be started" not in seen[refused:],
          "the retry said it could not start: %r" % seen)
    check(argvs(new_starts(machine, before)) == [INSTALL_ARGV],
          "the retry started the install once: %r" % new_starts(machine, before))
    ui.wait_footer(["left", "right"], "Restart Now and Close")
    close_from_the_end_row(ui)


def install_to_the_end(machine, result, strip, exit_code):
    """Accept and Install with the package program ending as STANDIN_RESULT asks: the strip
    reads `strip` (never the other ending) and the child ended with `exit_code`. Returns the
    program, its end row shown."""
    other = "Installation failed" if strip == "Successfully Installed" else "Successfully Installed"
    ui = FrontEnd(machine, INSTALL_ARGS, env={"STANDIN_RESULT": result})
    ui.accept_and_install()
    seen = ui.wait_strip(strip)
    check(other not in seen, "the strip also said %r: %r" % (other, seen))
    ends = poll("the child's end", machine.ends)
    check([r["exitCode"] for r in ends] == [exit_code], "the child ended with %r" % ends)
    ui.wait_footer(["left", "right"], "Restart Now and Close")
    return ui


def close_from_the_end_row(ui):
    ui.click_settled(*CLOSE, took=lambda: not ui.alive())
    check(ui.wait_exit() == 0, "exit code %r" % ui.process.returncode)


def case_child_fails(machine):
    """The package program fails (1603) and registers nothing: the registry says failed."""
    ui = install_to_the_end(machine, "fail", "Installation failed", 1603)
    check(machine.key_values() is None, "something registered: %r" % machine.key_values())
    close_from_the_end_row(ui)
    check(argvs(machine.starts()) == [INSTALL_ARGV], "only the install ran: %r"
          % machine.starts())


def case_repair_fails(machine):
    """Both components are installed already and the package program fails (1603) while it
    repairs them: the registry still holds them, the exit code says failed."""
    machine.import_reg(e2e.reg_key_block(e2e.KEY, INSTALLED_VALUES))
    ui = install_to_the_end(machine, "fail", "Installation failed", 1603)
    check(machine.deployed_features() == {"KQZ_RAID", "RAIDMORVO"}, "the registry holds %r"
          % machine.deployed_features())
    close_from_the_end_row(ui)


def case_restart_required(machine):
    """The package program installs both and ends with 3010, done but a restart needed: a
    success."""
    ui = install_to_the_end(machine, "restart", "Successfully Installed", 3010)
    check(machine.deployed_features() == {"KQZ_RAID", "RAIDMORVO"}, "the registry holds %r"
          % machine.deployed_features())
    close_from_the_end_row(ui)


def case_uninstall_finish(machine):
    """"/U TARGET" with both installed: Uninstall removes the utility through the Windows
    Installer's command line, the strip says so, Finish ends the program with no extraction."""
    machine.windows_installer_stand_in()
    machine.import_reg(e2e.reg_key_block(e2e.KEY, INSTALLED_VALUES))
    ui = FrontEnd(machine, ["/U", TARGET], env={"STANDIN_UNTIL": RELEASE})
    ui.wait_footer(["middle"], "Uninstall")
    ui.click(*FOOTER_MIDDLE)
    ui.wait_strip("Uninstalling..")
    release(machine)
    ui.wait_strip("Successfully Uninstalled")
    starts = machine.starts()
    check(argvs(starts) == [["/x", TARGET, "/qn"]], "the removal: %r" % starts)
    check(programs(starts) == [e2e.MSIEXEC_32.lower()], programs(starts))
    check(machine.deployed_features() == {"KQZ_RAID"}, "the registry holds %r"
          % machine.deployed_features())
    ui.wait_footer(["middle"], "Finish")
    ui.click_settled(*FOOTER_MIDDLE, took=lambda: not ui.alive())
    check(ui.wait_exit() == 0, "exit code %r" % ui.process.returncode)
    check(len(machine.starts()) == 1, "no extraction in uninstall mode: %r" % machine.starts())


def case_incompatible_close(machine):
    """No storage switch: the incompatible screen; its Close starts the extract-only child,
    which goes on after the front end has ended and then ends by itself."""
    ui = FrontEnd(machine, [], env={"STANDIN_UNTIL": RELEASE})
    ui.wait_footer(["middle"], "Close")
    message = ui.screen().text_box((100, 270, 750, 45))
    check(message is not None and message[2] > 400, "no message across the middle: %r"
          % (message,))
    ui.click(*FOOTER_MIDDLE)
    check(ui.wait_exit() == 0, "exit code %r" % ui.process.returncode)
    ended_at = time.time()
    starts = poll("the extraction's record", machine.starts)
    check(argvs(starts) == [EXTRACT_ARGV], "the extraction: %r" % starts)
    check(programs(starts) == [e2e.EXTRACT_PROGRAM.lower()], programs(starts))
    check(not machine.ends(), "the extraction ended with the front end: %r" % machine.ends())
    release(machine)
    ends = poll("the extraction to end by itself", machine.ends)
    check(ends[0]["exitCode"] == 0, "the extraction ended with %r" % ends)
    check(ends[0]["time"] / 1000.0 > ended_at - 1, "the extraction ended before the front end")


def case_close_during_run(machine):
    """While the run is watched the title bar's close does nothing; after it, it ends the
    program without an extraction."""
    ui = FrontEnd(machine, INSTALL_ARGS, env={"STANDIN_UNTIL": RELEASE})
    ui.accept_and_install()
    ui.wait_strip("Installing..")
    ui.click_title_bar_close_during_run()
    # The child works until it is released: the click was handled while the run is watched.
    # Some of the front end's one-second ticks pass before the release.
    deadline = time.monotonic() + 3
    while time.monotonic() < deadline:
        check(ui.alive(), "the close button ended the program during the run")
        time.sleep(0.5)
    check(ui.strip() == "Installing..", "the strip moved on during the run: %r" % ui.seen)
    check(not machine.ends(), "the child ended before its release: %r" % machine.ends())
    release(machine)
    ui.wait_strip("Successfully Installed")
    check(ui.alive(), "the program ended when the run did, with exit code %r; it said %r"
          % (ui.process.returncode, ui.text()))
    ui.click_title_bar_close()
    check(ui.wait_exit() == 0, "exit code %r" % ui.process.returncode)
    check(argvs(machine.starts()) == [INSTALL_ARGV], "only the install ran: %r"
          % machine.starts())


def case_child_hangs(machine):
    """A package program that never ends: the strip keeps saying Installing.., the close stays
    disabled, nothing is registered; ending the hung child by hand ends the run as failed."""
    ui = FrontEnd(machine, INSTALL_ARGS, env={"STANDIN_RESULT": "hang"})
    ui.accept_and_install()
    ui.wait_strip("Installing..")
    starts = poll("the child's record", machine.starts)
    # Several of the front end's one-second ticks pass: the run is still watched.
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        check(ui.strip() == "Installing..", "the strip moved on: %r" % ui.seen)
        time.sleep(0.5)
    ui.click_title_bar_close_during_run()
    check(ui.strip() == "Installing.." and ui.alive(), "the close ended a watched run")
    check(machine.key_values() is None, "something registered: %r" % machine.key_values())
    # As a user would in the task manager.
    machine.wine(["taskkill", "/f", "/pid", str(starts[0]["pid"])])
    ui.wait_strip("Installation failed")
    ui.wait_footer(["left", "right"], "Restart Now and Close")
    close_from_the_end_row(ui)


CASES = {
    "install-both-restart": case_install_both_restart,
    "package-missing": case_package_missing,
    "child-fails": case_child_fails,
    "repair-fails": case_repair_fails,
    "restart-required": case_restart_required,
    "uninstall-finish": case_uninstall_finish,
    "incompatible-close": case_incompatible_close,
    "close-during-run": case_close_during_run,
    "child-hangs": case_child_hangs,
}
# The restart request is made for real: only inside a PID namespace of its own, so that
# whatever Wine does with it reaches no process outside.
IN_NAMESPACE = {"install-both-restart"}


def in_own_namespace():
    """Re-runs this script as process 1 of a PID namespace; None when already there."""
    if os.environ.get("RAID_FLOW_IN_NAMESPACE") == "1":
        return None
    namespace = ["unshare", "--pid", "--fork", "--mount-proc"]
    if os.getuid() != 0:
        namespace = ["unshare", "--user", "--map-root-user", "--pid", "--fork", "--mount-proc"]
    if subprocess.run(namespace + ["true"], capture_output=True).returncode != 0:
        print("this machine refuses a PID namespace (%s): the restart request is not made"
              % " ".join(namespace))
        return SKIP
    # A shell as process 1: it reaps the orphans that Wine's programs leave, as init does.
    env = dict(os.environ, RAID_FLOW_IN_NAMESPACE="1")
    return subprocess.run(namespace + ["/bin/sh", "-c", '"$@"; exit $?', "sh", sys.executable]
                          + sys.argv, env=env).returncode


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in CASES:
        print("usage: %s {%s} SOURCE_DIR BUILD_DIR WORK_DIR"
              % (os.path.basename(sys.argv[0]), "|".join(CASES)), file=sys.stderr)
        return 2
    case = sys.argv[1]
    if case in IN_NAMESPACE:
        outcome = in_own_namespace()
        if outcome is not None:
            return outcome
    e2e.CASE = "flow-" + case
    paths = e2e.Paths(*sys.argv[2:5])
    missing = e2e.fixtures_missing(paths, (paths.standin, paths.probe, paths.database))
    if missing:
        print(missing)
        return SKIP
    started = time.monotonic()
    machine = None
    try:
        machine = e2e.Machine(paths)
        CASES[case](machine)
    except Failure as failure:
        print("FAIL: %s: %s" % (case, failure), file=sys.stderr)
        if machine is not None:
            folder = os.path.dirname(machine.output)
            for name in sorted(os.listdir(folder)):
                if name.endswith(".png"):
                    print("screen: %s" % os.path.join(folder, name), file=sys.stderr)
            print("records: %r" % machine.records(), file=sys.stderr)
        return 1
    finally:
        if machine is not None:
            machine.close()
    print("PASS: %s (%.1f s)" % (case, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
