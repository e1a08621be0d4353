#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

"""Tests of the installation and the Debian package.

Installs the build into a staging tree (cmake --install with DESTDIR), checks the files, the menu
entry, the desktop icon at every size, the AppStream metadata and the manual page; builds the
source and binary packages from debian/ with dpkg-buildpackage, in a copy of the source tree
(the tests themselves are what this suite runs, so the build skips them: nocheck), checks that
debian/rules clean gives the copy back as it was, unpacks the package and checks its files,
copyright file, changelog, declared dependencies, description, hardening and debug symbols, lets
lintian --pedantic judge the .changes, builds it all again in another folder and compares the
two byte for byte, and asks apt whether it would install; checks the source tree's licence
(reuse lint) and the build presets; runs the package's autopkgtest scripts on the unpacked
package; and finally starts the packaged clock through its menu entry placed in
~/.config/autostart, on a private X server, with the desktop's own XDG autostart launcher
(openbox-xdg-autostart).

    packaging_test.py --build-dir build --source-dir . [--jobs 2]
"""

import argparse
import configparser
import filecmp
import gzip
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# The helper module is imported from the source tree, which a test run must leave clean.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import SCREEN_W, CheckFailed, Session, wait_for  # noqa: E402

APP_ID = "io.github.velmo.velmo"
BIN = "usr/bin/velmo"
DESKTOP = f"usr/share/applications/{APP_ID}.desktop"
METAINFO = f"usr/share/metainfo/{APP_ID}.metainfo.xml"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
ICONS = {size: f"usr/share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png" for size in ICON_SIZES}
SCALABLE_ICON = f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg"
MANPAGE = "usr/share/man/man1/velmo.1.gz"
COPYRIGHT = "usr/share/doc/velmo/copyright"
# A native package's changelog is the program's own, and is installed under that name.
CHANGELOG = "usr/share/doc/velmo/changelog.gz"
# What the CMake install rules put in place, and what debian/ adds to the package.
INSTALLED_FILES = (BIN, DESKTOP, METAINFO, *ICONS.values(), SCALABLE_ICON, MANPAGE)
PACKAGE_FILES = (*INSTALLED_FILES, COPYRIGHT, CHANGELOG)
# The program's own texts that the manual page must show as the program shows them, and the
# source file that holds each.
MANPAGE_TERMS = (
    ("clock/Form1.cpp", ("アナログ表示", "デジタル表示", "オプション", "カレンダー表示",
                         "タイマーセット", "セットポジション", "終了")),
    ("alarm/Form2.cpp", ("お知らせ機能設定", "タイマー", "Timer1", "Timer2", "Timer3",
                         "この時間に知らせる", "確認", "確認終了")),
    ("alarm/Form2Arm.cpp", ("受け付けました（＾＾）",)),
    ("calendar/Form3.cpp", ("カレンダー", "年", "月")),
)
MANPAGE_SECTIONS = ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "MENU", "ALARMS", "CALENDAR")
# lintian's limit for a line of the package's description.
DESCRIPTION_WIDTH = 80
RUNTIME_DEPENDS = ("libqt6widgets6", "libqt6gui6", "libqt6core6", "fonts-ipafont-gothic",
                   "qt6-translations-l10n")
AUTOSTART_LAUNCHERS = ("/usr/lib/x86_64-linux-gnu/openbox-xdg-autostart",
                       "/usr/lib/openbox/openbox-xdg-autostart")


def run(args, env=None, cwd=None, timeout=240):
    r = subprocess.run(args, env=env, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True,
                       text=True, timeout=timeout)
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


def rgba_pixels(path):
    """The picture's pixels as (r, g, b, a) rows, read through ImageMagick."""
    w, h = png_size(path)
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True,
                         check=True).stdout
    if len(raw) != w * h * 4:
        raise CheckFailed(f"{path}: {len(raw)} bytes of pixels for {w} x {h}")
    return [[tuple(raw[4 * (y * w + x):4 * (y * w + x) + 4]) for x in range(w)]
            for y in range(h)]


def on_panel(pixel, panel):
    """The grey level of a pixel laid over a panel of the grey level `panel`."""
    r, g, b, a = pixel
    grey = (299 * r + 587 * g + 114 * b) / 1000
    return (grey * a + panel * (255 - a)) / 255


def icon_reads(path, size):
    """Why the icon would not read on a light and a dark panel, or None.

    It must cover most of its square (not a few hands on transparent ground), have a white face
    and dark hands, and on a light (240) and a dark (32) panel alike its outline must stand out:
    along every ray from the centre, the outer part holds a pixel that differs from the panel by
    at least 100 grey levels."""
    px = rgba_pixels(path)
    n = size * size
    opaque = sum(1 for row in px for p in row if p[3] >= 128)
    if opaque < 0.6 * n:
        return f"{100 * opaque / n:.1f} % of its pixels are opaque"
    white = sum(1 for row in px for p in row if p[3] == 255 and min(p[:3]) >= 240)
    if white < 0.1 * n:
        return f"{100 * white / n:.1f} % of its pixels are white"
    c = (size - 1) / 2
    inner = [px[y][x] for y in range(size) for x in range(size)
             if (x - c) ** 2 + (y - c) ** 2 <= (size / 4) ** 2]
    if not any(p[3] == 255 and max(p[:3]) <= 64 for p in inner):
        return "no dark hand near the centre"
    for panel in (240, 32):
        for k in range(16):
            dx, dy = [(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1),
                      (2, 1), (1, 2), (-1, 2), (-2, 1), (-2, -1), (-1, -2), (1, -2), (2, -1)][k]
            norm = (dx * dx + dy * dy) ** 0.5
            ray = []
            for step in range(int(size * 2)):
                t = size / 2 * (0.6 + 0.4 * step / (size * 2))
                x, y = round(c + dx / norm * t), round(c + dy / norm * t)
                if 0 <= x < size and 0 <= y < size:
                    ray.append(abs(on_panel(px[y][x], panel) - panel))
            if not ray or max(ray) < 100:
                return f"its outline towards ({dx}, {dy}) vanishes on a panel of grey {panel}"
    return None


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


def words(text):
    return re.sub(r"\s+", " ", text).strip()


class Packaging:
    def __init__(self, build, source, work, jobs):
        self.build, self.source, self.work, self.jobs = build, source, work, jobs
        self.stage = os.path.join(work, "stage")
        self.unpacked = os.path.join(work, "unpacked")
        self.deb = None
        self.version = None
        self.arch = None
        self.lintian_notes = []
        # The files of the first build (dpkg-buildpackage's output) and their SHA-256 sums.
        self.first_build = None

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
        missing = [p for p in INSTALLED_FILES if not os.path.isfile(os.path.join(self.stage, p))]
        if missing:
            raise CheckFailed(f"not installed: {', '.join(missing)}")

    def icons(self):
        # The generator draws the committed icons, and the build installs them unchanged.
        drawn = os.path.join(self.work, "drawn")
        run([os.path.join(self.build, "assets", "velmo_assetgen"), os.path.join(drawn, "pictures"),
             os.path.join(drawn, "icons")])
        committed = os.path.join(self.source, "assets", "icons")
        for size, path in ICONS.items():
            icon = os.path.join(self.stage, path)
            if png_size(icon) != (size, size):
                raise CheckFailed(f"{path} is {png_size(icon)}, expected {size} x {size}")
            source = os.path.join(committed, f"velmo-{size}.png")
            if not filecmp.cmp(icon, source, shallow=False):
                raise CheckFailed(f"{path} differs from assets/icons/velmo-{size}.png")
            if not filecmp.cmp(source, os.path.join(drawn, "icons", f"velmo-{size}.png"),
                               shallow=False):
                raise CheckFailed(f"velmo_assetgen draws another assets/icons/velmo-{size}.png")
            why = icon_reads(icon, size)
            if why:
                raise CheckFailed(f"the {size} px icon does not read on every panel: {why}")
        svg = os.path.join(self.stage, SCALABLE_ICON)
        if not filecmp.cmp(svg, os.path.join(drawn, "icons", "velmo.svg"), shallow=False) or \
                not filecmp.cmp(svg, os.path.join(committed, "velmo.svg"), shallow=False):
            raise CheckFailed(f"{SCALABLE_ICON} is not the committed drawing of velmo_assetgen")
        root = ET.parse(svg).getroot()
        if root.tag != "{http://www.w3.org/2000/svg}svg" or root.get("viewBox") != "0 0 256 256":
            raise CheckFailed(f"{SCALABLE_ICON} is no 256 x 256 SVG drawing")
        discs = sorted(((float(e.get("r")), e.get("fill"))
                        for e in root.iter("{http://www.w3.org/2000/svg}circle")), reverse=True)
        # The outline is dark and the face white, as in the PNG sizes.
        if len(discs) < 2 or discs[0][1] != "#000000" or \
                not any(fill == "#ffffff" and r > discs[0][0] / 2 for r, fill in discs):
            raise CheckFailed(f"{SCALABLE_ICON}: no dark rim around a white face: {discs}")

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
        if e.get("Icon") != APP_ID:
            raise CheckFailed(f"Icon={e.get('Icon')!r}, expected the installed theme icon {APP_ID}")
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

    def metainfo(self):
        path = os.path.join(self.stage, METAINFO)
        for args in (["validate", "--no-net", "--pedantic", path],
                     ["validate-tree", "--no-net", "--pedantic", self.stage]):
            r = subprocess.run(["appstreamcli", *args], capture_output=True, text=True)
            if r.returncode != 0:
                raise CheckFailed(f"appstreamcli {args[0]}: " + (r.stdout + r.stderr).strip())
        root = ET.parse(path).getroot()
        lang = "{http://www.w3.org/XML/1998/namespace}lang"
        if root.get("type") != "desktop-application" or root.findtext("id") != APP_ID:
            raise CheckFailed(f"component {root.get('type')} {root.findtext('id')!r}, expected "
                              f"a desktop-application {APP_ID!r}")
        launch = root.find("launchable[@type='desktop-id']")
        if launch is None or launch.text != os.path.basename(DESKTOP):
            raise CheckFailed(f"the launchable is not the menu entry {os.path.basename(DESKTOP)}")
        for tag in ("name", "summary"):
            found = {e.get(lang, "en"): (e.text or "").strip() for e in root.findall(tag)}
            if not found.get("en") or not found.get("ja"):
                raise CheckFailed(f"{tag} in English and Japanese expected, found {found}")
        if not re.search(r"[\u3040-\u30ff\u4e00-\u9fff]",
                         "".join(e.text or "" for e in root.findall("summary"))):
            raise CheckFailed("the Japanese summary holds no Japanese")
        if not root.findall("description/p"):
            raise CheckFailed("no description")
        if root.find("content_rating") is None:
            raise CheckFailed("no content rating")
        release = root.find("releases/release")
        version = project_version(self.build)
        if release is None or release.get("version") != version:
            raise CheckFailed(f"no release {version} listed")
        if root.findtext("project_license") != "MIT":
            raise CheckFailed(f"project_license {root.findtext('project_license')!r}")
        # A software centre and a menu search find the program by the same words, in English
        # and in Japanese.
        keywords = {(e.text or "").strip() for e in root.findall("keywords/keyword")}
        menu = {k for k in desktop_entry(os.path.join(self.stage, DESKTOP)).get(
            "Keywords", "").split(";") if k}
        if keywords != menu:
            raise CheckFailed(f"the metadata's keywords {sorted(keywords)} are not the menu "
                              f"entry's {sorted(menu)}")

    def manual_page(self):
        path = os.path.join(self.stage, MANPAGE)
        env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80", MAN_KEEP_FORMATTING="")
        r = subprocess.run(["man", "--warnings", "-l", path], capture_output=True, text=True,
                           env=env)
        if r.returncode != 0 or r.stderr.strip():
            raise CheckFailed("man --warnings: " + r.stderr.strip()[-800:])
        text = re.sub(r".\x08", "", r.stdout)
        heads = [line.strip() for line in text.splitlines() if re.match(r"^[A-Z][A-Z ]+$", line)]
        missing = [h for h in MANPAGE_SECTIONS if h not in heads]
        if missing:
            raise CheckFailed(f"sections {', '.join(missing)} missing; it has {heads}")
        flat = words(text)
        if "No option changes what the clock does" not in flat:
            raise CheckFailed("it does not say that no option changes what the clock does")
        # Every option the program lists is in the page, as the toolkit spells it.
        listed = subprocess.run([os.path.join(self.stage, BIN), "--help"], capture_output=True,
                                text=True, env={"PATH": "/usr/bin:/bin"}).stdout
        unnamed = [o for o in re.findall(r"^\s+(?:-\w, )?--(\w+)", listed, re.M)
                   if f"-{o}" not in flat]
        if not listed or unnamed:
            raise CheckFailed(f"options the program lists but the page does not: {unnamed}")
        said = subprocess.run([os.path.join(self.stage, BIN), "--version"], capture_output=True,
                              text=True, env={"PATH": "/usr/bin:/bin"}).stdout
        if said != f"velmo {project_version(self.build)}\n":
            raise CheckFailed(f"velmo --version says {said!r}, the project is "
                              f"{project_version(self.build)}")
        for source, terms in MANPAGE_TERMS:
            with open(os.path.join(self.source, source), encoding="utf-8") as f:
                code = f.read()
            for term in terms:
                if f'"{term}' not in code and f'{term}"' not in code:
                    raise CheckFailed(f"{term} is not a text of {source}")
                if term not in flat:
                    raise CheckFailed(f"the program's {term} is not in the manual page")

    def source_files(self):
        """The source tree's files as git sees them: tracked or new, not ignored (no build
        folders)."""
        listing = run(["git", "-C", self.source, "ls-files", "-z", "--cached", "--others",
                       "--exclude-standard"])
        return sorted(f for f in set(listing.split("\0"))
                      if f and os.path.lexists(os.path.join(self.source, f)))

    def build_packages(self, folder):
        """Copies the source tree into folder/velmo and runs dpkg-buildpackage there, as a
        maintainer would (source and binary packages, unsigned), cleaning up after itself (-tc).
        Returns the files it wrote beside the tree, with their SHA-256 sums; the copy must be as
        it was before."""
        tree = os.path.join(folder, "velmo")
        files = self.source_files()
        for f in files:
            target = os.path.join(tree, f)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            # New times, as a fresh clone has: a file that carried its own time into the
            # package would make the two builds differ.
            shutil.copy(os.path.join(self.source, f), target, follow_symlinks=False)
        env = {k: v for k, v in os.environ.items()
               if k not in ("MAKEFLAGS", "MFLAGS", "DEB_BUILD_PROFILES", "SOURCE_DATE_EPOCH")}
        env["DEB_BUILD_OPTIONS"] = f"nocheck parallel={self.jobs}"
        r = subprocess.run(["dpkg-buildpackage", "-us", "-uc", "-tc"], cwd=tree, env=env,
                           stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, text=True, timeout=480)
        if r.returncode != 0:
            raise CheckFailed(f"dpkg-buildpackage failed with status {r.returncode}: "
                              f"{r.stdout.strip()[-1500:]}")
        left = []
        for root, dirs, names in os.walk(tree):
            left += [os.path.relpath(os.path.join(root, n), tree) for n in names]
            left += [os.path.relpath(os.path.join(root, d), tree) + "/" for d in dirs
                     if os.path.islink(os.path.join(root, d))]
        extra = sorted(set(left) - set(files))
        gone = sorted(set(files) - set(left))
        if extra or gone:
            raise CheckFailed(f"after debian/rules clean the tree holds {extra[:10]} more and "
                              f"{gone[:10]} less than the source")
        sums = {}
        for name in os.listdir(folder):
            path = os.path.join(folder, name)
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    sums[name] = hashlib.sha256(f.read()).hexdigest()
        return sums

    def package(self):
        self.version = project_version(self.build)
        self.arch = run(["dpkg", "--print-architecture"]).strip()
        first = os.path.join(self.work, "build-one")
        os.makedirs(first)
        self.first_build = self.build_packages(first)
        v, a = self.version, self.arch
        expected = sorted([f"velmo_{v}.dsc", f"velmo_{v}.tar.xz", f"velmo_{v}_{a}.deb",
                           f"velmo-dbgsym_{v}_{a}.deb", f"velmo_{v}_{a}.buildinfo",
                           f"velmo_{v}_{a}.changes"])
        if sorted(self.first_build) != expected:
            raise CheckFailed(f"dpkg-buildpackage wrote {sorted(self.first_build)}, expected "
                              f"{expected}")
        self.deb = os.path.join(first, f"velmo_{v}_{a}.deb")
        fields = {f: run(["dpkg-deb", "-f", self.deb, f]).strip()
                  for f in ("Package", "Version", "Architecture", "Depends", "Description")}
        if (fields["Package"], fields["Version"], fields["Architecture"]) != ("velmo", v, a):
            raise CheckFailed(f"control fields {fields}")
        declared = {d.strip().split()[0] for d in fields["Depends"].split(",") if d.strip()}
        missing = [d for d in RUNTIME_DEPENDS if d not in declared]
        if missing:
            raise CheckFailed(f"Depends: {fields['Depends']!r} lacks {', '.join(missing)}")
        wide = [line for line in fields["Description"].splitlines()
                if len(line) > DESCRIPTION_WIDTH]
        if wide:
            raise CheckFailed(f"description lines wider than {DESCRIPTION_WIDTH}: {wide}")

    def contents(self):
        listing = run(["dpkg-deb", "-c", self.deb])
        files = sorted(line.split()[-1].lstrip(".") for line in listing.splitlines()
                       if line.startswith("-"))
        expected = sorted("/" + p for p in PACKAGE_FILES)
        if files != expected:
            raise CheckFailed(f"files {files}, expected {expected}")
        run(["dpkg-deb", "-x", self.deb, self.unpacked])
        for p in INSTALLED_FILES:
            if p != BIN and not filecmp.cmp(os.path.join(self.unpacked, p),
                                            os.path.join(self.stage, p), shallow=False):
                raise CheckFailed(f"{p} in the package differs from the installed one")
        if not os.access(os.path.join(self.unpacked, BIN), os.X_OK):
            raise CheckFailed(f"{BIN} in the package is not executable")

    def copyright_and_changelog(self):
        with open(os.path.join(self.unpacked, COPYRIGHT), encoding="utf-8") as f:
            copyright = f.read()
        if not copyright.startswith(
                "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"):
            raise CheckFailed(f"{COPYRIGHT} is not in the machine-readable format")
        if not re.search(r"^Files: \*\n(?:.+\n)*?License: MIT$", copyright, re.M):
            raise CheckFailed(f"{COPYRIGHT} puts the files under no MIT licence")
        # Every licence the source tree's own records name (LICENSES/, .reuse/dep5) has its
        # text in the copyright file, and the MIT text is the one of LICENSE.
        texts = {m.group(1): m.group(2) for m in
                 re.finditer(r"^License: (\S+)\n((?: .*\n?)+)", copyright, re.M)}
        with open(os.path.join(self.source, ".reuse", "dep5"), encoding="utf-8") as f:
            named = set(re.findall(r"^License: (\S+)", f.read(), re.M))
        named |= {os.path.splitext(n)[0] for n in os.listdir(os.path.join(self.source,
                                                                          "LICENSES"))}
        if named - set(texts):
            raise CheckFailed(f"{COPYRIGHT} holds no text of {sorted(named - set(texts))}")
        with open(os.path.join(self.source, "LICENSE"), encoding="utf-8") as f:
            licence = f.read()
        body = licence[licence.index("Permission"):]
        if words(texts["MIT"].replace("\n .\n", "\n")) != words(body):
            raise CheckFailed(f"{COPYRIGHT} does not hold the MIT text of LICENSE")
        with gzip.open(os.path.join(self.unpacked, CHANGELOG), "rt", encoding="utf-8") as f:
            changelog = f.read()
        plain = os.path.join(self.work, "changelog")
        with open(plain, "w", encoding="utf-8") as f:
            f.write(changelog)
        fields = run(["dpkg-parsechangelog", "-l", plain])
        version = re.search(r"^Version: (\S+)$", fields, re.M)
        if not version or version.group(1) != self.version:
            raise CheckFailed(f"the changelog's version is not the project's {self.version}: "
                              f"{fields.strip()}")

    def hardening(self):
        binary = os.path.join(self.unpacked, BIN)
        # Every feature Debian's dpkg-buildflags turns on here (PIE, stack protector, fortified
        # functions, read-only relocations, immediate binding); control-flow protection is no
        # feature of Debian 12's dpkg-buildflags.
        r = subprocess.run(["hardening-check", "--nocfprotection", binary],
                           capture_output=True, text=True)
        if r.returncode != 0:
            raise CheckFailed("hardening-check: " + (r.stdout + r.stderr).strip())
        sections = run(["readelf", "-SW", binary])
        unneeded = [s for s in (".comment", ".note", ".symtab", ".debug_info")
                    if re.search(rf"\s\{s}\s", sections)]
        if unneeded:
            raise CheckFailed(f"the program keeps the sections {unneeded}")
        # Its debug information is in the -dbgsym package, under its build id.
        note = re.search(r"Build ID: ([0-9a-f]{2})([0-9a-f]+)", run(["readelf", "-nW", binary]))
        if not note:
            raise CheckFailed("the program has no build id")
        dbgsym = os.path.join(os.path.dirname(self.deb),
                              f"velmo-dbgsym_{self.version}_{self.arch}.deb")
        wanted = f"./usr/lib/debug/.build-id/{note.group(1)}/{note.group(2)}.debug"
        if wanted not in run(["dpkg-deb", "-c", dbgsym]).split():
            raise CheckFailed(f"the -dbgsym package holds no {wanted}")

    def lintian(self):
        changes = os.path.join(os.path.dirname(self.deb),
                               f"velmo_{self.version}_{self.arch}.changes")
        r = subprocess.run(["lintian", "--pedantic", "--display-info", "--display-experimental",
                            "--show-overrides", "--fail-on", "none", changes],
                           capture_output=True, text=True, timeout=240)
        tags = [line for line in r.stdout.splitlines() if re.match(r"^[EWIPXO]: ", line)]
        bad = [t for t in tags if t[0] in "EWIP"]
        if r.returncode != 0 or bad:
            raise CheckFailed("lintian --pedantic: " + "; ".join(bad or [r.stderr.strip()]))
        self.lintian_notes = tags

    def reproducible(self):
        # Another folder, of another length: the build path must not reach the packages.
        second = os.path.join(self.work, "the-second-build")
        os.makedirs(second)
        again = self.build_packages(second)
        # The .buildinfo and .changes name the build's own environment and date.
        compared = [n for n in self.first_build if n.endswith((".deb", ".dsc", ".tar.xz"))]
        differ = [n for n in compared if again.get(n) != self.first_build[n]]
        if differ:
            raise CheckFailed(f"two builds of the same tree differ in {differ}")
        for n in sorted(compared):
            print(f"       sha256 {self.first_build[n]}  {n}", flush=True)

    def autopkgtests(self):
        # The package's own tests (debian/tests/control), run as autopkgtest runs them against
        # an installed package, here against the unpacked one: its program first on PATH.
        with open(os.path.join(self.source, "debian", "tests", "control"),
                  encoding="utf-8") as f:
            control = f.read()
        names = [n for m in re.findall(r"^Tests:\s*(.+(?:\n\s+.+)*)", control, re.M)
                 for n in re.split(r"[\s,]+", m) if n]
        if not names:
            raise CheckFailed("debian/tests/control names no test")
        env = dict(os.environ)
        env["PATH"] = os.path.join(self.unpacked, "usr", "bin") + os.pathsep + env["PATH"]
        env.pop("QT_QPA_PLATFORM", None)
        env["AUTOPKGTEST_TMP"] = os.path.join(self.work, "autopkgtest")
        os.makedirs(env["AUTOPKGTEST_TMP"])
        for name in names:
            script = os.path.join(self.source, "debian", "tests", name)
            if not os.access(script, os.X_OK):
                raise CheckFailed(f"debian/tests/{name} is not executable")
            r = subprocess.run([script], env=env, cwd=self.source, stdin=subprocess.DEVNULL,
                               capture_output=True, text=True, timeout=120)
            if r.returncode != 0:
                raise CheckFailed(f"debian/tests/{name} ended with status {r.returncode}: "
                                  f"{(r.stdout + r.stderr).strip()[-1200:]}")
            print(f"       {name}: {r.stdout.strip().splitlines()[-1]}", flush=True)

    def licence(self):
        with open(os.path.join(self.source, "LICENSE"), encoding="utf-8") as f:
            licence = f.read()
        if not licence.startswith("MIT License\n") or "Permission is hereby granted" not in licence:
            raise CheckFailed("LICENSE does not hold the MIT licence")
        # reuse reads the tree as git sees it: the build folders are ignored.
        r = subprocess.run(["reuse", "--root", self.source, "lint"], capture_output=True,
                           text=True, cwd=self.source, timeout=240)
        if r.returncode != 0:
            raise CheckFailed("reuse lint: " + r.stdout.strip()[-1500:])
        r = subprocess.run([os.path.join(self.source, "scripts", "spdx-headers.sh"), "--check"],
                           capture_output=True, text=True)
        if r.returncode != 0:
            raise CheckFailed("scripts/spdx-headers.sh --check: " +
                              (r.stdout + r.stderr).strip()[-800:])

    def presets(self):
        with open(os.path.join(self.source, "CMakePresets.json"), encoding="utf-8") as f:
            presets = {p["name"]: p for p in json.load(f)["configurePresets"]}
        with open(os.path.join(self.source, "CMakeLists.txt"), encoding="utf-8") as f:
            options = re.findall(r"^option\((VELMO_\w+)", f.read(), re.M)
        needed = set(options) | {"CMAKE_BUILD_TYPE"}

        def resolved(name):
            p = presets[name]
            values, binary = {}, None
            for parent in reversed(p.get("inherits", []) if isinstance(p.get("inherits"), list)
                                   else [p["inherits"]] if "inherits" in p else []):
                v, b = resolved(parent)
                values.update(v)
                binary = b or binary
            values.update(p.get("cacheVariables", {}))
            return values, p.get("binaryDir", binary)

        folders = {}
        for name, p in presets.items():
            if p.get("hidden"):
                continue
            values, binary = resolved(name)
            unset = sorted(needed - set(values))
            if unset:
                raise CheckFailed(f"preset {name} leaves {', '.join(unset)} to what the folder "
                                  "held before")
            if binary in folders:
                raise CheckFailed(f"presets {folders[binary]} and {name} share {binary}")
            folders[binary] = name
        release, _ = resolved("release")
        if release.get("VELMO_WERROR") != "OFF" or release.get("VELMO_HARDENING") != "ON":
            raise CheckFailed("the release preset is not hardened without -Werror")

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
    ap.add_argument("--jobs", type=int, default=2, help="parallel jobs of each package build")
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="velmo-packaging-")
    p = Packaging(os.path.abspath(args.build_dir), os.path.abspath(args.source_dir), work,
                  args.jobs)
    try:
        p.step("cmake --install puts bin/velmo, its icons, metadata and documents in place",
               p.install)
        p.step("the desktop icon from 16 to 256 px and as SVG is the generator's and reads on "
               "light and dark panels", p.icons)
        p.step("the menu entry is valid and starts the installed program", p.menu_entry)
        p.step("appstreamcli accepts the metadata: its id, names and summaries in English and "
               "Japanese, release", p.metainfo)
        p.step("man velmo shows every section and the program's own Japanese terms",
               p.manual_page)
        p.step("dpkg-buildpackage builds velmo_VERSION.dsc, .tar.xz, velmo_VERSION_ARCH.deb and "
               "its -dbgsym from a copy of the tree, declaring the Qt 6 libraries and the font, "
               "and debian/rules clean leaves the copy as it was", p.package)
        p.step("the package holds exactly the installed files, its copyright file and changelog",
               p.contents)
        p.step("the copyright file is machine-readable and holds every licence of the tree; the "
               "changelog gives the project's version", p.copyright_and_changelog)
        p.step("the packaged program is hardened (hardening-check) and stripped, its debug "
               "information in the -dbgsym package", p.hardening)
        p.step("lintian --pedantic on the .changes finds nothing", p.lintian)
        for note in p.lintian_notes:
            print(f"       lintian: {note}", flush=True)
        p.step("a second build in another folder gives the same packages, byte for byte",
               p.reproducible)
        p.step("each preset sets every option and builds in its own folder", p.presets)
        p.step("apt would install the package (apt-get -s install ./velmo_*.deb)",
               p.apt_would_install)
        p.step("the autopkgtest scripts pass against the unpacked package", p.autopkgtests)
        p.step("the menu entry in ~/.config/autostart starts the packaged clock",
               p.autostart)
        p.step("LICENSE is MIT and reuse lint accepts the source tree", p.licence)
    except CheckFailed as e:
        print(f"FAIL packaging: {e}", flush=True)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("PASS packaging", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
