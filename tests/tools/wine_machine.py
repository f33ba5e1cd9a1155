"""A Windows machine for the tests of the shipped program: a 64-bit Wine prefix with its 32-bit
half (WoW64), as 64-bit Windows 10/11 runs a 32-bit program; the prefix says it is Windows 10,
has Windows' default face for dialogs (Tahoma, Wine's own) and ClearType on.

Making a prefix costs some fifteen seconds, so one template is made per test run
(make_template) and every case works on its own copy of it (WineMachine): the files are hard
links, except the registry files, which Wine rewrites, and which are copied. A case never
changes the template.

Wine passes the Unix environment to Windows programs except the toolkit's QT_* variables; a
variable that must reach the program the way a Windows user would set it goes into the
prefix's HKCU\\Environment (set_user_environment)."""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from polling import Failure, poll  # noqa: E402

TEMPLATE_STAMP = "raid-installer-template"
# No Mono or Gecko installer: they cannot be downloaded here and nothing needs them.
DLL_OVERRIDES = "mscoree,mshtml="
WINE_FONTS = "/usr/share/wine/fonts"


def toolkit_cache(source):
    """The cache folder of scripts/windows-qt, as the scripts themselves name it."""
    return subprocess.run(["bash", "-c", '. "$1/scripts/windows-env" && printf %s "$WINDOWS_QT_CACHE"',
                           "-", source], capture_output=True, text=True, check=True).stdout


def toolkit_complete(cache):
    """Whether scripts/windows-qt finished the toolkit in this cache folder."""
    return os.path.exists(os.path.join(cache, "stamps", "done"))


def require_toolkit(source, skip_code=77):
    """The toolkit's cache folder; without a complete one the case is reported as skipped,
    with the command that builds it, and ends with skip_code."""
    cache = toolkit_cache(source)
    if not toolkit_complete(cache):
        print(f"SKIPPED: the toolkit for Windows is not in its cache ({cache}); build it once "
              f"with: {source}/scripts/windows-qt")
        sys.exit(skip_code)
    return cache


def base_environment(prefix):
    env = dict(os.environ)
    env.update(WINEPREFIX=prefix, WINEARCH="win64", WINEDEBUG=env.get("WINEDEBUG", "-all"),
               WINEDLLOVERRIDES=DLL_OVERRIDES)
    return env


def make_template(prefix, log_pixels=None):
    """Creates a fresh prefix at `prefix` (removing what is there). log_pixels sets the
    screen's dots per inch (96 is 100 %, 144 is 150 %, 192 is 200 %)."""
    if os.path.exists(prefix):
        shutil.rmtree(prefix)
    os.makedirs(os.path.dirname(prefix), exist_ok=True)
    env = base_environment(prefix)
    env.pop("DISPLAY", None)   # no window: the first start needs none
    try:
        run(["wineboot", "-i"], env, timeout=240)
    except Failure:
        # Seen once in a loaded parallel run: the first start of a fresh prefix could not load
        # kernel32.dll (status c0000135). Wine's own set-up, not the program: one fresh start
        # more; a second failure ends the case.
        run(["wineserver", "-k"], env, check=False)
        shutil.rmtree(prefix, ignore_errors=True)
        run(["wineboot", "-i"], env, timeout=240)
    # As on Windows 10/11. Debian's Wine does not find its own fonts (Tahoma, the face that
    # Windows gives the toolkit's default family "MS Shell Dlg 2") unless they are in the
    # prefix's font folder; without them every text falls back to the first family found, a
    # serif. And ClearType is on by default there.
    fonts = os.path.join(prefix, "drive_c", "windows", "Fonts")
    for name in sorted(os.listdir(WINE_FONTS)) if os.path.isdir(WINE_FONTS) else []:
        target = os.path.join(fonts, name)
        if not os.path.exists(target):
            os.symlink(os.path.join(WINE_FONTS, name), target)
    for name, kind, value in (("FontSmoothing", "REG_SZ", "2"),
                              ("FontSmoothingType", "REG_DWORD", "2"),
                              ("FontSmoothingGamma", "REG_DWORD", "1400"),
                              ("FontSmoothingOrientation", "REG_DWORD", "1")):
        run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", name, "/t", kind,
             "/d", value, "/f"], env)
    # Wine says it is Windows 7 unless told otherwise; the program tells the generations apart.
    run(["wine", "reg", "add", r"HKCU\Software\Wine", "/v", "Version", "/t", "REG_SZ", "/d",
         "win10", "/f"], env)
    if log_pixels:
        set_log_pixels(env, log_pixels)
    run(["wineserver", "-w"], env, timeout=120)
    with open(os.path.join(prefix, TEMPLATE_STAMP), "w") as f:
        f.write("complete\n")


def set_log_pixels(env, log_pixels):
    """The screen's dots per inch as the display settings set them (96 is 100 %)."""
    for key in (r"HKCU\Control Panel\Desktop",
                r"HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts"):
        run(["wine", "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
             str(log_pixels), "/f"], env)


def run(cmd, env, timeout=120, check=True):
    done = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          timeout=timeout)
    text = done.stdout.decode("utf-8", "replace").replace("\r", "")
    if check and done.returncode != 0:
        raise Failure(f"{' '.join(cmd)} ended with {done.returncode}:\n{text}")
    return text


class WineMachine:
    """One case's machine: a copy of the template under `work`."""

    def __init__(self, template, work):
        if not os.path.exists(os.path.join(template, TEMPLATE_STAMP)):
            raise Failure(f"no complete prefix template in {template}")
        self.prefix = os.path.join(os.path.abspath(work), "prefix")
        os.makedirs(os.path.abspath(work), exist_ok=True)
        if os.path.exists(self.prefix):
            shutil.rmtree(self.prefix)
        subprocess.run(["cp", "-al", template, self.prefix], check=True)
        for name in os.listdir(self.prefix):
            if name.endswith(".reg"):
                path = os.path.join(self.prefix, name)
                data = open(path, "rb").read()
                os.unlink(path)
                with open(path, "wb") as f:
                    f.write(data)
        self.env = base_environment(self.prefix)
        self.processes = []

    # --- files ---------------------------------------------------------------------------

    def host_path(self, windows_path):
        """C:\\KQZ\\Bin -> <prefix>/drive_c/KQZ/Bin (drive C only)."""
        if windows_path[1:3] not in (":\\", ":/") or windows_path[0].upper() != "C":
            raise ValueError(f"not a path on drive C: {windows_path}")
        rest = windows_path[3:].replace("\\", "/")
        return os.path.join(self.prefix, "drive_c", rest)

    def copy_folder(self, folder, windows_path):
        """Copies a host folder to a place on drive C (a real copy: cases change their files)."""
        target = self.host_path(windows_path)
        if os.path.exists(target):
            shutil.rmtree(target)
        shutil.copytree(folder, target)
        return target

    # --- registry and environment ------------------------------------------------------

    def reg(self, *args, check=True):
        return run(["wine", "reg"] + list(args), self.env, check=check)

    def set_user_environment(self, name, value):
        """As a standard user sets a variable: HKCU\\Environment, seen by programs started
        after the change."""
        self.reg("add", r"HKCU\Environment", "/v", name, "/t", "REG_SZ", "/d", value, "/f")
        self.wait_idle()

    def set_log_pixels(self, log_pixels):
        set_log_pixels(self.env, log_pixels)
        self.wait_idle()

    def wait_idle(self, timeout=60):
        run(["wineserver", "-w"], self.env, timeout=timeout, check=False)

    # --- programs ------------------------------------------------------------------------

    def start(self, program, args=(), env=None, **popen):
        """Starts a Windows program (its path on the host or as Windows names it)."""
        full_env = dict(self.env)
        full_env.update(env or {})
        process = subprocess.Popen(["wine", program] + list(args), env=full_env, **popen)
        self.processes.append(process)
        return process

    def close(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
        run(["wineserver", "-k"], self.env, check=False)
        for process in self.processes:
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
        self.processes = []

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# --- windows on the X display --------------------------------------------------------------

def windows_named(title):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                         capture_output=True, text=True).stdout.split()
    return out


def wait_window(title, timeout=60.0, process=None):
    def probe():
        if process is not None and process.poll() is not None:
            raise Failure(f"the program ended with {process.returncode} before a window "
                          f"'{title}' appeared")
        found = windows_named(title)
        return found[-1] if found else None
    return poll(f"a window named '{title}'", probe, timeout=timeout, interval=0.1)


def geometry(wid):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid],
                         capture_output=True, text=True, check=True).stdout
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def park_pointer():
    """The pointer in the screen's far corner, off the window: no hover colour or tooltip."""
    w, h = os.environ.get("RUN_IN_XVFB_SIZE", "1920x1080").split("x")
    subprocess.run(["xdotool", "mousemove", str(int(w) - 1), str(int(h) - 1)], check=True)


def click_home_tab(wid):
    """The Home tab, at the left end of the tab row below the title bar; then the pointer off."""
    x, y, _, h = geometry(wid)
    subprocess.run(["xdotool", "mousemove", str(x + 30), str(y + h // 10 + 20), "click", "1"],
                   check=True)
    park_pointer()


def screenshot(wid, path):
    """The window's pixels from the screen (there is no compositor: what is on the screen)."""
    x, y, w, h = geometry(wid)
    subprocess.run(["/usr/bin/import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}",
                    "+repage", path], check=True)
    return path


def settled_screenshot(wid, path, timeout=20.0):
    """A screenshot once two taken a moment apart are the same (the opening's slides ended)
    and the window shows more than one colour."""
    previous = path + ".previous.png"

    def probe():
        screenshot(wid, path)
        same = os.path.exists(previous) and subprocess.run(
            ["/usr/bin/compare", "-metric", "AE", path, previous, "null:"],
            capture_output=True, text=True).stderr.strip() == "0"
        shutil.copyfile(path, previous)
        if not same:
            time.sleep(0.3)
            return False
        spread = subprocess.run(["/usr/bin/convert", path, "-format",
                                 "%[fx:standard_deviation>0]", "info:"],
                                capture_output=True, text=True).stdout.strip()
        return spread == "1"
    poll("the window to settle", probe, timeout=timeout, interval=0.2)
    os.unlink(previous)
    return path
