#!/usr/bin/python3
"""Reads and drives a running program through the accessibility tree, as a screen reader does.

Importable (tests/tools on sys.path, then `import atspi_tree`) and a command line:

    atspi_tree.py dump PID              every node: role, name, and "showing" when on screen
    atspi_tree.py labels PID            the names of the labels on screen
    atspi_tree.py press PID ROLE NAME   invoke the "Press" action of the node with that role
                                        and name (e.g. press 1234 "push button" Close)

Run it with /usr/bin/python3 (it needs python3-pyatspi) inside the program's D-Bus session
(tests/tools/run-in-xvfb gives one), and start the program with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 BEFORE the first look: a client process that looked before
the program registered may never see it, so use one client process per program run.
Roles are AT-SPI role names: "push button", "check box", "label", "frame", "tool tip"...
"""

import sys
import time

import pyatspi

DEFAULT_TIMEOUT = 15.0


class NotFound(Exception):
    pass


def find_app(pid, timeout=DEFAULT_TIMEOUT):
    """The accessible application of process pid, waiting for it to register."""
    deadline = time.monotonic() + timeout
    while True:
        # The first look starts the registry; the program registers a moment later.
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:  # an application that went away while we looked
                continue
        if time.monotonic() > deadline:
            raise NotFound("process %d did not appear in the accessibility tree "
                           "(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 set?)" % pid)
        time.sleep(0.1)


def is_showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def nodes(app, showing_only=False):
    """Every descendant node of app, depth first. A node that goes away while the tree is walked
    (the window changes as it is looked at) reads as None or cannot be fetched, and is left out;
    one whose own children can no longer be listed is kept without them; the siblings of either
    are still walked. The application's own node must be readable: a check that something is
    not on the screen must not pass unseen."""
    found = []

    def walk(node, is_root):
        try:
            count = node.childCount
        except Exception:
            if is_root:
                raise
            return
        for index in range(count):
            try:
                child = node.getChildAtIndex(index)
            except Exception:
                continue
            if child is None:
                continue
            found.append(child)
            walk(child, False)
    walk(app, True)
    return [n for n in found if not showing_only or is_showing(n)]


def matching(app, role=None, name=None, showing_only=False):
    """The nodes of a role (None: any) and a name (None: any), depth first. A node that goes
    away while it is read (the window changes as it is looked at) is left out."""
    found = []
    for node in nodes(app, showing_only):
        try:
            if (role is None or node.getRoleName() == role) and (name is None
                                                                 or node.name == name):
                found.append(node)
        except Exception:
            pass
    return found


def dump(app, showing_only=False):
    """(role, name, showing) of every node."""
    found = []
    for node in nodes(app, showing_only):
        try:
            found.append((node.getRoleName(), node.name, is_showing(node)))
        except Exception:  # gone while it was read
            pass
    return found


def find(app, role, name, timeout=DEFAULT_TIMEOUT, showing_only=True):
    """The first node with this role and name, waiting until one exists."""
    deadline = time.monotonic() + timeout
    while True:
        found = matching(app, role, name, showing_only)
        if found:
            return found[0]
        if time.monotonic() > deadline:
            raise NotFound("no %s%r named %r" % ("showing " if showing_only else "", role, name))
        time.sleep(0.1)


def press(node, action="Press"):
    """Invokes the node's action of that name (what a screen reader's activate does)."""
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == action:
            return actions.doAction(i)
    raise NotFound("%s %r offers no %r action" % (node.getRoleName(), node.name, action))


def labels(app, showing_only=True):
    """The names of the labels, in tree order: the texts that a user reads."""
    return [n.name for n in nodes(app, showing_only) if n.getRoleName() == "label"]


def main(argv):
    if len(argv) < 3 or argv[1] not in ("dump", "labels", "press"):
        sys.stderr.write(__doc__)
        return 2
    app = find_app(int(argv[2]))
    if argv[1] == "dump":
        for role, name, showing in dump(app):
            print("%-14s %r%s" % (role, name, " showing" if showing else ""))
    elif argv[1] == "labels":
        for name in labels(app):
            print(name)
    else:
        if len(argv) != 5:
            sys.stderr.write(__doc__)
            return 2
        press(find(app, argv[3], argv[4]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
