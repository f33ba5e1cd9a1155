#!/usr/bin/python3
"""Puts together the folder that ships the Windows program: the executable and exactly what it
loads, found the way the loader and the QML engine find it, never from a list kept by hand.

  deploy.py --exe RaidInstaller.exe --qt PREFIX --qml-root ui/Qml \
            --runtime DIR [--runtime DIR...] --strip STRIP --out FOLDER

- the QML modules the documents import, and the modules those import in turn, as the
  toolkit's own qmlimportscanner reads them; of each module its qmldir, its plugin and the
  documents and scripts its qmldir names;
- the platform plugin, the widget style plugin (the look of the program's message boxes) and
  the image format plugins for the kinds of picture the documents show;
- every DLL that any of these imports, found in the toolkit or the compiler's runtime, again
  for those in turn; a DLL found in neither is the system's (KERNEL32 and the like).
The folder's layout is the toolkit's own prefix with the executable's folder as the prefix:
the DLLs beside the executable, plugins under plugins/, QML modules under qml/.
Writes FOLDER/../<folder name>.files.tsv: each file, its size and why it is there."""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pe  # noqa: E402

# Picture kinds that QtGui decodes itself need no plugin.
BUILT_IN_FORMATS = {"png", "bmp", "ppm", "pbm", "pgm", "xbm", "xpm"}
FORMAT_PLUGINS = {"jpg": "qjpeg", "jpeg": "qjpeg", "ico": "qico", "cur": "qico", "gif": "qgif",
                  "svg": "qsvg", "tif": "qtiff", "tiff": "qtiff", "webp": "qwebp", "tga": "qtga",
                  "icns": "qicns", "wbmp": "qwbmp"}


class Folder:
    def __init__(self, out, strip):
        self.out = out
        self.strip = strip
        self.files = {}   # relative path -> reason

    def add(self, source, relative, reason):
        if relative in self.files:
            return False
        target = os.path.join(self.out, relative)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(source, target)
        if target.lower().endswith((".dll", ".exe")):
            subprocess.run([self.strip, "--strip-unneeded", target], check=True)
        self.files[relative] = reason
        return True


def image_kinds(qml_root):
    """The kinds of picture the documents show (by the names of the images they use). The
    window icon is not among them: on Windows the window takes the executable's own icon
    resource, the same picture, and so needs no icon plugin. A picture that the build kept as
    pixels counts too: it is kept for every width the window can have, but a scaled desktop
    asks for it at the screen's density, which is decoded."""
    kinds = set()
    for name in os.listdir(qml_root):
        if not name.endswith((".qml", ".js")):
            continue
        text = open(os.path.join(qml_root, name), encoding="utf-8").read()
        for picture, ext in re.findall(r"img/([\w.-]+\.(\w+))", text):
            ext = ext.lower()
            if ext in FORMAT_PLUGINS:
                kinds.add(ext)
            elif ext not in BUILT_IN_FORMATS:
                sys.exit(f"deploy: no image format plugin is known for .{ext} pictures")
    return kinds


def direct_imports(scanner, files):
    """The modules that these documents and scripts import themselves, as the toolkit's
    scanner reads them. With an empty import path it resolves nothing and so reports only
    what the files name: what a module's files pull in is followed here, module by module,
    where the scanner would also take in every folder beneath a module (all styles of the
    controls, which the program never selects)."""
    if not files:
        return []
    with tempfile.TemporaryDirectory() as nowhere:
        output = subprocess.run([scanner, "-qmlFiles"] + files + ["-importPath", nowhere],
                                check=True, capture_output=True, text=True).stdout
    return [(e["name"], e.get("version", "")) for e in json.loads(output)
            if e.get("type") == "module"]


def module_folder(qml_dir, name, version):
    """Where the engine finds a module: the most specific versioned folder first."""
    parts = name.split(".")
    major_minor = version.split(".")
    candidates = []
    for depth in range(len(major_minor), 0, -1):
        suffix = "." + ".".join(major_minor[:depth])
        for at in range(len(parts) - 1, -1, -1):
            candidates.append(parts[:at] + [parts[at] + suffix] + parts[at + 1:])
    candidates.append(parts)
    for candidate in candidates:
        path = os.path.join(qml_dir, *candidate)
        if os.path.exists(os.path.join(path, "qmldir")):
            return path
    return None


def module_closure(scanner, qml_root, qml_dir):
    """Every module the documents load: those they import, and in turn those that each
    module's own top-level documents import, or its qmldir imports. A qmldir's "depends"
    lines are not followed: they declare for tools what the module's plugin registers itself
    (QtQuick registers the QtQml types from the libraries), and the engine loads nothing for
    them."""
    documents = [os.path.join(qml_root, n) for n in sorted(os.listdir(qml_root))
                 if n.endswith((".qml", ".js"))]
    pending = [(name, version, "the program's documents")
               for name, version in direct_imports(scanner, documents)]
    modules = {}
    while pending:
        name, version, wanted_by = pending.pop(0)
        path = module_folder(qml_dir, name, version)
        if path is None:
            sys.exit(f"deploy: the QML module {name} {version}, imported by {wanted_by}, "
                     "is not in the toolkit")
        if path in modules:
            continue
        modules[path] = (name, wanted_by)
        with open(os.path.join(path, "qmldir"), encoding="utf-8") as f:
            for line in f:
                words = line.split()
                if len(words) >= 2 and words[0] == "import":
                    pending.append((words[1], words[2] if len(words) > 2 else "", name))
        own = [os.path.join(path, n) for n in sorted(os.listdir(path))
               if n.endswith((".qml", ".js"))]
        pending += [(n, v, name) for n, v in direct_imports(scanner, own)]
    return modules


def qmldir_files(path):
    """The plugin and the files a module's qmldir names (types, singletons, scripts)."""
    plugins, files = [], []
    with open(os.path.join(path, "qmldir"), encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "plugin" and len(words) >= 2:
                plugins.append(words[1])
            elif words[0] in ("module", "classname", "typeinfo", "designersupported", "depends",
                              "import", "optional", "default"):
                continue
            elif words[-1].endswith((".qml", ".js", ".mjs")):
                files.append(words[-1])
    return plugins, files


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--qt", required=True)
    ap.add_argument("--qml-root", required=True)
    ap.add_argument("--runtime", action="append", default=[])
    ap.add_argument("--strip", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()

    out = os.path.abspath(a.out)
    if os.path.exists(out):
        shutil.rmtree(out)
    os.makedirs(out)
    folder = Folder(out, a.strip)
    exe_name = os.path.basename(a.exe)
    folder.add(a.exe, exe_name, "the program")

    to_walk = [exe_name]
    plugins = os.path.join(a.qt, "plugins")
    qml_dir = os.path.join(a.qt, "qml")

    def add_plugin(kind, name, reason):
        source = os.path.join(plugins, kind, name + ".dll")
        if not os.path.exists(source):
            sys.exit(f"deploy: the toolkit has no plugin {kind}/{name}.dll")
        relative = f"plugins/{kind}/{name}.dll"
        if folder.add(source, relative, reason):
            to_walk.append(relative)

    add_plugin("platforms", "qwindows", "platform plugin: windows, input and screens on Windows")
    add_plugin("styles", "qwindowsvistastyle",
               "widget style plugin: the native look of the program's message boxes")
    for kind in sorted(image_kinds(a.qml_root)):
        add_plugin("imageformats", FORMAT_PLUGINS[kind],
                   f"image format plugin: decodes the .{kind} pictures")

    scanner = os.path.join(a.qt, "bin", "qmlimportscanner")
    for path, (name, wanted_by) in module_closure(scanner, a.qml_root, qml_dir).items():
        relative_dir = "qml/" + os.path.relpath(path, qml_dir)
        why = f"QML module {name} (for {wanted_by})"
        folder.add(os.path.join(path, "qmldir"), relative_dir + "/qmldir",
                   f"{why}: its description")
        module_plugins, module_files = qmldir_files(path)
        for plugin in module_plugins:
            relative = f"{relative_dir}/{plugin}.dll"
            if folder.add(os.path.join(path, plugin + ".dll"), relative, f"{why}: its types"):
                to_walk.append(relative)
        for document in module_files:
            source = os.path.join(path, document)
            if os.path.exists(source):
                folder.add(source, f"{relative_dir}/{document}", f"{why}: a document it names")

    # Every DLL that anything in the folder imports, found where the build found it.
    search = [os.path.join(a.qt, "bin")] + a.runtime
    system = set()
    while to_walk:
        relative = to_walk.pop(0)
        for name in pe.PEFile(os.path.join(out, relative)).imports():
            if name in folder.files:
                continue
            source = next((os.path.join(d, name) for d in search
                           if os.path.exists(os.path.join(d, name))), None)
            if source is None:
                system.add(name.upper())
                continue
            kind = "the compiler's runtime" if not source.startswith(a.qt) else "the toolkit"
            folder.add(source, name, f"{kind}, imported by {relative}")
            to_walk.append(name)

    listing = out.rstrip("/") + ".files.tsv"
    with open(listing, "w", encoding="utf-8") as f:
        f.write("file\tbytes\twhy\n")
        for relative in sorted(folder.files, key=lambda r: (r.count("/"), r.lower())):
            size = os.path.getsize(os.path.join(out, relative))
            f.write(f"{relative}\t{size}\t{folder.files[relative]}\n")
    total = sum(os.path.getsize(os.path.join(out, r)) for r in folder.files)
    print(f"deploy: {len(folder.files)} files, {total / 1e6:.1f} MB; from the system: "
          + ", ".join(sorted(system)))
    print(f"deploy: the list of files and why each is there: {listing}")


if __name__ == "__main__":
    main()
