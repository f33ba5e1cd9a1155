#!/usr/bin/python3
"""Faults and hostile input, end to end on the simulated machine.

    faults.py CASE BUILD_DIR

The same harness as e2e.py (a fresh machine per case, the program driven by keys and clicks and
read through the accessibility tree) for what goes wrong: a child that fails, crashes or hangs,
a package key that cannot be read or holds garbage, a simulated root that is missing, empty or
cannot be made, further instances while the first one installs, and folder names and removal
targets full of shell syntax. Every case ends in a true state and a true message; none may be
reported as success.
"""

import os
import random
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
from refusal_box import close_box, wait_for_box  # noqa: E402
from e2e import (  # noqa: E402
    INSTALL_ARGS, PACKAGE_PROGRAM, Failure, FrontEnd, accept_and_install, centre_of, check,
    is_program, main, poll, start_program, xdotool)

STATUS_TOOLTIP = "Status of Installation"
UNINSTALL_TARGET = "{6A1C0F5E-2B7D-4E0A-9C3B-1D2E3F405162}"
INSTALLED = {"DeployedFeatures": "KQZ_RAID,RAIDMORVO",
             "InstallationPath": "C:\\KQZ\\KQZ_Chipset_Drivers"}


def holds(what, probe, seconds):
    """Checks that probe stays true for a while: what a hung child must not change. (Waiting
    for something that must not happen has no event to poll for.)"""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        check(probe(), what)
        time.sleep(0.1)


def press(ui, role, name):
    """A screen reader's activation of a shown control."""
    nodes = ui.nodes(role, name)
    check(nodes, "no %s %r to press" % (role, name))
    ui.tree.press(nodes[0])


def close_is_refused(ui):
    """The title bar's close does nothing while a run is watched: clicked with the pointer and
    pressed as a screen reader presses it. Nor do the footer's hidden controls that would end
    the program (Restart Now would restart the machine in the middle of the run), which an
    accessibility client finds in the tree all the same."""
    ui.click_title_bar_close_during_run()
    press(ui, "push button", "Close")
    for node in ui.tree.nodes(ui.app):
        if node.getRoleName() == "push button" and node.name in ("Close", "Restart Now",
                                                                   "Finish"):
            ui.tree.press(node)
    # Nor can a reader move the focus onto the hidden Restart Now, which answers its keys, or
    # onto the dimmed close, which would pass it to no control: the caller's next Return must
    # still go to the control that holds the focus during the run.
    for node in ui.tree.nodes(ui.app):
        if node.getRoleName() == "push button" and node.name in ("Close", "Restart Now"):
            try:
                ui.tree.press(node, "SetFocus")
            except ui.tree.NotFound:
                pass
    # Both would quit at once; give the event loop time to act on them before looking.
    holds("the program to keep running after its close was used",
          lambda: ui.process.poll() is None, 2.0)


# --- a child that does not do its work ---------------------------------------------------------

def case_install_child_hangs(machine):
    ui = FrontEnd(machine, INSTALL_ARGS, SIM_INSTALL_RESULT="hang")
    try:
        accept_and_install(ui)
        ui.wait_status("Installing..")
        ui.wait_shown(None, "Installing")  # the busy veil's turning wheel
        close_is_refused(ui)
        # The tiles and tabs have faded out beneath the veil and are not on the screen for a
        # reader either. The tree still holds them: pressed there, they must not change the
        # choice that the end of the run is judged by, nor bring the page back.
        tile = "KQZ AHCI Compatible SATA RAID Driver"
        poll("the tiles and tabs to leave the screen",
             lambda: not ui.nodes("check box") and not ui.nodes("push button", "RAID Drivers"))
        unseen = ui.tree.matching(ui.app, "check box", tile)
        check(len(unseen) == 1, "the driver's tile in the tree: %r" % unseen)
        ui.tree.press(unseen[0])
        for node in ui.tree.matching(ui.app, "push button", "License Agreement"):
            ui.tree.press(node)
        def still_watching():
            licence_shown = any(n.name.startswith("SOFTWARE LICENCE")
                                for n in ui.nodes("label"))
            driver_chosen = ui.has_state(unseen[0], ui.atspi.STATE_CHECKED)
            return (ui.status() == "Installing.." and ui.nodes(None, "Installing")
                    and driver_chosen and not licence_shown)
        holds("the screen to keep watching: strip, veil and the chosen driver unchanged, the "
              "page not back", still_watching, 3.0)
        check(ui.status() == "Installing..", "the strip reads %r" % ui.status())
        check(not ui.nodes("push button", "Restart Now"), "no end row while the child runs")

        # Responsive: the strip's tooltip comes up under the pointer, and the hidden View
        # Summary (which holds the focus from Install on) opens the table under the veil.
        ui.hover(*centre_of(ui, ui.status_node))
        ui.wait_shown("tool tip", STATUS_TOOLTIP)
        ui.key("Return")
        poll("both rows to read Failed under the veil",
             lambda: len(ui.nodes("label", "Failed")) == 2)
        poll("the strip to go for good", lambda: ui.status() is None)
        ui.wait_shown(None, "Installing")
        check(not ui.nodes("label", "Successful"), "no row reads Successful")

        hung = machine.stand_ins()
        check(len(machine.calls()) == 1 and len(hung) == 2,
              "the front end and the one hung child run: %r %r" % (machine.calls(), hung))
        check(ui.process.poll() is None, "the program still runs")
        check(machine.key_text() == "", "nothing registered: %r" % machine.key_text())
        check(machine.read("restart.log") == "", "no restart: %r" % machine.read("restart.log"))
    finally:
        ui.stop()  # and the machine's clean-up ends the hung child


def start_uninstall(machine, **env):
    machine.write_key(**INSTALLED)
    ui = FrontEnd(machine, ["/U", UNINSTALL_TARGET], **env)
    ui.wait_shown("check box", "KQZ RAIDMorvo2 Utility")
    ui.wait_focused("push button", "Uninstall")
    ui.status()  # find the strip's node before the run starts
    ui.key("Return")
    return ui


def uninstall_child_removes_nothing(machine, result):
    ui = start_uninstall(machine, SIM_INSTALL_RESULT=result)
    try:
        seen = ui.wait_status("Uninstallation failed")
        check("Successfully Uninstalled" not in seen, "the strip claimed success: %r" % seen)
        check("RAIDMORVO" in machine.key_text(), "still registered: %r" % machine.key_text())
        ui.wait_shown("push button", "Finish")
        ui.key("Return")
        check(ui.wait_exit() == 0, "exit code 0")
        check(len(machine.calls()) == 1, "only the removal ran: %r" % machine.calls())
    finally:
        ui.stop()


def case_uninstall_child_hangs(machine):
    ui = start_uninstall(machine, SIM_INSTALL_RESULT="hang")
    try:
        ui.wait_status("Uninstalling..")
        ui.wait_shown(None, "Uninstalling")
        close_is_refused(ui)
        holds("the screen to keep watching the removal",
              lambda: ui.status() == "Uninstalling.." and ui.nodes(None, "Uninstalling")
              and not ui.nodes("push button", "Finish"), 3.0)
        # Finish holds the focus from Uninstall on and quits also during the run: the program
        # ends, the removal goes on without it, and nothing claimed that it worked.
        ui.key("Return")
        check(ui.wait_exit() == 0, "exit code 0")
        check(machine.read("restart.log") == "", "no restart: %r" % machine.read("restart.log"))
        check("RAIDMORVO" in machine.key_text(), "still registered: %r" % machine.key_text())
        check(len(machine.stand_ins()) == 1, "the hung removal runs on: %r"
              % machine.stand_ins())
    finally:
        ui.stop()


# --- a package key that cannot be read -------------------------------------------------------

def huge_line():
    return b"[General]\nNotes=\"" + b"KQZ \\\\ ;" * 600000 + b"\"\n"


def random_bytes():
    return random.Random(6).randbytes(64 * 1024)


# What stands in the key file (None: a folder stands where the file should be), the end of an
# install from there, and what the key registers afterwards.
KEY_CONTENTS = {
    "key-is-a-folder": (None, "Installation failed", ""),
    "key-random-bytes": (random_bytes, "Successfully Installed", "KQZ_RAID,RAIDMORVO"),
    "key-with-bom": (lambda: b"\xef\xbb\xbfDeployedFeatures=\"KQZ_RAID\"\n[General]\n",
                     "Successfully Installed", "KQZ_RAID,RAIDMORVO"),
    "key-huge-line": (huge_line, "Successfully Installed", "KQZ_RAID,RAIDMORVO"),
    "key-odd-escaping": (lambda: b"[General]\n"
                         b"DeployedFeatures=@Variant(\\0\\0\\0\\x7f\\xff\\xff\\xff\\xff)\n"
                         b"InstallationPath=@ByteArray(\\xff\\xfe\\0)\n"
                         b"iamlaunchedfrom=\"C:\\\\KQZ\\\\\n"
                         b"\\x4b\\x51\\x5a=\"\\u00\\\"\"\"\n"
                         b"[General\n=\n",
                         "Successfully Installed", "KQZ_RAID,RAIDMORVO"),
}


def unreadable_key(name):
    content, message, registered = KEY_CONTENTS[name]

    def case(machine):
        if content is None:
            os.makedirs(machine.key)
        else:
            os.makedirs(os.path.dirname(machine.key), exist_ok=True)
            with open(machine.key, "wb") as f:
                f.write(content())
        ui = FrontEnd(machine, INSTALL_ARGS)
        try:
            # Read as "nothing installed": both components are offered.
            accept_and_install(ui, offered=["KQZ RAIDMorvo2 Utility"])
            seen = ui.wait_status(message)
            check(message == "Successfully Installed" or "Successfully Installed" not in seen,
                  "the strip claimed success: %r" % seen)
            ui.key("Return")
            rows = "Successful" if message == "Successfully Installed" else "Failed"
            poll("both rows to read %s" % rows, lambda: len(ui.nodes("label", rows)) == 2)
            if registered:
                check('DeployedFeatures="%s"' % registered in machine.key_text(),
                      "registered: %r" % machine.key_text()[:300])
        finally:
            ui.stop()
    return case


# --- a simulated root that is not there ------------------------------------------------------

def missing_root(kind):
    """The front end on a machine whose package program is gone, started with a root that does
    not exist, is empty, or cannot be made (beneath a file): it starts as the first instance and
    says that the install could not be started."""
    def case(machine):
        os.remove(machine.path(PACKAGE_PROGRAM))
        elsewhere = os.path.join(machine.base, "elsewhere")
        if kind == "empty":
            os.mkdir(elsewhere)
        elif kind == "beneath-a-file":
            open(elsewhere, "w").close()
            elsewhere = os.path.join(elsewhere, "root")
        ui = FrontEnd(machine, INSTALL_ARGS, RAID_INSTALLER_SIM_ROOT=elsewhere)
        try:
            accept_and_install(ui)
            seen = ui.wait_status("Installation could not be started")
            check("Successfully Installed" not in seen, "the strip claimed success: %r" % seen)
            ui.wait_focused("push button", "Install")
            ui.click_title_bar_close()
            check(ui.wait_exit() == 0, "exit code 0")
            check(machine.calls() == [], "nothing on the machine ran: %r" % machine.calls())
        finally:
            ui.stop()
    return case


def case_sim_root_unset(machine):
    # The default root is announced, and the children work on that same machine: the package
    # program beside the front end registers there, where the front end then looks.
    temp = os.path.join(machine.base, "tmp")
    os.mkdir(temp)
    default_root = os.path.join(temp, "raid-installer-sim")
    ui = FrontEnd(machine, INSTALL_ARGS, RAID_INSTALLER_SIM_ROOT=None, TMPDIR=temp)
    try:
        announced = ("RAID_INSTALLER_SIM_ROOT is not set; the simulated Windows machine is %s\n"
                     % default_root)
        poll("the default root on standard error", lambda: announced in open(ui.log.name).read())
        accept_and_install(ui)
        seen = ui.wait_status("Successfully Installed")
        check("Installation failed" not in seen, "the strip read %r" % seen)
        key = os.path.join(default_root, os.path.relpath(machine.key, machine.root))
        check('DeployedFeatures="KQZ_RAID,RAIDMORVO"' in open(key).read(), "registered there")
        check(os.path.exists(os.path.join(default_root, "calls.log")), "the child ran there")
        check(machine.key_text() == "", "not on the machine the program lies on")
    finally:
        ui.stop()


ANNOUNCED = "RAID_INSTALLER_SIM_ROOT is not set; the simulated Windows machine is "


def announced_root(ui, label):
    """The folder that the program announces as its machine, and all it said up to then."""
    log = poll("the machine's folder on standard error (%s)" % label,
               lambda: ANNOUNCED in open(ui.log.name).read() and open(ui.log.name).read())
    return log.split(ANNOUNCED, 1)[1].splitlines()[0], log


def case_sim_root_unset_temp_missing(machine):
    # A TMPDIR that does not exist: the toolkit then names no temporary directory at all, and
    # the machine must not be made in the file system's root; the system's own one stands in.
    missing = os.path.join(machine.base, "no-such-folder")
    candidates = ["/tmp/raid-installer-sim", "/tmp/raid-installer-sim-%d" % os.geteuid()]
    existed = [path for path in candidates if os.path.lexists(path)]
    roots_before = {name for name in os.listdir("/") if name.startswith("raid-installer-sim")}
    ui = FrontEnd(machine, INSTALL_ARGS, RAID_INSTALLER_SIM_ROOT=None, TMPDIR=missing)
    stand_in = None
    try:
        stand_in, _ = announced_root(ui, "TMPDIR missing")
        check(os.path.dirname(stand_in) == "/tmp", "in the system's temporary directory: %r"
              % stand_in)
        ui.wait_focused("check box", "I agree to the terms and conditions")
        check(os.path.isdir(os.path.join(stand_in, "mutex")), "the guard lies there")
        made = {name for name in os.listdir("/") if name.startswith("raid-installer-sim")}
        check(made == roots_before,
              "a machine in the file system's root: %r" % (made - roots_before))
    finally:
        ui.stop()
        # Left as it was found: a folder that this case made goes again.
        if stand_in and stand_in not in existed and os.path.isdir(stand_in):
            shutil.rmtree(stand_in, ignore_errors=True)


def case_sim_root_unset_not_own(machine):
    # The default folder lies in a directory that every user writes: one that is not this
    # user's own private folder is not used, so that nobody else chooses what the program runs
    # or reads. The user's own name beside it stands in, the same for every start, so that a
    # second start still finds the first one's guard; where that name is taken as well, a fresh
    # private folder. Whatever stands in is announced.
    temp = os.path.join(machine.base, "tmp")
    os.mkdir(temp)
    os.chmod(temp, 0o1777)
    default_root = os.path.join(temp, "raid-installer-sim")
    own_root = "%s-%d" % (default_root, os.geteuid())
    planted = os.path.join(machine.base, "planted")

    def writable_by_others(path):
        os.mkdir(path)
        os.chmod(path, 0o777)
        return path

    def a_link(path):
        os.mkdir(planted, 0o700)
        os.symlink(planted, path)
        return planted

    def another_users(path):
        os.mkdir(path, 0o700)
        os.chown(path, 65534, 65534)
        return path

    kinds = [writable_by_others, a_link] + ([another_users] if os.geteuid() == 0 else [])
    rounds = [(plant, False) for plant in kinds] + [(writable_by_others, True)]
    for plant, both_taken in rounds:
        label = plant.__name__ + (", the user's own name too" if both_taken else "")
        used_by_others = [plant(default_root)]
        if both_taken:
            used_by_others.append(writable_by_others(own_root))
        ui = FrontEnd(machine, INSTALL_ARGS, RAID_INSTALLER_SIM_ROOT=None, TMPDIR=temp)
        second = None
        try:
            stand_in, log = announced_root(ui, label)
            refused = [path for path in (default_root, own_root)
                       if "%s is not a folder of this user's own" % path in log]
            check(refused == [default_root, own_root][:len(used_by_others)],
                  "%s: the refusals are said: %r" % (label, log))
            if both_taken:
                check(os.path.dirname(stand_in) == temp and stand_in != own_root
                      and os.path.basename(stand_in).startswith("raid-installer-sim-"),
                      "%s: a fresh folder beside them: %r" % (label, stand_in))
            else:
                check(stand_in == own_root, "%s: the user's own name: %r" % (label, stand_in))
            check(os.stat(stand_in).st_mode & 0o777 == 0o700, "%s: private" % label)
            ui.wait_focused("check box", "I agree to the terms and conditions")
            check(os.path.isdir(os.path.join(stand_in, "mutex")),
                  "%s: the guard lies in the folder that stands in" % label)
            if not both_taken:
                second = start_program(machine, INSTALL_ARGS, "second.log",
                                       RAID_INSTALLER_SIM_ROOT=None, TMPDIR=temp)
                close_box(second, wait_for_box(second, "the second start"), "the second start")
            for path in used_by_others:
                check(os.listdir(path) == [],
                      "%s: the planted folder was used: %r" % (label, os.listdir(path)))
        finally:
            if second is not None and second.poll() is None:
                second.kill()
                second.wait()
            ui.stop()
        for path in (default_root, own_root, planted):
            if os.path.islink(path):
                os.remove(path)
            elif os.path.isdir(path):
                shutil.rmtree(path)


# --- more instances while one installs ------------------------------------------------------

def case_instances_while_installing(machine):
    # The run lasts until two more programs have started and been refused.
    ui = FrontEnd(machine, INSTALL_ARGS, SIM_INSTALL_UNTIL=machine.gate)
    others = []
    try:
        accept_and_install(ui)
        ui.wait_status("Installing..")
        # Both at once: they race for the name with each other as well.
        others = [start_program(machine, INSTALL_ARGS, "instance-%d.log" % n) for n in (2, 3)]
        boxes = [wait_for_box(p, "instance %d" % n) for n, p in zip((2, 3), others)]
        check(ui.status() == "Installing..", "the first was still installing: %r" % ui.status())
        close_box(others[1], boxes[1], "instance 3")
        machine.let_child_end()
        seen = ui.wait_status("Successfully Installed")
        check("Installation failed" not in seen, "the strip read %r" % seen)
        close_box(others[0], boxes[0], "instance 2")
        check("KQZ_RAID,RAIDMORVO" in machine.key_text(), machine.key_text())
        calls = machine.calls()
        check(len(calls) == 1 and is_program(calls[0], machine, PACKAGE_PROGRAM),
              "the refused ones started nothing, not even an extraction: %r" % calls)
        ui.wait_shown("push button", "Close")
        ui.click_title_bar_close()
        check(ui.wait_exit() == 0, "exit code 0")
    finally:
        for process in others:
            if process.poll() is None:
                process.kill()
                process.wait()
            process.log.close()
        ui.stop()


# --- folder names and targets full of shell syntax --------------------------------------------

# Everything a shell would act on, and text that a careless conversion would mangle. A shell
# that saw any of it would create one of the "touched" files.
HOSTILE = ("it's \"quoted\"; & | $(touch touched-1) `touch touched-2` >touched-3 *"
           "\nsecond line \u00dcnic\u00f6de \u88fd\u54c1 %PATH% !x")


def no_shell_ran(machine):
    for folder in (machine.base, machine.root, os.getcwd()):
        touched = [f for f in os.listdir(folder) if f.startswith("touched")]
        check(not touched, "a shell ran in %r: %r" % (folder, touched))


def case_hostile_folder_install(machine):
    check(HOSTILE in machine.root, "the machine lies in the hostile folder")
    ui = FrontEnd(machine, INSTALL_ARGS)
    try:
        accept_and_install(ui)
        ui.wait_status("Successfully Installed")
        calls = machine.calls()
        check(len(calls) == 1, "one child: %r" % calls)
        check(calls[0]["program"] == os.path.realpath(machine.path(PACKAGE_PROGRAM)),
              "the program path arrived unchanged: %r" % calls[0]["program"])
        check(calls[0]["args"][0] == "/S" and len(calls[0]["args"]) == 3, calls[0]["args"])
        check("KQZ_RAID,RAIDMORVO" in machine.key_text(), machine.key_text())
        ui.wait_shown("push button", "Close")
        ui.click_title_bar_close()
        check(ui.wait_exit() == 0, "exit code 0")
        no_shell_ran(machine)
    finally:
        ui.stop()


def case_hostile_uninstall_target(machine):
    # Without its quotes and line break, which no product code or path holds and which the
    # Windows Installer could not read back as one argument (such a target starts nothing).
    target = "{PRODUCT} " + HOSTILE.replace('"', "'").replace("\n", " ") + " \\"
    machine.write_key(**INSTALLED)
    ui = FrontEnd(machine, ["/U", target])
    try:
        ui.wait_focused("push button", "Uninstall")
        ui.status()  # find the strip's node before the run starts
        ui.key("Return")
        ui.wait_status("Successfully Uninstalled")
        calls = machine.calls()
        check(len(calls) == 1 and is_program(calls[0], machine, "C/Windows/System32/MsiExec.exe"),
              calls)
        check(calls[0]["args"] == ["/x", target, "/qn"],
              "the target arrived as one unchanged argument: %r" % calls[0]["args"])
        ui.wait_shown("push button", "Finish")
        ui.key("Return")
        check(ui.wait_exit() == 0, "exit code 0")
        no_shell_ran(machine)
    finally:
        ui.stop()


CASES = {
    "install-child-hangs": case_install_child_hangs,
    "uninstall-child-fails": lambda machine: uninstall_child_removes_nothing(machine, "fail"),
    "uninstall-child-crashes": lambda machine: uninstall_child_removes_nothing(machine, "crash"),
    "uninstall-child-hangs": case_uninstall_child_hangs,
    "instances-while-installing": case_instances_while_installing,
    "hostile-folder-install": case_hostile_folder_install,
    "hostile-uninstall-target": case_hostile_uninstall_target,
}
CASES.update({name: unreadable_key(name) for name in KEY_CONTENTS})
CASES.update({"sim-root-" + kind: missing_root(kind)
              for kind in ("missing", "empty", "beneath-a-file")})
CASES["sim-root-unset"] = case_sim_root_unset
CASES["sim-root-unset-not-own"] = case_sim_root_unset_not_own
CASES["sim-root-unset-temp-missing"] = case_sim_root_unset_temp_missing

MACHINES = {
    "hostile-folder-install": {"root_name": HOSTILE},
    "hostile-uninstall-target": {"root_name": HOSTILE},
}

if __name__ == "__main__":
    sys.exit(main(CASES, MACHINES))
