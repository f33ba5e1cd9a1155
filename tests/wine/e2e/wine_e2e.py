#!/usr/bin/python3
"""End to end on Windows, under Wine: the shipped 32-bit program and its backend in a 64-bit
prefix (WoW64), with the real registry, the real named mutex, Wine's own Windows Installer
installing a real package database, and Windows stand-ins for the package program.

    wine_e2e.py build SOURCE_DIR BUILD_DIR WORK_DIR   cross-build the stand-ins, the Windows
                                                      build of the backend driver and the
                                                      package database into WORK_DIR/bin
    wine_e2e.py CASE  SOURCE_DIR BUILD_DIR WORK_DIR   run one case in a copy of the prefix
                                                      template (under run-in-xvfb)

Exit code 0 when the case passes, 77 when the toolkit for Windows is not built (skipped),
1 otherwise. What a child received comes from the stand-ins' records (tools/win-standins),
what was installed from the registry and from the Windows Installer itself."""
import json
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import polling  # noqa: E402
from polling import Failure  # noqa: E402
import wine_machine  # noqa: E402

SKIP = 77
TRIPLET = "i686-w64-mingw32"
PRODUCT_CODE = "{5E0C7A1B-3D2F-4B6A-8C9D-0E1F2A3B4C5D}"
FEATURES = ("KQZ_RAID", "RAIDMORVO")
BIN = "C:\\KQZ\\Bin"
PACKAGE_PROGRAM = "C:\\KQZ\\Packages\\KQZ_Chipset_Drivers.exe"
EXTRACT_PROGRAM = "C:\\KQZ\\ChipsetDriversExtract\\MSIFiles\\Packages\\KQZ_Chipset_Drivers.exe"
DATABASE = "C:\\KQZ\\KQZ_Chipset_Drivers\\KQZ_Chipset_Drivers.msi"
MSIEXEC = "C:\\Windows\\System32\\MsiExec.exe"
# What a 32-bit process finds at MSIEXEC on 64-bit Windows.
MSIEXEC_32 = "C:\\windows\\syswow64\\msiexec.exe"
RECORDS = "C:\\KQZ\\records"
TOOLS = "C:\\KQZ\\tools"
# The package key as a 32-bit program on 64-bit Windows finds it, in the registry's 64-bit view.
KEY = "HKLM\\SOFTWARE\\WOW6432Node\\KQZ\\KQZ_Chipset_Drivers"
KEY_OTHER = "HKLM\\SOFTWARE\\KQZ\\KQZ_Chipset_Drivers"
TIMEOUT = 60.0


def check(condition, message):
    if not condition:
        raise Failure(message)


def poll(what, probe, timeout=TIMEOUT, interval=0.1):
    return polling.poll(what, probe, timeout, interval)


class Paths:
    def __init__(self, source, build, work):
        self.source = os.path.abspath(source)
        self.build = os.path.abspath(build)
        self.work = os.path.abspath(work)
        self.bin = os.path.join(self.work, "bin")
        self.standin = os.path.join(self.bin, "PackageStandIn.exe")
        self.probe = os.path.join(self.bin, "InstallerProbe.exe")
        self.database = os.path.join(self.bin, "KQZ_Chipset_Drivers.msi")
        self.driver = os.path.join(self.bin, "backend-driver.exe")
        # The lead harness's products (tests/wine): the deployed folder and the prefix template.
        self.wine_work = os.path.dirname(self.work)
        self.template = os.path.join(self.wine_work, "prefix-template")
        self.folder = os.path.join(self.wine_work, "windows", "RaidInstaller")
        # The simulated machine's backend driver, for the comparisons.
        self.sim_driver = os.path.join(self.build, "tests", "backend", "backend-driver")

    def shipped_folder(self):
        return self.folder


# --- building -----------------------------------------------------------------------------

def build(paths):
    cache = wine_machine.require_toolkit(paths.source, SKIP)
    os.makedirs(paths.bin, exist_ok=True)
    cxx = TRIPLET + "-g++-posix"
    standins = os.path.join(paths.source, "tools", "win-standins")
    flags = ["-std=c++17", "-static", "-O2", "-Wall", "-Wextra", "-Werror"]
    # GUI subsystem, as the package's installer is: a console child of the front end would get
    # a console window of its own.
    run([cxx] + flags + ["-mwindows", os.path.join(standins, "PackageStandIn.cpp"),
                         "-o", paths.standin, "-lshell32"])
    run([cxx] + flags + ["-municode", os.path.join(standins, "InstallerProbe.cpp"),
                         "-o", paths.probe, "-lmsi"])
    package = os.path.join(HERE, "package")
    run(["wixl", "-o", paths.database, "KQZ_Chipset_Drivers.wxs"], cwd=package)

    # The backend driver against the Windows platform layer: the project's own cross build,
    # with no tests, just that program.
    tree = os.path.join(paths.work, "driver-build")
    run(["cmake", "-S", paths.source, "-B", tree, "-G", "Ninja",
         "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(paths.source, "cmake", "mingw-w64-i686.cmake"),
         "-DCMAKE_PREFIX_PATH=" + os.path.join(cache, "prefix"), "-DCMAKE_BUILD_TYPE=Release",
         "-DBUILD_TESTING=OFF", "-DRAID_INSTALLER_BACKEND_DRIVER=ON"])
    run(["cmake", "--build", tree, "--target", "backend-driver", "--parallel",
         str(os.cpu_count() or 2)])
    shutil.copyfile(os.path.join(tree, "backend-driver.exe"), paths.driver)
    print("built:", " ".join(sorted(os.listdir(paths.bin))))
    return 0


def run(cmd, cwd=None, env=None, timeout=600):
    print("+", " ".join(cmd))
    done = subprocess.run(cmd, cwd=cwd, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=timeout)
    text = done.stdout.decode("utf-8", "replace")
    if done.returncode != 0:
        raise Failure("%s ended with %d:\n%s" % (" ".join(cmd), done.returncode, text[-4000:]))
    return text


# --- the machine --------------------------------------------------------------------------

class Machine(wine_machine.WineMachine):
    """A case's copy of the template, with the shipped folder at C:\\KQZ\\Bin, the backend
    driver beside it, the package program's stand-ins in place and the package database where
    the package puts it."""

    def __init__(self, paths, bin_folder=BIN, package_program=None):
        self.paths = paths
        work = os.path.join(paths.work, "cases", CASE)
        if os.path.exists(work):
            shutil.rmtree(work)
        os.makedirs(work)
        super().__init__(paths.template, work)
        self.env["WINEDEBUG"] = "-all"
        # A crashing stand-in ends at once instead of waiting in a debugger's dialog.
        self.env["WINEDLLOVERRIDES"] = wine_machine.DLL_OVERRIDES + ";winedbg.exe=d"
        self.env["STANDIN_SECONDS"] = "1"
        # One server for the whole case: a server that ends between two programs costs a new
        # start of Wine's services each time.
        # Every program's output goes to a file: Wine's services, started by the first program,
        # inherit its streams and live as long as the server.
        subprocess.run(["wineserver", "-p"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        self.output = os.path.join(work, "output")
        self.bin_folder = bin_folder
        self.copy_folder(paths.shipped_folder(), bin_folder)
        self.put(paths.driver, bin_folder + "\\backend-driver.exe")
        self.put(paths.probe, TOOLS + "\\InstallerProbe.exe")
        self.put(paths.database, DATABASE)
        self.put(paths.standin, EXTRACT_PROGRAM)
        self.put(paths.standin, package_program or
                 os.path.dirname(bin_folder.replace("\\", "/")).replace("/", "\\")
                 + "\\Packages\\KQZ_Chipset_Drivers.exe")

    def put(self, host_file, windows_path):
        """A copy of its own: the prefix's files are hard links into the template, and writing
        through one would change the template."""
        target = self.host_path(windows_path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if os.path.lexists(target):
            os.unlink(target)
        shutil.copyfile(host_file, target)
        return target

    def windows_installer_stand_in(self):
        """The stand-in over the Windows Installer, as a 32-bit program finds it."""
        self.put(self.paths.standin, MSIEXEC_32)

    # --- records ---------------------------------------------------------------------------

    def records(self):
        try:
            with open(self.host_path(RECORDS + "\\calls.jsonl"), encoding="utf-8") as f:
                return [json.loads(line) for line in f if line.strip()]
        except FileNotFoundError:
            return []

    def starts(self):
        return [r for r in self.records() if r["event"] == "start"]

    def ends(self):
        return [r for r in self.records() if r["event"] == "end"]

    def clear_records(self):
        path = self.host_path(RECORDS + "\\calls.jsonl")
        if os.path.exists(path):
            os.unlink(path)

    # --- registry --------------------------------------------------------------------------

    def key_values(self, key=KEY):
        """The values of a key as `reg query` in the 64-bit view lists them: {name: (type,
        data)}; None when the key is absent."""
        out = self.wine(["reg", "query", key, "/reg:64"])
        if "Unable to find" in out or "ERROR" in out:
            return None
        values = {}
        for line in out.splitlines():
            parts = line.strip().split("    ")
            if len(parts) >= 2 and parts[1].startswith("REG_"):
                values[parts[0]] = (parts[1], parts[2] if len(parts) > 2 else "")
        return values

    def delete_key(self, key=KEY):
        self.wine(["reg", "delete", key, "/f", "/reg:64"])

    def import_reg(self, text):
        """Imports a .reg text (UTF-16 with its mark, as the registry editor writes it)."""
        path = self.host_path("C:\\KQZ\\case.reg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(("Windows Registry Editor Version 5.00\r\n\r\n" +
                     text.replace("\n", "\r\n") + "\r\n").encode("utf-16"))
        out = self.wine(["reg", "import", "C:\\KQZ\\case.reg", "/reg:64"])
        check("successfully" in out.lower() or out.strip() == "", "reg import: %s" % out)

    def deployed_features(self):
        """DeployedFeatures as a set of names, whatever its type."""
        values = self.key_values() or {}
        if "DeployedFeatures" not in values:
            return set()
        data = values["DeployedFeatures"][1]
        return {name for name in data.replace("\\0", ",").split(",") if name}

    def installer_features(self):
        """The Windows Installer's own account: the features it holds installed locally."""
        out = self.windows(TOOLS + "\\InstallerProbe.exe", [PRODUCT_CODE] + list(FEATURES))
        answer = json.loads(out.strip().splitlines()[-1])
        return answer["product"], {name for name, state in answer["features"].items()
                                   if state == "local"}

    # --- programs ----------------------------------------------------------------------------

    def wine(self, command, env=None, timeout=120):
        """Runs a Windows program to its end; its standard output and error, without "\\r"."""
        full_env = dict(self.env)
        full_env.update(env or {})
        with open(self.output, "wb") as out:
            subprocess.run(["wine"] + list(command), env=full_env, stdin=subprocess.DEVNULL,
                           stdout=out, stderr=subprocess.STDOUT, timeout=timeout)
        with open(self.output, "rb") as out:
            return out.read().decode("utf-8", "replace").replace("\r", "")

    def windows(self, program, args=(), env=None, timeout=120):
        return self.wine([program] + list(args), env, timeout)

    def msiexec(self, *args):
        """Wine's own 32-bit Windows Installer, run to its end."""
        self.wine([MSIEXEC_32] + list(args))

    def driver(self, args, steps, env=None):
        """The backend driver in the front end's folder: its command line is the argument list
        under test; the answers of its steps in order."""
        out = self.windows(self.bin_folder + "\\backend-driver.exe", args,
                           env=dict(env or {}, BACKEND_DRIVER_SCRIPT="\n".join(steps)))
        answers = [line.split("=", 1)[1] for line in out.splitlines() if "=" in line]
        check(len(answers) == len(steps), "the driver answered %r to %r" % (out, steps))
        return answers


def sim_driver(paths, args, steps, ini):
    """The same steps against the simulated machine, its package key holding `ini`."""
    base = os.path.join(paths.work, "cases", CASE, "sim")
    if os.path.exists(base):
        shutil.rmtree(base)
    key = os.path.join(base, "registry", "HKEY_LOCAL_MACHINE", "SOFTWARE", "WOW6432Node", "KQZ",
                       "KQZ_Chipset_Drivers.ini")
    os.makedirs(os.path.dirname(key))
    if ini is not None:
        with open(key, "w", encoding="utf-8") as f:
            f.write("[General]\n" + ini + "\n")
    os.makedirs(os.path.join(base, "system"))
    with open(os.path.join(base, "system", "cpuArchitecture"), "w") as f:
        f.write("x86_64\n")
    env = dict(os.environ, RAID_INSTALLER_SIM_ROOT=base, QT_QPA_PLATFORM="offscreen",
               BACKEND_DRIVER_SCRIPT="\n".join(steps))
    out = subprocess.run([paths.sim_driver] + list(args), env=env, capture_output=True,
                         text=True, timeout=60).stdout
    return [line.split("=", 1)[1] for line in out.splitlines() if "=" in line]


CASE = None


# --- the package key through the real registry --------------------------------------------

def utf16_hex(*texts, terminators=1):
    """A .reg hex list of texts in UTF-16LE, each ending in a zero, then `terminators` - 1 more."""
    data = b"".join(t.encode("utf-16-le") + b"\0\0" for t in texts) + b"\0\0" * (terminators - 1)
    return ",".join("%02x" % b for b in data)


def reg_text(text):
    return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"')


def ini_text(text):
    return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"')


# Each row: the value under test, as .reg data and as the simulated machine's INI holds the same
# content (its layout: platform/sim/SimMachine.h), and the text that both must read. The other
# two values of the package key are absent unless the row gives them.
REGISTRY_ROWS = [
    ("text", "DeployedFeatures", reg_text("KQZ_RAID,RAIDMORVO"),
     ini_text("KQZ_RAID,RAIDMORVO"), "KQZ_RAID,RAIDMORVO"),
    ("text in small letters with a blank", "DeployedFeatures", reg_text("kqz_raid, raidmorvo"),
     ini_text("kqz_raid, raidmorvo"), "kqz_raid, raidmorvo"),
    ("empty text", "InstallationPath", '""', '""', ""),
    ("text beyond ASCII", "iamlaunchedfrom", reg_text("c:\\kqz\\Prüfung Ω"),
     ini_text("c:\\kqz\\Prüfung Ω"), "c:\\kqz\\Prüfung Ω"),
    ("expandable text is read unexpanded", "iamlaunchedfrom",
     "hex(2):" + utf16_hex("%SystemDrive%\\KQZ\\ChipsetDriversExtract"),
     ini_text("%SystemDrive%\\KQZ\\ChipsetDriversExtract"),
     "%SystemDrive%\\KQZ\\ChipsetDriversExtract"),
    ("expandable text naming C:\\KQZ", "iamlaunchedfrom",
     "hex(2):" + utf16_hex("C:\\KQZ\\ChipsetDriversExtract"),
     ini_text("C:\\KQZ\\ChipsetDriversExtract"), "C:\\KQZ\\ChipsetDriversExtract"),
    ("multi-string of both", "DeployedFeatures",
     "hex(7):" + utf16_hex("KQZ_RAID", "RAIDMORVO", terminators=2),
     "KQZ_RAID,RAIDMORVO", "KQZ_RAID,RAIDMORVO"),
    ("multi-string of one", "DeployedFeatures", "hex(7):" + utf16_hex("RAIDMORVO", terminators=2),
     "RAIDMORVO", "RAIDMORVO"),
    ("empty multi-string", "DeployedFeatures", "hex(7):00,00", '""', ""),
    ("multi-string with an empty string inside", "DeployedFeatures",
     "hex(7):" + utf16_hex("KQZ_RAID", "", "RAIDMORVO", terminators=2),
     "KQZ_RAID,,RAIDMORVO", "KQZ_RAID"),
    ("double word", "InstallationPath", "dword:00000001", "1", "1"),
    ("double word with the top bit", "DeployedFeatures", "dword:ffffffff", "4294967295",
     "4294967295"),
    ("quad word", "InstallationPath", "hex(b):00,00,00,00,01,00,00,00", "4294967296",
     "4294967296"),
    ("quad word with the top bit", "InstallationPath", "hex(b):ff,ff,ff,ff,ff,ff,ff,ff",
     "18446744073709551615", "18446744073709551615"),
    # The toolkit copies a number's 4 or 8 bytes whatever the size of its data: a shorter one
    # would be read from what lies beyond it. Such a number reads as missing. The simulated
    # machine has no number types, so only what Windows reads is pinned.
    ("double word of one byte", "InstallationPath", "hex(4):41", None, ""),
    ("double word of no bytes", "InstallationPath", "hex(4):", None, ""),
    ("quad word of four bytes", "InstallationPath", "hex(b):01,00,00,00", None, ""),
    ("quad word of no bytes", "InstallationPath", "hex(b):", None, ""),
    # The toolkit reads binary data as UTF-16 text; the simulated machine has no binary type
    # (its INI holds texts), so only what Windows reads is pinned.
    ("binary", "DeployedFeatures", "hex:" + utf16_hex("KQZ_RAID")[:-6], None, "KQZ_RAID"),
    ("text in the toolkit's byte-array form", "DeployedFeatures",
     reg_text("@ByteArray(KQZ_RAID)"), ini_text("@ByteArray(KQZ_RAID)"), "KQZ_RAID"),
    # The toolkit decodes a value in its variant form as a data stream into an object of any
    # type the program knows. These claim a list of 2^31 - 1 texts and a polygon of as many
    # points, more than memory holds; written as binary data, as only binary data can carry the
    # stream's zero bytes. Such a value reads as missing, undecoded, and the program goes on.
    ("a text list in the toolkit's variant form, too long to hold", "DeployedFeatures",
     "hex:" + utf16_hex("@Variant(\0\0\0\x0b\x7f\xff\xff\xff)")[:-6],
     r"@Variant(\0\0\0\v\x7f\xff\xff\xff)", ""),
    ("a polygon in the toolkit's variant form, too long to hold", "DeployedFeatures",
     "hex:" + utf16_hex("@Variant(\0\0\0G\x7f\xff\xff\xff)")[:-6],
     r"@Variant(\0\0\0G\x7f\xff\xff\xff)", ""),
    ("a text in the toolkit's date form", "InstallationPath",
     reg_text("@DateTime(x)"), ini_text("@DateTime(x)"), ""),
    # Value names are case-insensitive in the registry; the simulated machine matches its INI
    # keys in any letter case too.
    ("value name in other letters", "deployedfeatures", reg_text("RAIDMORVO"),
     ini_text("RAIDMORVO"), "RAIDMORVO"),
]
VALUE_NAMES = ("DeployedFeatures", "InstallationPath", "iamlaunchedfrom")
REGISTRY_STEPS = ["packageValue|" + n for n in VALUE_NAMES] + [
    "isDriverInstalled|KQZ_RAID", "isDriverInstalled|RAIDMORVO", "isDriverInstalled",
    "toLaunchMSI"]


def reg_key_block(key, lines):
    return "[%s]\n%s\n" % (key.replace("HKLM", "HKEY_LOCAL_MACHINE"), "\n".join(lines))


def case_registry_values(machine):
    """Every value type the package key may hold, written into the real registry, read by the
    backend through the Windows platform layer, and compared with what the simulated machine
    reads from the same content."""
    failures = []
    for name, value_name, reg_data, ini_data, expected in REGISTRY_ROWS:
        machine.delete_key()
        machine.import_reg(reg_key_block(KEY, ['"%s"=%s' % (value_name, reg_data)]))
        windows = machine.driver([], REGISTRY_STEPS)
        sim = None if ini_data is None else sim_driver(machine.paths, [], REGISTRY_STEPS,
                                                       "%s=%s" % (value_name, ini_data))
        # The value name as the package writes it; the backend asks in its own letters.
        got = windows[[n.lower() for n in VALUE_NAMES].index(value_name.lower())]
        if json.loads(got) != expected:
            failures.append("%s: Windows read %s, not %r" % (name, got, expected))
        if sim is not None and windows != sim:
            failures.append("%s: Windows answers %r, the simulated machine %r"
                            % (name, windows, sim))
    # No key at all, and a key without the value asked for.
    for name, lines, ini in (("missing key", None, None),
                             ("missing value", ['"InstallationPath"="C:\\\\KQZ"'],
                              'InstallationPath="C:\\\\KQZ"')):
        machine.delete_key()
        if lines:
            machine.import_reg(reg_key_block(KEY, lines))
        windows = machine.driver([], REGISTRY_STEPS)
        sim = sim_driver(machine.paths, [], REGISTRY_STEPS, ini)
        if windows != sim:
            failures.append("%s: Windows answers %r, the simulated machine %r"
                            % (name, windows, sim))
        if windows[0] != '""':
            failures.append("%s: DeployedFeatures read %s" % (name, windows[0]))
        # The front end runs elevated and must not leave an empty package key behind.
        if lines is None and machine.key_values() is not None:
            failures.append("reading created the package key: %r" % machine.key_values())
    check(not failures, "\n".join(failures))


def case_registry_architecture(machine):
    """A 32-bit front end on 64-bit Windows reads HKLM\\SOFTWARE\\WOW6432Node\\...: a value only
    under the other path is not seen; the one the package's 32-bit installer writes is. What this
    shows is the registry view the program reads: in a 32-bit program's view both key paths lead
    to the same key, so which path the architecture picks is for the rules' own tests to pin."""
    both = ['"DeployedFeatures"="KQZ_RAID,RAIDMORVO"', '"InstallationPath"="C:\\\\KQZ\\\\Other"',
            '"iamlaunchedfrom"="C:\\\\KQZ\\\\ChipsetDriversExtract"']
    machine.import_reg(reg_key_block(KEY_OTHER, both))
    answers = machine.driver([], REGISTRY_STEPS)
    check(answers == ['""', '""', '""', "false", "false", "false", "false"],
          "a value only under the 64-bit path was seen: %r" % answers)
    # What the package's own 32-bit installer writes (the stand-in, through its registry view).
    machine.windows(PACKAGE_PROGRAM, ["/S", "/v QTLAUNCH=1 SETKQZ_RAID=YES /qr", "/clone_wait"],
                    env={"STANDIN_SECONDS": "0"})
    check(machine.key_values(KEY) is not None, "the 32-bit stand-in wrote nowhere under %s" % KEY)
    answers = machine.driver([], REGISTRY_STEPS)
    check(answers == ['"KQZ_RAID"', '"C:\\\\KQZ\\\\KQZ_Chipset_Drivers"', '""', "true", "false",
                      "true", "false"], "the 32-bit installer's key read as %r" % answers)
    check(machine.key_values(KEY_OTHER)["InstallationPath"][1] == "C:\\KQZ\\Other",
          "the 64-bit key changed: %r" % machine.key_values(KEY_OTHER))


# --- the command lines as Windows programs read them --------------------------------------

def argv_of(record):
    return record["argv"]


def expect_child(record, raw, argv, program):
    check(record["commandLine"] == raw,
          "raw command line\n  %r\nnot\n  %r" % (record["commandLine"], raw))
    check(record["argv"] == argv, "read as %r, not %r" % (record["argv"], argv))
    check(os.path.normcase(record["program"]).lower() == program.lower(),
          "the child was %r, not %r" % (record["program"], program))
    check(record["wow64"], "the child ran as a 64-bit process")


def windows_installer_reading(command_line):
    """A command line split as the Windows Installer splits its own: at blanks outside quotes,
    every '"' opening or closing a quoted part and dropped, no escape of any kind."""
    items, current, quoted, started = [], [], False, False
    for c in command_line:
        if c == '"':
            quoted, started = not quoted, True
        elif c == " " and not quoted:
            if started:
                items.append("".join(current))
            current, started = [], False
        else:
            current.append(c)
            started = True
    if started:
        items.append("".join(current))
    return items


def one_new_start(machine, before):
    starts = poll("the child's record", lambda: machine.starts()[before:] or None)
    check(len(starts) == 1, "one child: %r" % starts)
    return starts[0]


INSTALL_ARGS = ["/SETKQZ_RAID", "/SETRAIDMORVO", "/SET_RAIDSATA"]
SATA_BOTH = "QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES SET_RAIDSATA=YES /qr"


def case_command_lines(machine):
    """Every child the program starts, as the child receives and reads it: the package route
    from a folder with blanks and letters beyond ASCII, the Windows Installer route, the removal
    with awkward targets, the extract-only run."""
    folders = [(BIN, PACKAGE_PROGRAM),
               ("C:\\KQZ Prüfung Ω\\Bin", "C:\\KQZ Prüfung Ω\\Packages\\KQZ_Chipset_Drivers.exe")]
    for folder, package in folders[1:]:
        machine.copy_folder(machine.paths.shipped_folder(), folder)
        machine.put(machine.paths.driver, folder + "\\backend-driver.exe")
        machine.put(machine.paths.standin, package)
    for folder, package in folders:
        machine.bin_folder = folder
        quoted = '"%s\\..\\Packages\\KQZ_Chipset_Drivers.exe"' % folder
        machine.delete_key()  # not installed: no ADDLOCAL
        before = len(machine.starts())
        answers = machine.driver(INSTALL_ARGS, ["toInvokeExeForInstall", "waitWhileRunning"])
        check(answers == ["1", "ended"], "%s: the install answered %r" % (folder, answers))
        expect_child(one_new_start(machine, before),
                     quoted + '  /S "/v %s" /clone_wait' % SATA_BOTH,
                     [quoted[1:-1], "/S", "/v " + SATA_BOTH, "/clone_wait"], package)
    machine.bin_folder = BIN

    # The Windows Installer route, its one-string command line, received by the stand-in in
    # the Windows Installer's place.
    machine.windows_installer_stand_in()
    machine.delete_key()
    machine.import_reg(reg_key_block(KEY, ['"iamlaunchedfrom"="C:\\\\KQZ\\\\ChipsetDriversExtract"']))
    before = len(machine.starts())
    answers = machine.driver(INSTALL_ARGS, ["toInvokeExeForInstall", "waitWhileRunning"])
    check(answers == ["1", "ended"], "the Windows Installer route answered %r" % answers)
    expect_child(one_new_start(machine, before),
                 MSIEXEC + "  /i " + DATABASE + " " + SATA_BOTH,
                 [MSIEXEC, "/i", DATABASE] + SATA_BOTH.split(" "), MSIEXEC_32)

    # The removal: the target as one argument, exactly as it came, also as the Windows
    # Installer itself reads its command line.
    targets = [
        (PRODUCT_CODE, PRODUCT_CODE),
        ("{5E0C7A1B} with blanks", '"{5E0C7A1B} with blanks"'),
        ('C:\\a folder\\', '"C:\\a folder"\\'),
        ("{X} /i C:\\Users\\Public\\evil.msi /l*v log",
         '"{X} /i C:\\Users\\Public\\evil.msi /l*v log"'),
        ("Prüfung Ω", '"Prüfung Ω"'),
        ("My Product EXTRACTONLY=1", '"My Product EXTRACTONLY=1"'),
    ]
    for target, written in targets:
        machine.import_reg(reg_key_block(KEY, ['"DeployedFeatures"="KQZ_RAID,RAIDMORVO"']))
        before = len(machine.starts())
        answers = machine.driver(["/U", target], ["getCommandLineArguments",
                                                  "toInvokeExeForUninstall", "waitWhileRunning"])
        check(answers == ["true", "1", "ended"], "removing %r answered %r" % (target, answers))
        record = one_new_start(machine, before)
        expect_child(record, MSIEXEC + "  /x " + written + " /qn",
                     [MSIEXEC, "/x", target, "/qn"], MSIEXEC_32)
        check(windows_installer_reading(record["commandLine"]) == [MSIEXEC, "/x", target, "/qn"],
              "the Windows Installer would read %r"
              % windows_installer_reading(record["commandLine"]))
        check(machine.deployed_features() == {"KQZ_RAID"},
              "removing %r left %r" % (target, machine.deployed_features()))
    # A quote cannot reach the Windows Installer inside one argument: no escape exists there,
    # so it would split the target into options of an elevated process. Such a target, and
    # one with a control character, starts nothing and reports that.
    for target in ['{X}" /i C:\\Users\\Public\\evil.msi /qn "', 'a "quoted" target',
                   'quote\\"alone', "{X}\n/i evil.msi"]:
        before = len(machine.starts())
        answers = machine.driver(["/U", target], ["getCommandLineArguments",
                                                  "toInvokeExeForUninstall", "isRunning"])
        check(answers == ["true", "0", "0"], "removing %r answered %r" % (target, answers))
        check(machine.starts()[before:] == [], "a child started for %r: %r"
              % (target, machine.starts()[before:]))

    # The extract-only run.
    before = len(machine.starts())
    machine.driver(INSTALL_ARGS, ["toExtractFiles"])
    expect_child(one_new_start(machine, before),
                 EXTRACT_PROGRAM + '  /S "/v EXTRACTONLY=1 /qr"',
                 [EXTRACT_PROGRAM, "/S", "/v EXTRACTONLY=1 /qr"], EXTRACT_PROGRAM)
    for record in machine.starts():
        check(record["stdout"] != "pipe", "a child's output went to a pipe: %r" % record)


# --- the Windows Installer with the real database -----------------------------------------

STORAGE_ARGS = {"NVMe": ["/SETKQZ_RAID", "/SETRAIDMORVO", "/SET_RAIDNVME"],
                "SATA": ["/SETKQZ_RAID", "/SETRAIDMORVO", "/SET_RAIDSATA"],
                "none": ["/SETKQZ_RAID", "/SETRAIDMORVO"]}

# The rows of the property table that the Windows Installer route reaches: (row, driver
# ticked, utility ticked, storage mode, features installed before). The features ticked must be
# exactly those the Windows Installer adds.
FRESH_ROWS = [
    ("2", True, True, "NVMe"), ("4", True, True, "SATA"), ("5", True, True, "none"),
    ("7", True, False, "NVMe"), ("9", True, False, "SATA"), ("10", True, False, "none"),
    ("12", False, True, "SATA"),
]
MAINTENANCE_ROWS = [
    ("1", True, True, "NVMe", {"KQZ_RAID"}), ("3", True, True, "SATA", {"RAIDMORVO"}),
    ("5", True, True, "none", {"KQZ_RAID"}), ("6", True, False, "NVMe", {"RAIDMORVO"}),
    ("8", True, False, "SATA", {"RAIDMORVO"}), ("10", True, False, "none", {"RAIDMORVO"}),
    ("11", False, True, "NVMe", {"KQZ_RAID"}),
]
LAUNCHED_FROM = '"iamlaunchedfrom"="C:\\\\KQZ\\\\ChipsetDriversExtract"'


def ticked_features(driver, utility):
    return {name for name, on in zip(FEATURES, (driver, utility)) if on}


def install_row(machine, driver, utility, storage):
    answers = machine.driver(STORAGE_ARGS[storage], [
        "getDriverCheckboxStatus|%s" % str(driver).lower(),
        "getDriverCheckboxStatusForMorvo|%s" % str(utility).lower(),
        "toLaunchMSI", "toInvokeExeForInstall", "waitWhileRunning"])
    check(answers[2:] == ["true", "1", "ended"], "the install answered %r" % answers)


def check_installed(machine, what, expected):
    deployed = machine.deployed_features()
    product, local = machine.installer_features()
    check(deployed == expected, "%s: DeployedFeatures names %r, not %r" % (what, deployed, expected))
    check(local == expected, "%s: the Windows Installer holds %r installed, not %r"
          % (what, local, expected))


def case_installer_fresh(machine):
    """Nothing installed: the property text carries no ADDLOCAL; the package's database picks
    the features from the ticked components."""
    for row, driver, utility, storage in FRESH_ROWS:
        machine.delete_key()
        machine.import_reg(reg_key_block(KEY, [LAUNCHED_FROM]))
        install_row(machine, driver, utility, storage)
        check_installed(machine, "row %s" % row, ticked_features(driver, utility))
        values = machine.key_values()
        check(values["InstallationPath"][1] == "C:\\KQZ\\KQZ_Chipset_Drivers", values)
        expected_mode = {"NVMe": "SET_RAIDNVME=YES SET_RAIDSATA=",
                         "SATA": "SET_RAIDNVME= SET_RAIDSATA=YES"}.get(storage if driver else "",
                                                                      "SET_RAIDNVME= SET_RAIDSATA=")
        check(values["LaunchProperties"][1] == "QTLAUNCH=1 " + expected_mode,
              "row %s: the Windows Installer read %r" % (row, values["LaunchProperties"]))
        machine.msiexec("/x", PRODUCT_CODE, "/qn")
        check(machine.installer_features()[0] == "unknown", "row %s: not removed" % row)


def case_installer_maintenance(machine):
    """The package installed with one feature: the front end's command (with ADDLOCAL where the
    table puts it) adds the ticked feature to the installed product."""
    for row, driver, utility, storage, before in MAINTENANCE_ROWS:
        machine.delete_key()
        machine.import_reg(reg_key_block(KEY, [LAUNCHED_FROM]))
        machine.msiexec("/i", DATABASE, "ADDLOCAL=" + ",".join(sorted(before)), "/qn")
        check_installed(machine, "row %s before" % row, before)
        answers = machine.driver(STORAGE_ARGS[storage], ["isDriverInstalled"])
        check(answers == ["true"], "row %s: the package does not read as installed" % row)
        install_row(machine, driver, utility, storage)
        check_installed(machine, "row %s" % row, before | ticked_features(driver, utility))
        machine.msiexec("/x", PRODUCT_CODE, "/qn")


def case_installer_removal(machine):
    """"/U <product>": the front end's removal command really removes the product."""
    machine.import_reg(reg_key_block(KEY, [LAUNCHED_FROM]))
    install_row(machine, True, True, "SATA")
    check_installed(machine, "the install", set(FEATURES))
    answers = machine.driver(["/U", PRODUCT_CODE], ["getCommandLineArguments",
                                                   "isDriverInstalled|RAIDMORVO",
                                                   "toInvokeExeForUninstall", "waitWhileRunning"])
    check(answers == ["true", "true", "1", "ended"], "the removal answered %r" % answers)
    product, local = machine.installer_features()
    check(product == "unknown" and not local, "still installed: %s %r" % (product, local))
    check(machine.key_values() is None, "the package key is left: %r" % machine.key_values())
    check(not os.path.exists(machine.host_path("C:\\KQZ\\KQZ_Chipset_Drivers\\kqz_raid.txt")),
          "the driver's file is left")
    answers = machine.driver(["/U", PRODUCT_CODE], ["isDriverInstalled|RAIDMORVO",
                                                   "isDriverInstalled"])
    check(answers == ["false", "false"], "after the removal: %r" % answers)


# --- the named mutex and the refusal box, for real ------------------------------------------

TITLE = "RAID INSTALLER"
REFUSAL_TITLE = "RAID INSTALLATER"


def box_of(process, what):
    """The refusal box of one start, found by the process that owns it: window numbers say
    nothing of which start came first, since the X server gives an ended client's numbers to
    the next one."""
    def probe():
        if process.poll() is not None:
            raise Failure("%s ended with %s before its box appeared" % (what, process.returncode))
        found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible",
                                "--pid", str(process.pid), "--name", "^%s$" % REFUSAL_TITLE],
                               capture_output=True, text=True).stdout.split()
        return found[0] if len(found) == 1 else None
    return poll("%s's refusal box" % what, probe, timeout=TIMEOUT)


def exists(window):
    """Whether a window is still there. Wine unmaps and maps a window again when it changes its
    hints, so a window missing from one search of the visible ones may well be there."""
    return subprocess.run(["xwininfo", "-id", window], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


def start_front_end(machine, args, name):
    log = open(os.path.join(os.path.dirname(machine.output), name + ".log"), "wb")
    return machine.start(machine.bin_folder + "\\RaidInstaller.exe", args,
                         stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)


def top_box():
    """The visible refusal box highest in the stacking order: the one a click at its place
    reaches, since every box opens at the same place."""
    visible = set(wine_machine.windows_named(REFUSAL_TITLE))
    # xwininfo lists the root's children from the top of the stack down.
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True,
                          text=True).stdout
    for line in tree.splitlines():
        fields = line.split()
        if fields and fields[0].startswith("0x") and str(int(fields[0], 16)) in visible:
            return str(int(fields[0], 16))
    return None


def dismiss_top(starts):
    """OK on the top refusal box, as a user does it: a click into the box gives it the keyboard
    (there is no window manager), Return presses its only button. Repeated until the box's start
    ends: on a busy machine the first click can land before the box takes input. Returns the
    start (one of starts, a {process: name} map) that owned the box."""
    box = poll("a refusal box", top_box)
    pid = subprocess.run(["xdotool", "getwindowpid", box], capture_output=True,
                         text=True).stdout.strip()
    owners = [process for process in starts if str(process.pid) == pid]
    check(len(owners) == 1, "the top box (owned by %s) is none of the refused starts'" % pid)
    owner = owners[0]

    def press_ok():
        if owner.poll() is not None:
            return True
        if exists(box):
            x, y, width, height = wine_machine.geometry(box)
            # From elsewhere: a pointer already over the place brings the window beneath no
            # event.
            subprocess.run(["xdotool", "mousemove", "0", "0"], check=True)
            subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + 20)], check=True)
            subprocess.run(["xdotool", "click", "1"], check=True)
            subprocess.run(["xdotool", "key", "Return"], check=True)
        try:
            return poll("%s to end" % starts[owner], lambda: owner.poll() is not None, timeout=5)
        except Failure:
            return False
    poll("%s's box to be dismissed" % starts[owner], press_ok, timeout=TIMEOUT)
    poll("%s's box to go" % starts[owner], lambda: not exists(box))
    check(owner.returncode == 0, "%s's exit code: %s" % (starts[owner], owner.returncode))
    return owner


def wait_end(process, what):
    try:
        return process.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure("%s did not end" % what)


def case_single_instance(machine):
    """A second and a third start while the first runs show the refusal box and end when it is
    dismissed, the first staying; a refused instance whose box is still open keeps refusing
    after the first has quit; once every box is gone the next start proceeds."""
    first = start_front_end(machine, INSTALL_ARGS, "first")
    window = wine_machine.wait_window(TITLE, process=first)
    second = start_front_end(machine, INSTALL_ARGS, "second")
    second_box = box_of(second, "the second start")
    third = start_front_end(machine, INSTALL_ARGS, "third")
    third_box = box_of(third, "the third start")
    check(second.poll() is None and third.poll() is None, "a refused start ended before its box"
          " was dismissed")
    shown = wine_machine.windows_named(TITLE)
    check(shown == [window], "a refused start showed a window of its own: %r" % shown)

    # Whichever box lies on top is dismissed: its start ends, the other start and its box stay.
    refused = {second: "the second start", third: "the third start"}
    boxes = {second: second_box, third: third_box}
    del refused[dismiss_top(refused)]
    kept = next(iter(refused))
    check(kept.poll() is None and exists(boxes[kept]), "%s's box went too" % refused[kept])
    check(first.poll() is None and exists(window), "the first instance went")

    # The first quits through its title bar's close button (which starts the extraction).
    x, y, width, height = wine_machine.geometry(window)
    title_bar = int(height * 0.1 - 2)
    subprocess.run(["xdotool", "mousemove", str(x + width - 20), str(y + title_bar // 2)],
                   check=True)
    subprocess.run(["xdotool", "click", "1"], check=True)
    check(wait_end(first, "the first instance") == 0, "the first instance's exit code")

    # A refused start's box is still open: its handle keeps the name, so a fourth start is
    # refused.
    fourth = start_front_end(machine, INSTALL_ARGS, "fourth")
    box_of(fourth, "the fourth start")
    check(not wine_machine.windows_named(TITLE), "the fourth start showed its window")
    refused[fourth] = "the fourth start"
    del refused[dismiss_top(refused)]
    del refused[dismiss_top(refused)]

    fifth = start_front_end(machine, INSTALL_ARGS, "fifth")
    wine_machine.wait_window(TITLE, process=fifth)
    check(not wine_machine.windows_named(REFUSAL_TITLE), "the fifth start was refused")
    extractions = [r for r in machine.starts() if r["argv"][1:] == ["/S", "/v EXTRACTONLY=1 /qr"]]
    check(len(extractions) == 1, "closing the first started the extraction once: %r"
          % machine.starts())


# --- running a case ------------------------------------------------------------------------

CASES = {
    "registry-values": case_registry_values,
    "registry-architecture": case_registry_architecture,
    "command-lines": case_command_lines,
    "installer-fresh": case_installer_fresh,
    "installer-maintenance": case_installer_maintenance,
    "installer-removal": case_installer_removal,
    "single-instance": case_single_instance,
}


def fixtures_missing(paths, needed):
    """What a case lacks of the build step's files and the shipped folder (it is then reported
    as skipped), or None."""
    for path in needed:
        if not os.path.exists(path):
            return "%s is missing: the build step did not run (skipped)" % path
    if not os.path.isdir(paths.folder):
        return "the shipped folder was not built (skipped)"
    return None


def main():
    global CASE
    if len(sys.argv) != 5 or (sys.argv[1] != "build" and sys.argv[1] not in CASES):
        print("usage: %s {build|%s} SOURCE_DIR BUILD_DIR WORK_DIR"
              % (os.path.basename(sys.argv[0]), "|".join(CASES)), file=sys.stderr)
        return 2
    CASE = sys.argv[1]
    paths = Paths(*sys.argv[2:5])
    try:
        if CASE == "build":
            return build(paths)
        missing = fixtures_missing(paths, (paths.driver, paths.standin, paths.probe,
                                           paths.database))
        if missing:
            print(missing)
            return SKIP
        started = time.monotonic()
        machine = Machine(paths)
        try:
            CASES[CASE](machine)
        finally:
            machine.close()
        print("PASS: %s (%.1f s)" % (CASE, time.monotonic() - started))
        return 0
    except Failure as failure:
        print("FAIL: %s: %s" % (CASE, failure), file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
