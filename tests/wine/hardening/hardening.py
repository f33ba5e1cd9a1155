#!/usr/bin/python3
"""The elevated program runs only its own code: the shipped Windows build under Wine, against
every way the toolkit could be made to load code from a place an unprivileged user writes.

    hardening.py programs        SOURCE_DIR BUILD_DIR WORK_DIR
    hardening.py list
    hardening.py case NAME       SOURCE_DIR BUILD_DIR WORK_DIR
    hardening.py library-search  SOURCE_DIR BUILD_DIR WORK_DIR
    hardening.py arguments       SOURCE_DIR BUILD_DIR WORK_DIR

programs        cross-builds windows/ (the planted libraries and the probes) into
                WORK_DIR/hardening/programs
list            the names of the cases, one a line
case NAME       one way in: the planted libraries (Qt plugins whose metadata claims what that way
                of loading asks for; loading one leaves "<library>.loaded" beside it) in a folder
                any user can write, and what an unprivileged user can set (the program's command
                line, a variable in HKCU\\Environment, the current folder, the user's own
                cache); passes when no marker appears and the program shows its window: "RAID
                INSTALLER", frameless, at its size
library-search  the library search that the start-up narrows, as a console test
arguments       QCoreApplication::arguments() keeps the whole command line while the toolkit
                acts on none of its switches

WORK_DIR is the wine tests' folder: the deployed program (wine.build) and the prefix template
(wine.prefix) are there. RAID_HARDENING_PROGRAM names another deployed folder to try the cases
on (an older build, to see them fail). Exit code 0 when the case passes, 77 when it cannot run
here (no toolkit for Windows)."""

import hashlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import wine_machine as wm  # noqa: E402
from polling import Failure  # noqa: E402

SKIP = 77
TITLE = "RAID INSTALLER"
BIN = r"C:\KQZ\Bin"
# The window at a 1920 x 1080 screen (run-in-xvfb's default) at 100 %.
WINDOW_CLIENT = "client=950x540"
WS_CAPTION = 0x00C00000
WS_THICKFRAME = 0x00040000
START_TIMEOUT = 60.0

# A folder every user may write on Windows.
PLANT = r"C:\users\Public\plant"
STYLE = "C:/users/Public/plant/style/Planted"
# A document of the window from the Controls module. scripts/windows-build deploys the module
# without its documents, which then come compiled from the plugin's resources; windeployqt
# copies them beside it as files, and the toolkit caches the compiled form of a document that
# is a file in the user's profile and reads it back. The cache cases deploy them so.
CONTROLS = r"C:\KQZ\Bin\qml\QtQuick\Controls.2"
CACHED_DOCUMENT = "C:/KQZ/Bin/qml/QtQuick/Controls.2/ApplicationWindow.qml"

# A folder whose qmldir names the planted library as its plugin: importing the folder, or using
# it as the Controls style, loads the library.
MODULE_QMLDIR = "plugin qml\n"
LAYOUTS_QMLDIR = "module QtQuick.Layouts\nplugin qml\n"


class Lib(str):
    """A planted library, by its name in the programs' build folder."""


class Case:
    def __init__(self, name, title, args=(), env=None, plant=None, root=PLANT, cwd=None,
                 cache=None):
        self.name = name
        self.title = title
        self.args = list(args)
        self.env = env or {}
        self.plant = plant or {}  # path under root -> Lib or a text
        self.root = root
        self.cwd = cwd            # "plant": the plant root is the current folder
        self.cache = cache        # "profile" or a folder: where a compiled document is planted;
        #                           the Controls documents are then deployed as files


def layouts_module():
    return {"qml/QtQuick/Layouts/qmldir": LAYOUTS_QMLDIR, "qml/QtQuick/Layouts/qml.dll": Lib("qml")}


def style_folder():
    return {"style/Planted/qmldir": MODULE_QMLDIR, "style/Planted/qml.dll": Lib("qml")}


def plain_module():
    return {"module/qmldir": MODULE_QMLDIR, "module/qml.dll": Lib("qml")}


CASES = [
    # Where the platform plugin comes from: the first plugin ever loaded.
    Case("platformpluginpath-switch", "command line: -platformpluginpath <folder>",
         args=["-platformpluginpath", PLANT + r"\platforms"],
         plant={"platforms/planted.dll": Lib("platform-windows")}),
    Case("QT_QPA_PLATFORM_PLUGIN_PATH", "HKCU: QT_QPA_PLATFORM_PLUGIN_PATH",
         env={"QT_QPA_PLATFORM_PLUGIN_PATH": PLANT + r"\platforms"},
         plant={"platforms/planted.dll": Lib("platform-windows")}),
    Case("QT_PLUGIN_PATH", "HKCU: QT_PLUGIN_PATH",
         env={"QT_PLUGIN_PATH": PLANT},
         plant={"platforms/planted.dll": Lib("platform-windows")}),
    Case("relocated-prefix", r"an import library in the program folder's parent (C:\KQZ\lib)",
         root=r"C:\KQZ",
         plant=dict({"lib/libQt5Core.a": "!<arch>\n",
                     "plugins/platforms/planted.dll": Lib("platform-windows")},
                    **layouts_module())),
    # Which plugin of a kind is loaded, by its key: each with a folder that offers one.
    Case("platform-switch", "command line: -platform <key>",
         args=["-platform", "planted", "-platformpluginpath", PLANT + r"\platforms"],
         plant={"platforms/planted.dll": Lib("platform-planted")}),
    Case("QT_QPA_PLATFORM", "HKCU: QT_QPA_PLATFORM",
         env={"QT_QPA_PLATFORM": "planted", "QT_PLUGIN_PATH": PLANT},
         plant={"platforms/planted.dll": Lib("platform-planted")}),
    Case("platformtheme-switch", "command line: -platformtheme <key>",
         args=["-platformtheme", "planted", "-platformpluginpath", PLANT],
         plant={"planted.dll": Lib("theme")}),
    Case("QT_QPA_PLATFORMTHEME", "HKCU: QT_QPA_PLATFORMTHEME",
         env={"QT_QPA_PLATFORMTHEME": "planted", "QT_PLUGIN_PATH": PLANT},
         plant={"platformthemes/planted.dll": Lib("theme")}),
    Case("plugin-switch", "command line: -plugin <key>",
         args=["-plugin", "planted", "-platformpluginpath", PLANT],
         plant={"generic/planted.dll": Lib("generic")}),
    Case("QT_QPA_GENERIC_PLUGINS", "HKCU: QT_QPA_GENERIC_PLUGINS",
         env={"QT_QPA_GENERIC_PLUGINS": "planted", "QT_PLUGIN_PATH": PLANT},
         plant={"generic/planted.dll": Lib("generic")}),
    Case("QT_IM_MODULE", "HKCU: QT_IM_MODULE",
         env={"QT_IM_MODULE": "planted", "QT_PLUGIN_PATH": PLANT},
         plant={"platforminputcontexts/planted.dll": Lib("inputcontext")}),
    Case("style-switch", "command line: -style <widget style key>",
         args=["-style", "planted", "-platformpluginpath", PLANT],
         plant={"styles/planted.dll": Lib("style")}),
    Case("QT_STYLE_OVERRIDE", "HKCU: QT_STYLE_OVERRIDE",
         env={"QT_STYLE_OVERRIDE": "planted", "QT_PLUGIN_PATH": PLANT},
         plant={"styles/planted.dll": Lib("style")}),
    Case("device-switch", "command line: --device=<key>",
         args=["--device=planted", "-platformpluginpath", PLANT],
         plant={"scenegraph/planted.dll": Lib("scenegraph")}),
    Case("QT_QUICK_BACKEND", "HKCU: QT_QUICK_BACKEND",
         env={"QT_QUICK_BACKEND": "planted", "QT_PLUGIN_PATH": PLANT},
         plant={"scenegraph/planted.dll": Lib("scenegraph")}),
    Case("QMLSCENE_DEVICE", "HKCU: QMLSCENE_DEVICE",
         env={"QMLSCENE_DEVICE": "planted", "QT_PLUGIN_PATH": PLANT},
         plant={"scenegraph/planted.dll": Lib("scenegraph")}),
    # Libraries loaded by name or by path.
    Case("testability-switch", "command line: -testability, qttestability.dll in the current folder",
         args=["-testability"], cwd="plant", plant={"qttestability.dll": Lib("generic")}),
    Case("QT_LOAD_TESTABILITY", "HKCU: QT_LOAD_TESTABILITY, qttestability.dll in the current folder",
         env={"QT_LOAD_TESTABILITY": "1"}, cwd="plant", plant={"qttestability.dll": Lib("generic")}),
    Case("QT_OPENGL_DLL", "HKCU: QT_OPENGL_DLL, with the OpenGL renderer asked for",
         env={"QT_OPENGL_DLL": PLANT + r"\planted.dll", "QT_QUICK_BACKEND": "opengl"},
         plant={"planted.dll": Lib("generic")}),
    # QML modules and the Controls style.
    Case("QML2_IMPORT_PATH", "HKCU: QML2_IMPORT_PATH",
         env={"QML2_IMPORT_PATH": PLANT + r"\qml"}, plant=layouts_module()),
    Case("controls-style-switch", "command line: -style <Controls style folder>",
         args=["-style", STYLE], plant=style_folder()),
    Case("QT_QUICK_CONTROLS_STYLE", "HKCU: QT_QUICK_CONTROLS_STYLE, a folder",
         env={"QT_QUICK_CONTROLS_STYLE": STYLE}, plant=style_folder()),
    # Alone: the style the program draws with, the default one, is looked for there first.
    Case("QT_QUICK_CONTROLS_STYLE_PATH", "HKCU: QT_QUICK_CONTROLS_STYLE_PATH, a Default style there",
         env={"QT_QUICK_CONTROLS_STYLE_PATH": PLANT + r"\style"},
         plant={"style/Default/qmldir": MODULE_QMLDIR, "style/Default/qml.dll": Lib("qml")}),
    Case("QT_QUICK_CONTROLS_CONF", "HKCU: QT_QUICK_CONTROLS_CONF",
         env={"QT_QUICK_CONTROLS_CONF": PLANT + r"\qtquickcontrols2.conf"},
         plant=dict(style_folder(),
                    **{"qtquickcontrols2.conf": "[Controls]\nStyle=" + STYLE + "\n"})),
    # Compiled documents read back from a cache.
    Case("qml-cache", r"the user's QML cache (%LOCALAPPDATA%\RaidInstaller\cache\qmlcache), "
         "the Controls documents deployed as files",
         cache="profile", plant=plain_module()),
    Case("QML_DISK_CACHE_PATH", "HKCU: QML_DISK_CACHE_PATH",
         env={"QML_DISK_CACHE_PATH": PLANT + r"\cache"}, cache=PLANT + r"\cache",
         plant=plain_module()),
    Case("QML_FORCE_DISK_CACHE", "HKCU: QML_FORCE_DISK_CACHE, the user's QML cache",
         env={"QML_FORCE_DISK_CACHE": "1"}, cache="profile", plant=plain_module()),
]


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(probe, timeout, interval=0.25):
    """Polls probe until it answers something true or the time is up; returns its last answer."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(interval)


class Context:
    def __init__(self, source, build, work):
        self.source = os.path.abspath(source)
        self.build = os.path.abspath(build)
        self.work = os.path.abspath(work)
        self.folder = os.environ.get("RAID_HARDENING_PROGRAM") or os.path.join(
            self.work, "windows", "RaidInstaller")
        self.template = os.path.join(self.work, "prefix-template")
        self.programs = os.path.join(self.work, "hardening", "programs")

    def toolkit(self):
        return os.path.join(wm.require_toolkit(self.source, SKIP), "prefix")

    def program(self, name):
        path = os.path.join(self.programs, name)
        check(os.path.exists(path), f"{path} is missing (wine.hardening.programs)")
        return path

    def need_fixtures(self):
        self.toolkit()
        check(os.path.isdir(self.folder), f"no deployed folder at {self.folder} (wine.build)")
        check(os.path.exists(os.path.join(self.template, wm.TEMPLATE_STAMP)),
              f"no prefix template at {self.template} (wine.prefix)")

    def case_dir(self, name):
        path = os.path.join(self.work, "hardening", "cases", name)
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
        return path


# --- the Windows programs ------------------------------------------------------------------

def command_programs(ctx):
    prefix = ctx.toolkit()
    build = os.path.join(ctx.work, "hardening", "programs-build")
    log = os.path.join(ctx.work, "hardening", "programs.log")
    os.makedirs(build, exist_ok=True)
    with open(log, "w") as out:
        for step in (["cmake", "-S", os.path.join(HERE, "windows"), "-B", build, "-G", "Ninja",
                      "-DCMAKE_BUILD_TYPE=Release",
                      "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(ctx.source, "cmake",
                                                               "mingw-w64-i686.cmake"),
                      "-DCMAKE_PREFIX_PATH=" + prefix, "-DRAID_SOURCE_DIR=" + ctx.source],
                     ["cmake", "--build", build, "--parallel", str(os.cpu_count() or 2)]):
            done = subprocess.run(step, stdout=out, stderr=subprocess.STDOUT)
            if done.returncode != 0:
                print(open(log).read()[-6000:])
                raise Failure(f"{' '.join(step[:3])} ended with {done.returncode}; see {log}")
    shutil.rmtree(ctx.programs, ignore_errors=True)
    os.makedirs(ctx.programs)
    for name in sorted(os.listdir(build)):
        if name.endswith((".dll", ".exe")):
            shutil.copy(os.path.join(build, name), ctx.programs)
    print("built: " + " ".join(sorted(os.listdir(ctx.programs))))


# --- the ways in ---------------------------------------------------------------------------

def x_windows(env, pid):
    """The names of the visible X windows of one Wine process."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           env=env, capture_output=True, text=True)
    names = []
    for wid in found.stdout.split():
        name = subprocess.run(["xdotool", "getwindowname", wid], env=env,
                              capture_output=True, text=True)
        names.append(name.stdout.strip())
    return names


def profile_folder(machine):
    users = machine.host_path("C:\\users")
    names = [n for n in os.listdir(users) if n not in ("Public", "Default")]
    check(len(names) == 1, f"one user profile in the prefix, found {names}")
    return os.path.join(users, names[0])


def compiled_document(ctx, case_dir, machine, module_folder):
    """The compiled form of the window's Controls document with one import added: the planted
    module's folder. Made by the toolkit's own compiler from the document beside the program,
    as anyone can make it; a user may put it in his own cache."""
    source = open(machine.host_path(CACHED_DOCUMENT.replace("/", "\\"))).read()
    first_import = source.index("import ")
    planted = (source[:first_import] + f'import "file:///{module_folder}"\n'
               + source[first_import:])
    # The compiler records the file name as it is given, and the toolkit takes a cached unit
    # only when that name is the document's URL: the file sits in a relative folder that spells
    # the URL ("file:" "/" "/" "C:" ...).
    scratch = tempfile.mkdtemp(dir=case_dir)
    relative = "file:///" + CACHED_DOCUMENT
    target = os.path.join(scratch, os.path.normpath(relative))
    os.makedirs(os.path.dirname(target))
    with open(target, "w") as f:
        f.write(planted)
    unit = os.path.join(case_dir, "planted.qmlc")
    qmlcachegen = os.path.join(ctx.toolkit(), "bin", "qmlcachegen")
    done = subprocess.run([qmlcachegen, relative, "-o", unit], cwd=scratch,
                          capture_output=True, text=True)
    check(done.returncode == 0 and os.path.exists(unit),
          f"qmlcachegen failed: {done.stdout}{done.stderr}")
    return unit


def plant(ctx, case, case_dir, machine):
    root = machine.host_path(case.root)
    for relative, what in case.plant.items():
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if isinstance(what, Lib):
            shutil.copy(ctx.program(what + ".dll"), path)
        else:
            with open(path, "w") as f:
                f.write(what)
    if case.cache:
        controls = os.path.join(ctx.toolkit(), "qml", "QtQuick", "Controls.2")
        for name in sorted(os.listdir(controls)):
            if name.endswith(".qml"):
                shutil.copy(os.path.join(controls, name), machine.host_path(CONTROLS))
        folder = cache_folder(machine, case)
        os.makedirs(folder, exist_ok=True)
        name = hashlib.sha1(CACHED_DOCUMENT.encode()).hexdigest() + ".qmlc"
        module = (case.root + "\\module").replace("\\", "/")
        shutil.copy(compiled_document(ctx, case_dir, machine, module), os.path.join(folder, name))


def cache_folder(machine, case):
    if case.cache == "profile":
        return os.path.join(profile_folder(machine), "AppData", "Local", "RaidInstaller", "cache",
                            "qmlcache")
    return machine.host_path(case.cache)


def markers(machine):
    found = []
    for root in (machine.host_path("C:\\users"), machine.host_path("C:\\KQZ")):
        for base, _, names in os.walk(root):
            found += [os.path.join(base, n) for n in names if n.endswith(".loaded")]
    return sorted(os.path.relpath(p, machine.host_path("C:\\")) for p in found)


def probe_windows(ctx, machine):
    done = subprocess.run(["wine", ctx.program("WindowProbe.exe"), TITLE], env=machine.env,
                          capture_output=True, text=True, timeout=60)
    return [line.strip() for line in done.stdout.splitlines() if line.startswith("window ")]


def frameless(description):
    style = int(description.split("style=")[1].split()[0], 16)
    return not style & (WS_CAPTION | WS_THICKFRAME)


def command_case(ctx, name):
    cases = {case.name: case for case in CASES}
    check(name in cases, f"no case {name!r}; the cases: {', '.join(cases)}")
    case = cases[name]
    ctx.need_fixtures()
    case_dir = ctx.case_dir(name)
    with wm.WineMachine(ctx.template, case_dir) as machine:
        machine.copy_folder(ctx.folder, BIN)
        for variable, value in case.env.items():
            machine.set_user_environment(variable, value)
        plant(ctx, case, case_dir, machine)
        cwd = machine.host_path(case.root if case.cwd == "plant" else "C:\\users\\Public")
        log = open(os.path.join(case_dir, "program.log"), "w")
        program = machine.start(BIN + r"\RaidInstaller.exe", case.args, cwd=cwd,
                                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        problems = judge(ctx, machine, program)
        log.close()
        if case.cache:
            # Nothing read from the cache, and nothing written to it either.
            written = sorted(set(os.listdir(cache_folder(machine, case)))
                             - {hashlib.sha1(CACHED_DOCUMENT.encode()).hexdigest() + ".qmlc"})
            if written:
                problems.append(f"compiled documents written to the cache: {written}")
    print(("FAIL " if problems else "PASS ") + case.title
          + (": " + "; ".join(problems) if problems else ""))
    return 1 if problems else 0


def judge(ctx, machine, program):
    wait_until(lambda: program.poll() is not None or x_windows(machine.env, program.pid),
               timeout=START_TIMEOUT)
    names = x_windows(machine.env, program.pid)
    if TITLE in names:
        # A library that the first frames load (a renderer's) comes a moment after the window.
        wait_until(lambda: markers(machine), timeout=3)
    problems = []
    ran = markers(machine)
    if ran:
        problems.append("ran planted code: " + ", ".join(ran))
    if TITLE not in names:
        state = (f"ended with {program.returncode}" if program.poll() is not None
                 else "still running")
        problems.append(f"no window '{TITLE}' (the program {state}; its windows: {names})")
    else:
        windows = probe_windows(ctx, machine)
        if not any(frameless(w) and WINDOW_CLIENT in w for w in windows):
            problems.append(f"not the program's frameless window: {windows}")
    return problems


# --- the library search --------------------------------------------------------------------

def command_library_search(ctx):
    ctx.need_fixtures()
    case_dir = ctx.case_dir("library-search")
    failed = 0
    with wm.WineMachine(ctx.template, case_dir) as machine:
        layout = {"prog/LibrarySearchTest.exe": "LibrarySearchTest.exe",
                  "prog/own.dll": "incwd.dll", "current/incwd.dll": "incwd.dll",
                  "path/inpath.dll": "inpath.dll", "plugin/dep-cwd.dll": "dep-cwd.dll",
                  "plugin/dep-path.dll": "dep-path.dll"}
        base = machine.host_path(r"C:\users\Public\search")
        for relative, name in layout.items():
            os.makedirs(os.path.dirname(os.path.join(base, relative)), exist_ok=True)
            shutil.copy(ctx.program(name), os.path.join(base, relative))
        # First without the restriction: every planted library must load, or the test could
        # not see a load at all.
        for mode in ("open", "restricted"):
            out = wm.run(["wine", r"C:\users\Public\search\prog\LibrarySearchTest.exe", mode,
                          r"C:\users\Public\search"], machine.env, check=False)
            lines = [line for line in out.splitlines() if line.strip()]
            for line in lines:
                print(f"{mode}: {line}")
            summary = [line for line in lines if line.endswith(" failed")]
            if not summary or not summary[-1].endswith(" 0 failed"):
                failed += 1
    print("PASS" if failed == 0 else "FAIL", "the library search")
    return 1 if failed else 0


# --- the command line ----------------------------------------------------------------------

# Every switch the toolkit would act on, a text outside the ANSI code page, an empty argument
# and one with a blank, around the program's own switch.
ARGUMENTS = ["-reverse", "-style", "Material", "--device=planted", "/SETKQZ_RAID", "Grüße Ω",
             "-qmljsdebugger=port:1234", "-platformpluginpath", r"C:\users", "-platform",
             "windows:darkmode=2", "", "a b"]


# Every variable of the toolkit that names code or where code comes from, as a user would set
# them; the lockdown must leave none of them to the program or to what it starts.
CODE_VARIABLES = ["QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_QPA_PLATFORM",
                  "QT_QPA_PLATFORMTHEME", "QT_QPA_GENERIC_PLUGINS", "QT_IM_MODULE",
                  "QT_STYLE_OVERRIDE", "QT_LOAD_TESTABILITY", "QT_OPENGL_DLL", "QT_QUICK_BACKEND",
                  "QMLSCENE_DEVICE", "QML2_IMPORT_PATH", "QT_QUICK_CONTROLS_STYLE",
                  "QT_QUICK_CONTROLS_STYLE_PATH", "QT_QUICK_CONTROLS_FALLBACK_STYLE",
                  "QT_QUICK_CONTROLS_CONF", "QML_DISK_CACHE_PATH", "QML_FORCE_DISK_CACHE",
                  "QT_HARFBUZZ"]


def probe_arguments(ctx, machine, program):
    folder = machine.host_path(r"C:\KQZ\Probe")
    report = os.path.join(folder, "arguments.txt")
    if os.path.exists(report):
        os.unlink(report)
    shutil.copy(ctx.program(program), folder)

    def read():
        return (open(report, encoding="utf-8").read().splitlines()
                if os.path.exists(report) else [])

    # Started in a folder that holds a library which the probe asks for by its name alone.
    current = machine.host_path(r"C:\users\Public\probe-current")
    os.makedirs(current, exist_ok=True)
    shutil.copy(ctx.program("incwd.dll"), current)
    process = machine.start("C:\\KQZ\\Probe\\" + program, ARGUMENTS, cwd=current,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    # The renderer comes last; a toolkit that obeys "--device=" with a name it has no renderer
    # for fails there, so the report may end before it.
    wait_until(lambda: process.poll() is not None
               or any(line.startswith("renderer: ") for line in read()), timeout=START_TIMEOUT)
    if process.poll() is None:
        wait_until(lambda: process.poll() is not None, timeout=5)
    lines = read()
    check(lines, f"{program} wrote no report")
    observed = {}
    for line in lines:
        key, _, value = line.partition(": ")
        observed.setdefault(key, []).append(value)
    return observed


def command_arguments(ctx):
    ctx.need_fixtures()
    case_dir = ctx.case_dir("arguments")
    problems = []
    with wm.WineMachine(ctx.template, case_dir) as machine:
        machine.copy_folder(ctx.folder, r"C:\KQZ\Probe")
        control = probe_arguments(ctx, machine, "ArgumentsProbeWithoutLockdown.exe")
        locked = probe_arguments(ctx, machine, "ArgumentsProbe.exe")
    # Every variable set as a user sets them (Wine does not pass QT_* on from the host's
    # environment), on a machine of its own: the control would not start with them.
    with wm.WineMachine(ctx.template, ctx.case_dir("arguments-environment")) as machine:
        planted = {name: PLANT + "\\" + name for name in CODE_VARIABLES}
        planted["QT_HARFBUZZ"] = "old"
        planted["QML_DISABLE_DISK_CACHE"] = "0"
        lines = ["Windows Registry Editor Version 5.00", "", r"[HKEY_CURRENT_USER\Environment]"]
        lines += ['"%s"="%s"' % (name, value.replace("\\", "\\\\"))
                  for name, value in planted.items()]
        with open(machine.host_path(r"C:\users\Public\environment.reg"), "w",
                  encoding="utf-16") as out:
            out.write("\r\n".join(lines) + "\r\n")
        machine.reg("import", r"C:\users\Public\environment.reg")
        machine.wait_idle()
        machine.copy_folder(ctx.folder, r"C:\KQZ\Probe")
        inherited = probe_arguments(ctx, machine, "ArgumentsProbe.exe")
    for key in ("argument", "layout", "controls style", "plugin path", "loads incwd.dll",
                "renderer"):
        print(f"without the lockdown, {key}: {control.get(key)}")
        print(f"with the lockdown, {key}: {locked.get(key)}")
    # The control shows that these switches reach the toolkit and what it makes of them.
    if (control.get("layout") != ["right-to-left"]
            or control.get("controls style") != ["Material"]
            or "C:/users" not in control.get("plugin path", [])):
        problems.append("the control does not show the toolkit acting on -reverse, -style "
                        "and -platformpluginpath")
    arguments = locked.get("argument", [])
    if arguments[1:] != ARGUMENTS or not arguments[0].endswith("ArgumentsProbe.exe"):
        problems.append(f"arguments() is not the whole command line: {arguments}")
    if locked.get("layout") != ["left-to-right"]:
        problems.append("-reverse was acted on")
    if locked.get("controls style") != [""]:
        problems.append(f"-style was acted on: {locked.get('controls style')}")
    if locked.get("renderer") != ["software"]:
        problems.append(f"--device= was acted on: renderer {locked.get('renderer')}")
    # The start-up narrows the library search itself: the control shows that the current
    # folder is searched otherwise.
    if control.get("loads incwd.dll") != ["yes"]:
        problems.append("the control does not show a library loaded from the current folder")
    if locked.get("loads incwd.dll") != ["no"]:
        problems.append(f"a library was loaded from the current folder: {locked.get('loads incwd.dll')}")
    environment = dict(entry.partition("=")[::2] for entry in inherited.get("environment", []))
    print(f"with the lockdown and every variable set, environment: {sorted(environment.items())}")
    present = {name.upper() for name in environment}
    kept = [name for name in CODE_VARIABLES if name.upper() in present]
    if kept:
        problems.append(f"variables left to the program and its children: {kept}")
    if environment.get("QML_DISABLE_DISK_CACHE") != "1":
        problems.append("QML_DISABLE_DISK_CACHE is not 1: "
                        f"{environment.get('QML_DISABLE_DISK_CACHE')}")
    expected_paths = ["C:/KQZ/Probe/plugins", "C:/KQZ/Probe"]
    if locked.get("plugin path") != expected_paths:
        problems.append(f"plugin paths {locked.get('plugin path')}, not {expected_paths}")
    print(("FAIL the command line: " + "; ".join(problems)) if problems
          else "PASS the command line")
    return 1 if problems else 0


def main(argv):
    if len(argv) == 2 and argv[1] == "list":
        for case in CASES:
            print(case.name)
        return 0
    if len(argv) < 5:
        print(__doc__)
        return 2
    command = argv[1]
    try:
        if command == "case" and len(argv) == 6:
            return command_case(Context(*argv[3:6]), argv[2])
        ctx = Context(*argv[2:5])
        if command == "programs":
            command_programs(ctx)
            return 0
        if command == "library-search":
            return command_library_search(ctx)
        if command == "arguments":
            return command_arguments(ctx)
    except Failure as failure:
        print(f"FAIL {command}: {failure}")
        return 1
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
