#!/usr/bin/python3
"""The shipped program under Wine: the deployed folder of scripts/windows-build, alone, copied
to C:\\KQZ\\Bin in a fresh 64-bit prefix (the 32-bit program runs in WoW64).

    shipped.py CASE SOURCE_DIR BUILD_DIR WORK_DIR

build      builds the program and its folder into WORK_DIR/windows (scripts/windows-build)
prefix     makes the prefix template the cases copy
folder     the files: a 32-bit GUI executable, ASLR and DEP on every program file, the list of
           files and why each is there, the zip
signature  signs a copy with a throwaway certificate made here and verifies the signature
start      starts it: the frameless window at its size, the licence screen as the simulated
           machine's build draws it, only the folder's own and the system's DLLs loaded, and a
           clean quit through the title bar's close button
missing-files
           each file of the folder taken away in turn: the start, the window or its pictures
           break, each in the way that file's purpose says
documents-unreadable
           a QML module missing: a message box names it and the exit code is not 0
high-dpi   at 150 % and 200 % the window is scaled and crisp
kept-images
           the pictures and glows that the build keeps, made by the image tool built for this
           machine, are pixel for pixel what the same tool built for Windows makes under Wine
           with the Windows toolkit: what the program would have made at run time

Exit code 0 when the case passes, 77 when it cannot run here (no toolkit for Windows)."""
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "windows-deploy"))
import pe  # noqa: E402
import wine_machine as wm  # noqa: E402
from polling import Failure, poll  # noqa: E402

SKIP = 77
TITLE = "RAID INSTALLER"
BIN = r"C:\KQZ\Bin"
ARGS = ["/SETKQZ_RAID", "/SETRAIDMORVO", "/SET_RAIDSATA"]
# The window at a 1920 x 1080 screen at 100 %.
WINDOW_SIZE = (950, 540)
# The opening: pictures decoded, tabs and page slid in.
START_TIMEOUT = 60.0


def check(condition, message):
    if not condition:
        raise Failure(message)


class Context:
    def __init__(self, source, build, work):
        self.source = source
        self.build = build
        self.work = work
        self.windows_build = os.path.join(work, "windows")
        self.folder = os.path.join(self.windows_build, "RaidInstaller")
        self.template = os.path.join(work, "prefix-template")

    def case_dir(self, name):
        path = os.path.join(self.work, "cases", name)
        if os.path.exists(path):
            shutil.rmtree(path)
        os.makedirs(path)
        return path


def skip_without_toolkit(ctx):
    wm.require_toolkit(ctx.source, SKIP)


# --- fixtures ------------------------------------------------------------------------------

def case_build(ctx):
    skip_without_toolkit(ctx)
    env = dict(os.environ, WINDOWS_BUILD_DIR=ctx.windows_build)
    done = subprocess.run([os.path.join(ctx.source, "scripts", "windows-build")], env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    print(done.stdout)
    check(done.returncode == 0, f"scripts/windows-build ended with {done.returncode}")
    last = done.stdout.strip().splitlines()[-1]
    check(os.path.abspath(last) == os.path.abspath(ctx.folder),
          f"the last line names the folder: {last!r}")


def case_prefix(ctx):
    skip_without_toolkit(ctx)
    wm.make_template(ctx.template)


def need_fixtures(ctx):
    skip_without_toolkit(ctx)
    check(os.path.isdir(ctx.folder), f"no deployed folder at {ctx.folder} (wine.build)")
    check(os.path.exists(os.path.join(ctx.template, wm.TEMPLATE_STAMP)),
          f"no prefix template at {ctx.template} (wine.prefix)")


def folder_files(folder):
    found = []
    for base, _, names in os.walk(folder):
        for name in names:
            found.append(os.path.relpath(os.path.join(base, name), folder).replace(os.sep, "/"))
    return sorted(found)


# --- running the program -------------------------------------------------------------------

class Run:
    """The program started from C:\\KQZ\\Bin of a fresh copy of the template."""

    def __init__(self, ctx, name, folder=None, args=ARGS, env=None, template=None):
        self.dir = ctx.case_dir(name)
        self.machine = wm.WineMachine(template or ctx.template, self.dir)
        self.bin = self.machine.copy_folder(folder or ctx.folder, BIN)
        self.log_path = os.path.join(self.dir, "wine.log")
        self.log = open(self.log_path, "wb")
        self.process = self.machine.start(BIN + r"\RaidInstaller.exe", args, env=env,
                                          stdout=self.log, stderr=subprocess.STDOUT)
        self.wid = None

    def wait_window(self, title=TITLE, timeout=START_TIMEOUT):
        self.wid = wm.wait_window(title, timeout=timeout, process=self.process)
        return self.wid

    def outcome(self, timeout=START_TIMEOUT, size=WINDOW_SIZE):
        """'window' once the main window shows (at the given size), 'box' when a message box
        named after the program shows instead, or 'exit' when the process ends first."""
        def probe():
            if self.process.poll() is not None:
                return "exit"
            found = wm.windows_named(TITLE)
            if not found:
                return None
            self.wid = found[-1]
            _, _, w, h = wm.geometry(self.wid)
            return "window" if (w, h) == size else "box"
        return poll("the program to show a window or end", probe, timeout=timeout,
                    interval=0.1)

    def scaled_window(self):
        """The size of the main window, whatever its scale, once it shows."""
        def probe():
            found = wm.windows_named(TITLE)
            if found:
                self.wid = found[-1]
                return tuple(wm.geometry(self.wid)[2:])
            return None
        return poll("the scaled window", probe, timeout=START_TIMEOUT)

    def wait_exit(self, timeout=30.0):
        return poll("the program to end", lambda: self.process.poll() is not None and
                    [self.process.returncode], timeout=timeout)[0]

    def text(self):
        self.log.flush()
        return open(self.log_path, "rb").read().decode("utf-8", "replace").replace("\r", "")

    def click_close(self):
        x, y, w, _ = wm.geometry(self.wid)
        # The title bar's close button: the rightmost 40 pixels of the 54-pixel strip.
        subprocess.run(["xdotool", "mousemove", str(x + w - 20), str(y + 20), "click", "1"],
                       check=True)

    def close(self):
        self.log.close()
        self.machine.close()


def box_text(wid):
    """A message box's text, as Windows users copy it: Ctrl+C in the box puts its title, text
    and buttons on the clipboard, which Wine shares with the X display."""
    subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True)

    def probe():
        subprocess.run(["xdotool", "key", "ctrl+c"], check=True)
        out = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                             text=True, timeout=10)
        return out.stdout.replace("\r", "") if out.returncode == 0 and out.stdout else None
    # As long as a start may take: on a loaded machine the box can take many seconds to answer.
    return poll("the box's text on the clipboard", probe, timeout=START_TIMEOUT, interval=0.5)


def image_difference(a, b, fuzz="25%"):
    """The share of pixels that differ by more than fuzz (by default a quarter of the range)
    in any channel."""
    out = subprocess.run(["/usr/bin/compare", "-metric", "AE", "-fuzz", fuzz, a, b, "null:"],
                         capture_output=True, text=True)
    size = subprocess.run(["/usr/bin/identify", "-format", "%w %h", a], capture_output=True,
                          text=True, check=True).stdout.split()
    if out.returncode == 2:
        raise Failure(f"compare failed: {out.stderr}")
    return float(out.stderr.split()[0]) / (int(size[0]) * int(size[1]))


def linux_reference(ctx, path):
    """The licence screen as the simulated machine's build draws it, on this display."""
    root = tempfile.mkdtemp(prefix="raid-wine-reference-")
    try:
        subprocess.run([os.path.join(ctx.source, "tools", "sim-machine", "make-sim-root"), root,
                        ctx.build], check=True)
        env = dict(os.environ, RAID_INSTALLER_SIM_ROOT=root)
        process = subprocess.Popen([os.path.join(root, "C", "KQZ", "Bin", "RaidInstaller")] +
                                   ARGS, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            wid = wm.wait_window(TITLE, timeout=30, process=process)
            wm.park_pointer()
            wm.settled_screenshot(wid, path)
        finally:
            process.kill()
            process.wait()
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return path


# Places of the licence screen that hold no text in either build, at 950 x 540: (name, x, y,
# width, height, what is compared). "colour": the mean colour; "picture": pixel by pixel.
LICENCE_REGIONS = [
    ("title strip", 300, 5, 550, 40, "colour"),
    ("logo", 8, 8, 60, 36, "picture"),
    ("minimise and close", 875, 8, 70, 36, "picture"),
    ("marked tab", 130, 62, 70, 40, "colour"),
    ("other tab", 560, 62, 120, 40, "colour"),
    ("page picture", 918, 140, 18, 300, "colour"),
    ("scroll bar", 940, 140, 8, 300, "picture"),
    ("accept bar", 420, 494, 500, 42, "colour"),
    ("check box", 34, 500, 28, 28, "picture"),
]


def region_stats(path, x, y, w, h):
    out = subprocess.run(["/usr/bin/convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                          "-format", "%[fx:mean.r*255] %[fx:mean.g*255] %[fx:mean.b*255]",
                          "info:"], capture_output=True, text=True, check=True)
    return [float(v) for v in out.stdout.split()]


def compare_layout(shot, reference):
    with tempfile.TemporaryDirectory() as work:
        compare_regions(shot, reference, work)


def compare_regions(shot, reference, work):
    for name, x, y, w, h, how in LICENCE_REGIONS:
        if how == "colour":
            a, b = region_stats(shot, x, y, w, h), region_stats(reference, x, y, w, h)
            worst = max(abs(p - q) for p, q in zip(a, b))
            check(worst <= 6, f"{name}: mean colour {a} against {b}")
        else:
            crops = []
            for index, path in enumerate((shot, reference)):
                crop = os.path.join(work, f"{index}-{name.replace(' ', '-')}.png")
                subprocess.run(["/usr/bin/convert", path, "-crop", f"{w}x{h}+{x}+{y}",
                                "+repage", crop], check=True)
                crops.append(crop)
            differing = image_difference(*crops)
            check(differing <= 0.05, f"{name}: {differing:.1%} of its pixels differ")


# --- cases ---------------------------------------------------------------------------------

def case_folder(ctx):
    need_fixtures(ctx)
    files = folder_files(ctx.folder)
    exe = pe.PEFile(os.path.join(ctx.folder, "RaidInstaller.exe"))
    check(exe.machine == pe.MACHINE_I386 and exe.magic == 0x10B and not exe.is_dll(),
          "RaidInstaller.exe is a 32-bit (PE32, i386) executable")
    check(exe.subsystem == pe.SUBSYSTEM_WINDOWS_GUI, "RaidInstaller.exe is a GUI program")
    for relative in files:
        if not relative.lower().endswith((".dll", ".exe")):
            continue
        image = pe.PEFile(os.path.join(ctx.folder, relative))
        check(image.machine == pe.MACHINE_I386, f"{relative} is 32-bit")
        flags = image.dll_characteristics
        check(flags & pe.DLLCHAR_DYNAMIC_BASE, f"{relative} asks for ASLR (dynamic base)")
        check(flags & pe.DLLCHAR_NX_COMPAT, f"{relative} asks for DEP (NX compatible)")
        check(not any(s[0] == ".debug_info" for s in image.sections),
              f"{relative} is stripped")
    listing = ctx.folder + ".files.tsv"
    rows = [line.rstrip("\n").split("\t") for line in open(listing, encoding="utf-8")][1:]
    check(sorted(r[0] for r in rows) == files, "the list names exactly the folder's files")
    check(all(r[2] for r in rows), "every file says why it is there")
    zip_path = os.path.join(ctx.windows_build, "RaidInstaller-win32.zip")
    names = subprocess.run(["unzip", "-Z1", zip_path], capture_output=True, text=True,
                           check=True).stdout.split()
    check(sorted(n[len("RaidInstaller/"):] for n in names if not n.endswith("/")) == files,
          "the zip holds the folder")
    print(f"{len(files)} files, {sum(int(r[1]) for r in rows) / 1e6:.1f} MB, zip "
          f"{os.path.getsize(zip_path) / 1e6:.1f} MB")


def case_signature(ctx):
    need_fixtures(ctx)
    work = ctx.case_dir("signature")
    key, cert, pfx = (os.path.join(work, n) for n in ("key.pem", "cert.pem", "signer.pfx"))
    password = hashlib.sha256(os.urandom(16)).hexdigest()
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                    "-out", cert, "-days", "2", "-subj", "/CN=Throwaway test signer",
                    "-addext", "extendedKeyUsage=codeSigning"], check=True,
                   capture_output=True)
    subprocess.run(["openssl", "pkcs12", "-export", "-inkey", key, "-in", cert, "-out", pfx,
                    "-passout", "env:SIGN_PASSWORD"], check=True, capture_output=True,
                   env=dict(os.environ, SIGN_PASSWORD=password))
    # The same build, signed: the script signs when it is given a certificate.
    build = os.path.join(work, "windows")
    env = dict(os.environ, WINDOWS_BUILD_DIR=build, RAID_INSTALLER_SIGN_PFX=pfx,
               RAID_INSTALLER_SIGN_PASSWORD=password)
    done = subprocess.run([os.path.join(ctx.source, "scripts", "windows-build")], env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    print(done.stdout)
    check(done.returncode == 0, "the signed build succeeds")
    check(password not in done.stdout, "the password is not printed")
    check("signed with signer.pfx" in done.stdout, "the build says it signed")
    signed = os.path.join(build, "RaidInstaller", "RaidInstaller.exe")
    verify = subprocess.run(["osslsigncode", "verify", "-CAfile", cert, "-in", signed],
                            capture_output=True, text=True)
    print(verify.stdout)
    check(verify.returncode == 0 and "Signature verification: ok" in verify.stdout,
          "the signature verifies against the throwaway certificate")
    check("Throwaway test signer" in verify.stdout, "the signer is the throwaway certificate")
    unsigned = subprocess.run(["osslsigncode", "verify", "-in",
                               os.path.join(ctx.folder, "RaidInstaller.exe")],
                              capture_output=True, text=True)
    check(unsigned.returncode != 0, "the build without a certificate is not signed")
    # A signed file that is changed afterwards no longer verifies.
    tampered = os.path.join(work, "tampered.exe")
    data = bytearray(open(signed, "rb").read())
    data[0x400] ^= 0xFF
    open(tampered, "wb").write(data)
    bad = subprocess.run(["osslsigncode", "verify", "-CAfile", cert, "-in", tampered],
                         capture_output=True, text=True)
    check(bad.returncode != 0, "a changed file fails verification")
    # The signed program still starts.
    run = Run(ctx, "signature-start", folder=os.path.join(build, "RaidInstaller"))
    try:
        check(run.outcome() == "window", "the signed program shows its window")
    finally:
        run.close()


def case_start(ctx):
    need_fixtures(ctx)
    reference = linux_reference(ctx, os.path.join(ctx.case_dir("start-reference"), "linux.png"))
    run = Run(ctx, "start", env={"WINEDEBUG": "+loaddll"})
    try:
        started = time.monotonic()
        check(run.outcome() == "window", "the main window appears")
        print(f"window after {time.monotonic() - started:.1f} s")
        _, _, w, h = wm.geometry(run.wid)
        check((w, h) == WINDOW_SIZE, f"the window is {WINDOW_SIZE}, not {(w, h)}")
        wm.park_pointer()
        shot = wm.settled_screenshot(run.wid, os.path.join(run.dir, "licence.png"))
        difference = image_difference(shot, reference)
        print(f"{difference:.2%} of the pixels differ from the simulated machine's build")
        # The text is set in another face (Tahoma, as Windows gives the toolkit's default
        # family, against DejaVu Sans) and wraps elsewhere; everything else must agree.
        compare_layout(shot, reference)
        run.click_close()
        code = run.wait_exit()
        check(code == 0, f"a clean quit ends with 0, not {code}")
        # The trace writes each backslash of a path doubled.
        loaded = [line.replace("\\\\", "\\") for line in run.text().splitlines()
                  if "Loaded L\"" in line]
        outside = [line for line in loaded if "c:\\kqz\\bin\\" not in line.lower() and
                   "c:\\windows\\" not in line.lower()]
        check(not outside, "every DLL comes from the folder or the system:\n" +
              "\n".join(outside))
        used = {line.split('L"')[1].split('"')[0].lower() for line in loaded}
        for relative in folder_files(ctx.folder):
            # At 100 % every picture is kept as pixels: the image plugins decode only on a
            # scaled desktop (the missing-files case shows them needed there).
            if relative.lower().endswith(".dll") and not relative.startswith("plugins/imageformats/"):
                windows = (BIN + "\\" + relative.replace("/", "\\")).lower()
                check(windows in used, f"{relative} is loaded")
    finally:
        run.close()


def kind_of_place(relative):
    """What a folder without this plugin or module file shows."""
    if relative.startswith("qml/"):
        return "module"          # the documents cannot load: the program's own message box
    if relative == "plugins/platforms/qwindows.dll":
        return "platform"        # the toolkit cannot make a window: its own message box
    if relative.startswith("plugins/imageformats/"):
        return "picture"         # the window shows, without the pictures of that kind
    if relative.startswith("plugins/styles/"):
        return "box-look"        # the message boxes lose the look of the Windows version
    raise Failure(f"{relative}: no reason known for this file to be in the folder")


def expected_breakages(folder, files):
    """What breaks without each file: the loader refuses the program without a DLL that the
    executable needs, directly or through another; a DLL that only a plugin needs takes that
    plugin down with it."""
    imports = {}
    for relative in files + ["RaidInstaller.exe"]:
        if relative.lower().endswith((".dll", ".exe")):
            imports[relative] = [n for n in pe.PEFile(os.path.join(folder, relative)).imports()
                                 if n in files]

    def closure(start):
        seen, pending = set(), list(imports.get(start, []))
        while pending:
            name = pending.pop()
            if name not in seen:
                seen.add(name)
                pending += imports.get(name, [])
        return seen

    needed_by_exe = closure("RaidInstaller.exe")
    kinds = {}
    for relative in files:
        if "/" in relative:
            kinds[relative] = kind_of_place(relative)
        elif relative in needed_by_exe:
            kinds[relative] = "loader"
        else:
            users = sorted(r for r in imports if "/" in r and relative in closure(r))
            if not users:
                raise Failure(f"{relative}: nothing in the folder needs it")
            kinds[relative] = kind_of_place(users[0])
    return kinds


def refusal_box(ctx, name, folder):
    """The box that a second start shows while the first runs, as a picture."""
    first = Run(ctx, name, folder=folder)
    try:
        check(first.outcome() == "window", f"{name}: the first start shows the window")
        second = first.machine.start(BIN + r"\RaidInstaller.exe", ARGS,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        box = wm.wait_window("RAID INSTALLATER", timeout=START_TIMEOUT, process=second)
        wm.park_pointer()
        return wm.settled_screenshot(box, os.path.join(first.dir, "refusal.png"))
    finally:
        first.close()


def licence_screenshot(run):
    """The licence screen as the window opens: the first picture shows through the page's
    translucent colour. Still, unlike Home, where the pictures turn four seconds after the
    collapse, which a busy machine does not leave time to settle in."""
    wm.park_pointer()
    return wm.settled_screenshot(run.wid, os.path.join(run.dir, "licence.png"))


def case_missing_files(ctx):
    need_fixtures(ctx)
    files = [f for f in folder_files(ctx.folder) if f != "RaidInstaller.exe"]
    kinds = expected_breakages(ctx.folder, files)
    complete = Run(ctx, "missing-none")
    try:
        check(complete.outcome() == "window", "the complete folder shows the window")
    finally:
        complete.close()
    # At 100 % the pictures are kept as pixels; the image plugins decode them where the desktop
    # is scaled, at its density. So the picture cases run at 150 %, on a template of their own
    # (the high-dpi case makes another at the same time).
    scaled_template = os.path.join(ctx.work, "prefix-template-144-missing-files")
    scaled_size = None
    if "picture" in kinds.values():
        if not os.path.exists(os.path.join(scaled_template, wm.TEMPLATE_STAMP)):
            wm.make_template(scaled_template, log_pixels=144)
        scaled = Run(ctx, "missing-none-144", template=scaled_template)
        try:
            scaled_size = scaled.scaled_window()
            reference = licence_screenshot(scaled)
        finally:
            scaled.close()
    reference_box = None
    failures = []
    for relative in files:
        kind = kinds[relative]
        name = "missing-" + relative.replace("/", "_")
        folder = os.path.join(ctx.case_dir(name + "-folder"), "Bin")
        shutil.copytree(ctx.folder, folder)
        os.unlink(os.path.join(folder, relative))
        untold = None
        try:
            if kind == "box-look":
                if reference_box is None:
                    reference_box = refusal_box(ctx, "missing-none-box", ctx.folder)
                shot = refusal_box(ctx, name, folder)
                same = subprocess.run(["/usr/bin/compare", "-metric", "AE", shot, reference_box,
                                       "null:"], capture_output=True, text=True)
                seen = "the refusal box looks different" if same.stderr.strip() != "0" else None
            else:
                scaled_run = kind == "picture"
                run = Run(ctx, name, folder=folder,
                          template=scaled_template if scaled_run else None)
                try:
                    # The toolkit's own box has the executable's name for a title.
                    outcome = None
                    if kind != "platform":
                        outcome = run.outcome(size=scaled_size if scaled_run else WINDOW_SIZE)
                    if kind == "picture":
                        seen = None
                        if outcome == "window":
                            shot = licence_screenshot(run)
                            # Dimmed by the page, the picture changes its pixels by less than
                            # a quarter of the range; the same build draws the rest alike.
                            difference = image_difference(shot, reference, fuzz="5%")
                            print(f"  {difference:.2%} of the pixels differ")
                            if difference > 0.02:
                                seen = f"the pictures are missing ({difference:.0%} differ)"
                    elif kind == "module":
                        seen = None
                        if outcome == "box":
                            text = box_text(run.wid)
                            if "RAID INSTALLER cannot start" in text:
                                subprocess.run(["xdotool", "key", "Return"], check=True)
                                code = run.wait_exit()
                                reason = " / ".join(
                                    line for line in text.splitlines()
                                    if line.strip() and not line.startswith("---")
                                    and "cannot start" not in line and "OK" not in line
                                    and "reinstall" not in line and line != TITLE)
                                if code != 0:
                                    seen = f"the program's box: {reason} (exit code {code})"
                    elif kind == "platform":
                        seen = None
                        box = wm.wait_window("RaidInstaller", timeout=START_TIMEOUT,
                                             process=run.process)
                        subprocess.run(["xdotool", "windowfocus", "--sync", box], check=True)
                        subprocess.run(["xdotool", "key", "Return"], check=True)
                        code = run.wait_exit()
                        if not wm.windows_named(TITLE) and code != 0:
                            seen = f"the toolkit's box, no window, exit code {code}"
                    else:  # loader
                        code = run.wait_exit() if outcome == "exit" else 0
                        seen = (f"the loader refuses it (exit code {code})"
                                if outcome == "exit" and code != 0 else None)
                finally:
                    run.close()
        except Failure as failure:
            # Not seen to break, and not seen to go on either: said as such.
            seen = None
            untold = f"not told: {failure}"
        print(f"without {relative}: {seen or untold or 'NOTHING BREAKS'}")
        if not seen:
            failures.append(f"{relative} ({untold})" if untold else relative)
    check(not failures, "every file is needed; nothing was seen to break without: "
          + ", ".join(failures))


def case_documents_unreadable(ctx):
    need_fixtures(ctx)
    folder = os.path.join(ctx.case_dir("unreadable-folder"), "Bin")
    shutil.copytree(ctx.folder, folder)
    shutil.rmtree(os.path.join(folder, "qml", "QtQuick", "Layouts"))
    run = Run(ctx, "unreadable", folder=folder)
    try:
        check(run.outcome() == "box", "a message box shows instead of the window")
        text = box_text(run.wid)
        print(text)
        check("RAID INSTALLER cannot start" in text, "the box says the program cannot start")
        check('"QtQuick.Layouts" is not installed' in text, "the box names the missing module")
        subprocess.run(["xdotool", "key", "Return"], check=True)
        code = run.wait_exit()
        check(code == 3, f"the exit code says it failed (3), not {code}")
    finally:
        run.close()


def case_high_dpi(ctx):
    """At 150 % and 200 % on a screen large enough for the big window: the window has the
    scaled size and its text is drawn at the screen's resolution, not enlarged."""
    need_fixtures(ctx)
    screen = os.environ.get("RUN_IN_XVFB_SIZE", "")
    plain = Run(ctx, "dpi-96")
    try:
        check(plain.outcome() == "window", "the window at 100 %")
        wm.park_pointer()
        base = wm.settled_screenshot(plain.wid, os.path.join(plain.dir, "licence.png"))
    finally:
        plain.close()
    for dpi, scale in ((144, 1.5), (192, 2.0)):
        template = os.path.join(ctx.work, f"prefix-template-{dpi}")
        if not os.path.exists(os.path.join(template, wm.TEMPLATE_STAMP)):
            wm.make_template(template, log_pixels=dpi)
        run = Run(ctx, f"dpi-{dpi}", template=template)
        try:
            w, h = run.scaled_window()
            expected = (round(950 * scale), round(540 * scale))
            print(f"{dpi} dpi on {screen}: window {w} x {h}")
            check((w, h) == expected, f"at {dpi} dpi the window is {expected}, not {(w, h)}")
            wm.park_pointer()
            shot = wm.settled_screenshot(run.wid, os.path.join(run.dir, "licence.png"))
            # Enlarging the 100 % picture gives what a program drawn at 96 dpi and stretched
            # by the system would show; the crisp one differs from it in the text's edges.
            enlarged = os.path.join(run.dir, "enlarged.png")
            subprocess.run(["/usr/bin/convert", base, "-filter", "Triangle", "-resize",
                            f"{w}x{h}!", enlarged], check=True)
            sharp = edge_energy(shot)
            blurred = edge_energy(enlarged)
            print(f"  edge energy {sharp:.4f}, enlarged 100 % picture {blurred:.4f}")
            check(sharp > blurred * 1.2, f"at {dpi} dpi the text is drawn crisp, not enlarged")
        finally:
            run.close()


PICTURES = ("img1.jpg", "img2.png", "img3.jpg")


def case_kept_images(ctx):
    need_fixtures(ctx)
    cmake_dir = os.path.join(ctx.windows_build, "cmake")
    done = subprocess.run(["cmake", "--build", cmake_dir, "--target", "prepare-interface-images"],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    check(done.returncode == 0, "the Windows image tool builds:\n" + done.stdout[-3000:])
    kept = os.path.join(cmake_dir, "ui", "generated", "images")
    check(os.path.isdir(os.path.join(kept, "img", "kept")),
          f"the Windows build kept the pictures ({kept})")
    work = ctx.case_dir("kept-images")
    machine = wm.WineMachine(ctx.template, work)
    try:
        # Beside the program's own DLLs and its JPEG plugin: the tool decodes the originals.
        tool_dir = machine.copy_folder(ctx.folder, r"C:\Tool")
        shutil.copy(os.path.join(cmake_dir, "ui", "prepare-interface-images.exe"), tool_dir)
        check(os.path.exists(os.path.join(tool_dir, "plugins", "imageformats", "qjpeg.dll")),
              "the shipped folder has the JPEG plugin")
        pictures = machine.host_path(r"C:\Pictures")
        os.makedirs(pictures)
        for name in PICTURES:
            shutil.copy(os.path.join(ctx.source, "ui", "img", name), pictures)
        args = [r"C:\Out", "--in-place"] + [r"C:\Pictures" + "\\" + n for n in PICTURES]
        log = os.path.join(work, "tool.log")
        with open(log, "wb") as out:
            process = machine.start(r"C:\Tool\prepare-interface-images.exe", args,
                                    stdout=out, stderr=subprocess.STDOUT)
            code = process.wait(timeout=120)
        check(code == 0, f"the tool ended with {code}:\n" + open(log, errors="replace").read())
        made = machine.host_path(r"C:\Out")
        compared = 0
        for sub in ("img/kept", "glow"):
            expected = sorted(os.listdir(os.path.join(kept, sub)))
            found = sorted(os.listdir(os.path.join(made, sub)))
            check(found == expected, f"{sub}: the same files ({found} against {expected})")
            for name in expected:
                a, b = os.path.join(kept, sub, name), os.path.join(made, sub, name)
                if name.endswith(".png"):
                    # Two builds of the compressor may pack the same pixels differently.
                    same = subprocess.run(["/usr/bin/compare", "-metric", "AE", a, b, "null:"],
                                          capture_output=True, text=True).stderr.strip()
                    check(same == "0", f"{sub}/{name}: {same} pixels differ on Windows")
                else:
                    check(open(a, "rb").read() == open(b, "rb").read(),
                          f"{sub}/{name}: the Windows toolkit makes other pixels")
                compared += 1
        print(f"{compared} images the same, pixel for pixel")
    finally:
        machine.close()


def edge_energy(path):
    """How much of the picture lies in its finest detail: the mean difference between it and
    itself blurred by a pixel. An enlarged picture has little of it; a crisp one much."""
    out = subprocess.run(["/usr/bin/convert", path, "-colorspace", "Gray", "(", "+clone",
                          "-blur", "0x1", ")", "-compose", "difference", "-composite",
                          "-format", "%[fx:mean]", "info:"], capture_output=True, text=True,
                         check=True)
    return float(out.stdout)


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    case, source, build, work = sys.argv[1:]
    ctx = Context(os.path.abspath(source), os.path.abspath(build), os.path.abspath(work))
    handler = globals().get("case_" + case.replace("-", "_"))
    if handler is None:
        print(f"unknown case {case}")
        return 2
    try:
        handler(ctx)
    except Failure as failure:
        print(f"FAILED: {failure}")
        return 1
    print("PASSED")
    return 0


if __name__ == "__main__":
    sys.exit(main())
