#!/usr/bin/env python3
"""Tests of the installation and the Debian package.

Installs the build into a staging tree (cmake --install with DESTDIR), checks the files and the
menu entry, builds the Debian package with CPack, unpacks it and checks its files and declared
dependencies, asks apt whether it would install, and finally starts the packaged clock through
its menu entry placed in ~/.config/autostart, on a private X server, with the desktop's own
XDG autostart launcher (openbox-xdg-autostart).

    packaging_test.py --build-dir build --source-dir .
"""

import argparse
import configparser
import filecmp
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

# The helper module is imported from the source tree, which a test run must leave clean.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import SCREEN_W, CheckFailed, Session, wait_for  # noqa: E402

BIN = "usr/bin/velmo"
DESKTOP = "usr/share/applications/velmo.desktop"
ICON = "usr/share/icons/hicolor/32x32/apps/velmo.png"
RUNTIME_DEPENDS = ("libqt6widgets6", "libqt6gui6", "libqt6core6", "fonts-ipafont-gothic",
                   "qt6-translations-l10n")
AUTOSTART_LAUNCHERS = ("/usr/lib/x86_64-linux-gnu/openbox-xdg-autostart",
                       "/usr/lib/openbox/openbox-xdg-autostart")


def run(args, env=None, cwd=None):
    r = subprocess.run(args, env=env, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True,
                       text=True, timeout=240)
    if r.returncode != 0:
        raise CheckFailed(f"{' '.join(args)} failed with status {r.returncode}: "
                          f"{(r.stderr or r.stdout).strip()[-800:]}")
    return r.stdout


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise CheckFailed(f"{path} is not a PNG file")
    return struct.unpack(">II", head[16:24])


def desktop_entry(path):
    cp = configparser.RawConfigParser(strict=True, interpolation=None)
    cp.optionxform = str
    with open(path, encoding="utf-8") as f:
        cp.read_file(f)
    return cp["Desktop Entry"]


def project_version(build):
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        m = re.search(r"^CMAKE_PROJECT_VERSION:\w+=(\S+)$", f.read(), re.M)
    if not m:
        raise CheckFailed("CMakeCache.txt holds no CMAKE_PROJECT_VERSION")
    return m.group(1)


class Packaging:
    def __init__(self, build, source, work):
        self.build, self.source, self.work = build, source, work
        self.stage = os.path.join(work, "stage")
        self.unpacked = os.path.join(work, "unpacked")
        self.deb = None

    def step(self, title, fn):
        try:
            fn()
        except CheckFailed as e:
            raise CheckFailed(f"{title}: {e}") from None
        print(f"  ok   {title}", flush=True)

    def install(self):
        env = dict(os.environ, DESTDIR=self.stage)
        run(["cmake", "--install", self.build, "--prefix", "/usr"], env=env)
        binary = os.path.join(self.stage, BIN)
        if not os.access(binary, os.X_OK):
            raise CheckFailed(f"no executable {BIN}")
        kind = run(["file", "-b", binary])
        if "ELF" not in kind or "executable" not in kind and "pie" not in kind:
            raise CheckFailed(f"{BIN} is not a program: {kind.strip()}")
        icon = os.path.join(self.stage, ICON)
        if not os.path.isfile(icon):
            raise CheckFailed(f"no icon {ICON}")
        if png_size(icon) != (32, 32):
            raise CheckFailed(f"{ICON} is {png_size(icon)}, expected 32 x 32")
        source_icon = os.path.join(self.source, "assets", "pictures", "clock_icon.png")
        if not filecmp.cmp(icon, source_icon, shallow=False):
            raise CheckFailed(f"{ICON} differs from assets/pictures/clock_icon.png")

    def menu_entry(self):
        path = os.path.join(self.stage, DESKTOP)
        if not os.path.isfile(path):
            raise CheckFailed(f"no menu entry {DESKTOP}")
        out = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True)
        if out.returncode != 0 or out.stdout.strip():
            raise CheckFailed("desktop-file-validate: " + (out.stdout + out.stderr).strip())
        e = desktop_entry(path)
        if e.get("Type") != "Application":
            raise CheckFailed(f"Type={e.get('Type')}, expected Application")
        program = e.get("Exec", "").split()[0] if e.get("Exec") else ""
        if os.path.basename(program) != "velmo" or "/" in program and program != "/usr/bin/velmo":
            raise CheckFailed(f"Exec={e.get('Exec')!r} does not start the installed program")
        if e.get("Icon") != "velmo":
            raise CheckFailed(f"Icon={e.get('Icon')!r}, expected the installed theme icon velmo")
        # An autostart entry is skipped when hidden, disabled or limited to some desktops.
        blockers = {k: e[k] for k in ("OnlyShowIn", "NotShowIn") if k in e}
        if e.get("Hidden", "false") != "false":
            blockers["Hidden"] = e["Hidden"]
        if e.get("X-GNOME-Autostart-enabled", "true") != "true":
            blockers["X-GNOME-Autostart-enabled"] = e["X-GNOME-Autostart-enabled"]
        if blockers:
            raise CheckFailed(f"{blockers} keep it from starting with the session")
        if e.get("Terminal", "false") != "false":
            raise CheckFailed("Terminal is not false")

    def package(self):
        out_dir = os.path.join(self.work, "packages")
        run(["cpack", "--config", os.path.join(self.build, "CPackConfig.cmake"), "-G", "DEB",
             "-B", out_dir])
        arch = run(["dpkg", "--print-architecture"]).strip()
        version = project_version(self.build)
        debs = [f for f in os.listdir(out_dir) if f.endswith(".deb")]
        expected = f"velmo_{version}_{arch}.deb"
        if debs != [expected]:
            raise CheckFailed(f"packages {debs}, expected [{expected!r}]")
        self.deb = os.path.join(out_dir, expected)
        fields = {f: run(["dpkg-deb", "-f", self.deb, f]).strip()
                  for f in ("Package", "Version", "Architecture", "Depends")}
        if (fields["Package"], fields["Version"], fields["Architecture"]) != \
                ("velmo", version, arch):
            raise CheckFailed(f"control fields {fields}")
        declared = {d.strip().split()[0] for d in fields["Depends"].split(",") if d.strip()}
        missing = [d for d in RUNTIME_DEPENDS if d not in declared]
        if missing:
            raise CheckFailed(f"Depends: {fields['Depends']!r} lacks {', '.join(missing)}")

    def contents(self):
        listing = run(["dpkg-deb", "-c", self.deb])
        files = sorted(line.split()[-1].lstrip(".") for line in listing.splitlines()
                       if line.startswith("-"))
        expected = sorted("/" + p for p in (BIN, DESKTOP, ICON))
        if files != expected:
            raise CheckFailed(f"files {files}, expected {expected}")
        run(["dpkg-deb", "-x", self.deb, self.unpacked])
        for p in (DESKTOP, ICON):
            if not filecmp.cmp(os.path.join(self.unpacked, p), os.path.join(self.stage, p),
                               shallow=False):
                raise CheckFailed(f"{p} in the package differs from the installed one")
        if not os.access(os.path.join(self.unpacked, BIN), os.X_OK):
            raise CheckFailed(f"{BIN} in the package is not executable")

    def apt_would_install(self):
        if not shutil.which("apt-get"):
            raise CheckFailed("apt-get not found")
        r = subprocess.run(["apt-get", "-s", "-q", "install", self.deb], capture_output=True,
                           text=True, env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
        if r.returncode != 0 or not re.search(r"^(Inst|Conf) velmo ", r.stdout, re.M):
            raise CheckFailed("apt-get -s install: " + (r.stdout + r.stderr).strip()[-800:])

    def autostart(self):
        launcher = next((p for p in AUTOSTART_LAUNCHERS if os.access(p, os.X_OK)), None)
        if not launcher:
            raise CheckFailed("openbox-xdg-autostart not found (Debian package openbox)")
        s = Session()
        try:
            s.start()
            config = s.base_env()["XDG_CONFIG_HOME"]
            os.makedirs(os.path.join(config, "autostart"))
            shutil.copy(os.path.join(self.unpacked, DESKTOP),
                        os.path.join(config, "autostart", "velmo.desktop"))
            empty = os.path.join(s.dir, "no-system-autostart")
            os.makedirs(empty)
            env = s.base_env()
            env.update({
                "PATH": os.path.join(self.unpacked, "usr", "bin") + os.pathsep + env["PATH"],
                "XDG_CONFIG_DIRS": empty,
                "QT_QPA_PLATFORM": "xcb",
            })
            listing = subprocess.run([launcher, "--list", "OPENBOX"], env=env,
                                     capture_output=True, text=True, timeout=60)
            if "[*] Velmo" not in listing.stdout:
                raise CheckFailed("the launcher would not start it: " +
                                  (listing.stdout + listing.stderr).strip())
            s.spawn("autostart", [launcher, "OPENBOX"], env=env)

            def clock():
                out = s.run(["xdotool", "search", "--onlyvisible", "--class", "velmo"],
                            check=False).stdout.split()
                for w in out:
                    g = s.geometry(w)
                    if re.match(r"^\d+:\d\d:\d\d$", s.name(w) or "") and g and \
                            (g.x + g.w, g.y, g.w, g.h) == (SCREEN_W, 0, 120, 130):
                        return True, int(w)
                every = s.run(["xdotool", "search", "--onlyvisible", "--name", "."],
                              check=False).stdout.split()
                return False, (f"{len(out)} velmo windows, {len(every)} named windows; "
                               "launcher and program said: " +
                               (s.log_tail("autostart") or "nothing"))
            win = wait_for("the clock from the autostart entry, in the top-right corner", clock,
                           timeout=60)
            pid = re.search(r"= (\d+)", s.prop(win, "_NET_WM_PID"))
            if pid:
                os.kill(int(pid.group(1)), 15)
        finally:
            s.stop()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build-dir", required=True)
    ap.add_argument("--source-dir", required=True)
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="velmo-packaging-")
    p = Packaging(os.path.abspath(args.build_dir), os.path.abspath(args.source_dir), work)
    try:
        p.step("cmake --install puts bin/velmo and the 32 x 32 icon in the hicolor theme",
               p.install)
        p.step("the menu entry is valid and starts the installed program", p.menu_entry)
        p.step("CPack builds velmo_VERSION_ARCH.deb declaring the Qt 6 libraries and the font",
               p.package)
        p.step("the package holds exactly the installed files", p.contents)
        p.step("apt would install the package (apt-get -s install ./velmo_*.deb)",
               p.apt_would_install)
        p.step("the menu entry in ~/.config/autostart starts the packaged clock",
               p.autostart)
    except CheckFailed as e:
        print(f"FAIL packaging: {e}", flush=True)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("PASS packaging", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
