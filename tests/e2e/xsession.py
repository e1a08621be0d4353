# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

"""A private X session for the end-to-end tests, and the tools that look at it.

The session is an Xvfb server on a display number that the server itself finds free (within
VELMO_DISPLAYS=FIRST-LAST, 100-899 by default), a plain coloured root window and a window
manager: openbox by default, fluxbox, mutter or xfwm4 (these two in X11 mode, under a session
bus of its own) by name, each with a configuration of its own in the session's home that opens
nothing beside it. Everything it starts dies with it, also when the test is
killed: each child gets a parent-death signal and a process group of its own, and stop() ends
the groups in reverse order. Results are read back only the way a person or a desktop tool
could: window geometry and properties (xwininfo, xprop, xdotool) and screenshots of the root
window (ImageMagick's import).
"""

import ctypes
import glob
import os
import re
import shlex
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import zlib

SCREEN_W, SCREEN_H = 1280, 800
# The root window's colour: no window of the clock draws it, so a screenshot tells exactly which
# pixels a window's shape leaves visible.
ROOT_RGB = (17, 102, 153)

TOOLS = ("Xvfb", "xdotool", "xwininfo", "xprop", "import", "display", "xlogo")


class CheckFailed(Exception):
    """The first check that failed: what was expected and what was seen."""


def display_range():
    """The X display numbers the tests may take: VELMO_DISPLAYS=FIRST-LAST, 100-899 by default,
    so that a developer on a shared machine can keep the tests' servers to numbers of their own."""
    text = os.environ.get("VELMO_DISPLAYS", "100-899")
    m = re.fullmatch(r"\s*(\d+)\s*-\s*(\d+)\s*", text)
    if not m or int(m.group(1)) > int(m.group(2)):
        raise CheckFailed(f"VELMO_DISPLAYS={text!r}: expected FIRST-LAST, such as 100-899")
    return int(m.group(1)), int(m.group(2))


def display_candidates():
    """The display numbers of the range that no server holds, each once, from a starting point
    of this process's own, so that sessions started side by side seldom try the same one first."""
    first, last = display_range()
    size = last - first + 1
    start = (os.getpid() * 37) % size
    for k in range(size):
        n = first + (start + k) % size
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            yield n


def claim_display():
    """Takes a display number of the range as an X server does, by its lock file (created
    atomically and holding this process's id), so that no server starts on it until
    release_display(n); for a check that needs a number where no real server may be."""
    for n in display_candidates():
        try:
            fd = os.open(f"/tmp/.X{n}-lock", os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
        except FileExistsError:
            continue
        with os.fdopen(fd, "w") as f:
            f.write(f"{os.getpid():10d}\n")
        return n
    first, last = display_range()
    raise CheckFailed(f"no free X display number from {first} to {last}")


def release_display(n):
    try:
        os.unlink(f"/tmp/.X{n}-lock")
    except FileNotFoundError:
        pass


def _die_with_parent():
    # Runs in the child before exec: if the test process goes away for any reason, the child is
    # told to stop, so no server or window manager outlives the run.
    PR_SET_PDEATHSIG = 1
    try:
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    except (OSError, AttributeError):
        pass
    os.setpgrp()


def _die_with_parent_and_say_ready():
    # As above, for an X server that tells its parent when it is ready: it sends SIGUSR1 when it
    # starts with that signal ignored.
    _die_with_parent()
    signal.signal(signal.SIGUSR1, signal.SIG_IGN)
    signal.pthread_sigmask(signal.SIG_UNBLOCK, {signal.SIGUSR1})


def _group_members(pgid):
    """The live (not yet ended) processes of a process group, from /proc."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # The fields after the command's name, which is in parentheses: state, ppid, pgrp.
        fields = stat[stat.rindex(")") + 2:].split()
        if int(fields[2]) == pgid and fields[0] not in ("Z", "X"):
            found.append(int(entry))
    return found


def wait_for(what, probe, timeout=10.0, interval=0.05):
    """Polls probe() until it returns (True, seen); returns seen. Raises with the last seen value
    when the condition does not hold within the timeout."""
    deadline = time.monotonic() + timeout
    seen = None
    while True:
        ok, seen = probe()
        if ok:
            return seen
        if time.monotonic() >= deadline:
            raise CheckFailed(f"{what}: not within {timeout:g} s; last seen: {seen}")
        time.sleep(interval)


def holds_for(what, probe, duration, interval=0.05):
    """Polls probe() for the whole duration; raises at the first moment it does not hold."""
    deadline = time.monotonic() + duration
    while time.monotonic() < deadline:
        ok, seen = probe()
        if not ok:
            raise CheckFailed(f"{what}: {seen}")
        time.sleep(interval)


class Image:
    """An RGB picture read from a screenshot."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def px(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def crop(self, x, y, w, h):
        rows = []
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                p = self.px(xx, yy)
                rows.append(bytes(p) if p else bytes(ROOT_RGB))
        return Image(w, h, b"".join(rows))

    @staticmethod
    def from_ppm(blob):
        m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", blob)
        if not m or int(m.group(3)) != 255:
            raise CheckFailed(f"screenshot: expected an 8-bit PPM, got {blob[:20]!r}")
        w, h = int(m.group(1)), int(m.group(2))
        data = blob[m.end():m.end() + w * h * 3]
        if len(data) != w * h * 3:
            raise CheckFailed(f"screenshot: truncated ({len(data)} of {w * h * 3} bytes)")
        return Image(w, h, data)

    def write_png(self, path, transparent=None):
        """Writes the picture as PNG; pixels of the colour `transparent` become transparent."""
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            for x in range(self.width):
                p = self.px(x, y)
                raw += bytes(p) + (b"\x00" if p == transparent else b"\xff")

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        ihdr = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
                    chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


class Geometry:
    def __init__(self, x, y, w, h, mapped):
        self.x, self.y, self.w, self.h, self.mapped = x, y, w, h, mapped

    def __repr__(self):
        state = "" if self.mapped else " (unmapped)"
        return f"{self.w}x{self.h}+{self.x}+{self.y}{state}"


# The window managers a session can run, by name, with the command that starts each. mutter
# runs as an X11 window manager on the server (not as a compositor of its own display) and
# wants a session bus; dbus-run-session gives it one that ends with it, in its process group.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "fluxbox": ["fluxbox"],
    "mutter": ["dbus-run-session", "--", "mutter", "--x11", "--replace", "--sm-disable"],
    "xfwm4": ["dbus-run-session", "--", "xfwm4"],
}
# What each window manager reads from the session's home, so that it opens nothing of its own
# beside what a check starts. fluxbox: the lines its own first start writes, at the current
# configVersion (an older one runs fluxbox-update_configs, which makes it reload), and an overlay
# that keeps its style from setting a wallpaper (through fbsetbg, whose error box popped up in
# the middle of checks and broke a pointer grab). mutter: no "not responding" dialog (zenity)
# for a client that answers no ping within 5 s, which a busy machine can cause; its settings come
# from a file here, not from the machine's dconf. openbox, started without openbox-session, runs
# no autostart and opens nothing of its own with the system's rc.xml.
WINDOW_MANAGER_FILES = {
    "fluxbox": {
        ".fluxbox/init": ("session.menuFile: ~/.fluxbox/menu\n"
                          "session.keyFile: ~/.fluxbox/keys\n"
                          "session.styleFile: /usr/share/fluxbox/styles//Squared_for_Debian\n"
                          "session.styleOverlay: ~/.fluxbox/overlay\n"
                          "session.configVersion: 13\n"
                          "session.screen0.toolbar.widthPercent: 100\n"
                          "session.screen0.strftimeFormat: %d %b, %a %02k:%M:%S\n"
                          "session.screen0.toolbar.tools: prevworkspace, workspacename, "
                          "nextworkspace, clock, prevwindow, nextwindow, iconbar, systemtray\n"),
        ".fluxbox/overlay": "background: unset\n",
    },
    "mutter": {".config/glib-2.0/settings/keyfile": "[org/gnome/mutter]\ncheck-alive-timeout=0\n"},
}
WINDOW_MANAGER_ENV = {"mutter": {"GSETTINGS_BACKEND": "keyfile"}}
# The program each command needs on the PATH.
WINDOW_MANAGER_TOOLS = {"openbox": ("openbox",), "fluxbox": ("fluxbox",),
                        "mutter": ("mutter", "dbus-run-session"),
                        "xfwm4": ("xfwm4", "dbus-run-session")}
# A window manager the suite does not start itself, to run a group under it by hand:
# VELMO_WINDOW_MANAGER='NAME=COMMAND ARGS...' adds NAME (the name its check window announces,
# in any case) for --window-manager, started by COMMAND on the session's DISPLAY.
_other = os.environ.get("VELMO_WINDOW_MANAGER", "")
if "=" in _other:
    _name, _command = _other.split("=", 1)
    WINDOW_MANAGERS[_name.strip()] = shlex.split(_command)
    WINDOW_MANAGER_TOOLS[_name.strip()] = tuple(shlex.split(_command)[:1])


class Session:
    def __init__(self, workdir=None, window_manager="openbox", resets=False):
        self.window_manager = window_manager
        # A server that resets when its last client leaves, as Xvfb and Xorg do by default.
        self.resets = resets
        self.own_dir = workdir is None
        self.dir = workdir or tempfile.mkdtemp(prefix="velmo-e2e-")
        self.home = os.path.join(self.dir, "home")
        self.runtime = os.path.join(self.dir, "runtime")
        os.makedirs(self.home, exist_ok=True)
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        os.chmod(self.runtime, 0o700)
        self.display = None
        self.procs = []  # (name, Popen), in start order

    # --- processes ---------------------------------------------------------------------------

    def base_env(self):
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "LANG": "C.UTF-8",
        }
        if self.display is not None:
            env["DISPLAY"] = f":{self.display}"
        return env

    def spawn(self, name, args, env=None, pass_fds=(), says_ready=False):
        log = open(os.path.join(self.dir, f"{name}.log"), "wb")
        p = subprocess.Popen(args, env=env or self.base_env(), stdin=subprocess.DEVNULL,
                             stdout=log, stderr=subprocess.STDOUT, pass_fds=pass_fds,
                             preexec_fn=_die_with_parent_and_say_ready if says_ready
                             else _die_with_parent)
        log.close()
        self.procs.append((name, p))
        return p

    def log_tail(self, name, lines=15):
        try:
            with open(os.path.join(self.dir, f"{name}.log"), errors="replace") as f:
                return "".join(f.readlines()[-lines:]).strip()
        except OSError:
            return ""

    def start(self, with_window_manager=True):
        """The X server, then (unless told not to) the root's colour and the window manager."""
        if self.window_manager not in WINDOW_MANAGERS:
            raise CheckFailed(f"unknown window manager {self.window_manager!r}: one of " +
                              ", ".join(WINDOW_MANAGERS))
        missing = [t for t in TOOLS + WINDOW_MANAGER_TOOLS[self.window_manager]
                   if not shutil.which(t)]
        if missing:
            raise CheckFailed("tools missing: " + " ".join(missing) +
                              " (scripts/deps.sh installs velmo_packages_test)")
        self._start_server()
        if with_window_manager:
            self._set_root_colour()
            self._start_window_manager()

    def _start_server(self):
        # Each session tries display numbers from its own starting point and keeps the first
        # one whose lock file the server itself wins: the server takes /tmp/.X<n>-lock
        # atomically and gives up on a number another server holds, so two sessions started
        # side by side can never share a display. Nothing here assumes any number is free.
        for n in display_candidates():
            name = f"Xvfb-{n}"
            if self.resets:
                # It says so again after each reset: a signal this process takes and ignores.
                signal.signal(signal.SIGUSR1, lambda *_: None)
                signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGUSR1})
            server = self.spawn(name, ["Xvfb", f":{n}", "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24",
                                       "-nolisten", "tcp"] +
                                # Its log then names each client that connects (with its process
                                # id), so that a test can follow them without connecting itself.
                                (["-audit", "4"] if self.resets else ["-noreset"]),
                                says_ready=self.resets)
            deadline = time.monotonic() + 15
            ready = False
            while time.monotonic() < deadline and server.poll() is None:
                if self.resets:
                    # Asked by a client, it would reset as that client leaves, before the test
                    # begins: it says itself when it is ready.
                    ready = ready or signal.sigtimedwait({signal.SIGUSR1}, 0.02) is not None
                    if not ready:
                        continue
                if os.path.exists(f"/tmp/.X11-unix/X{n}") and self._lock_holder(n) == server.pid:
                    break
                time.sleep(0.02)
            if self.resets:
                signal.pthread_sigmask(signal.SIG_UNBLOCK, {signal.SIGUSR1})
            if server.poll() is not None:
                continue  # another server holds that number
            if self._lock_holder(n) != server.pid:
                raise CheckFailed(f"Xvfb on :{n} did not start within 15 s; its log: " +
                                  self.log_tail(name))
            self.display = n
            if self.resets:
                return
            wait_for("X server answers", lambda: (self.run(["xwininfo", "-root"], check=False)
                                                  .returncode == 0, "no answer"), timeout=10)
            return
        first, last = display_range()
        raise CheckFailed(f"no free X display number from {first} to {last}")

    @staticmethod
    def _lock_holder(n):
        try:
            with open(f"/tmp/.X{n}-lock") as f:
                return int(f.read().strip() or 0)
        except (OSError, ValueError):
            return None

    def _set_root_colour(self):
        ppm = os.path.join(self.dir, "root.ppm")
        with open(ppm, "wb") as f:
            f.write(b"P6\n8 8\n255\n" + bytes(ROOT_RGB) * 64)
        # ImageMagick's display makes the picture the root window's background and leaves.
        self.run(["display", "-window", "root", ppm], check=False)
        shot = self.screenshot()
        seen = shot.px(SCREEN_W // 2, SCREEN_H // 2)
        if seen != ROOT_RGB:
            raise CheckFailed(f"root window colour: expected {ROOT_RGB}, saw {seen}")

    def _start_window_manager(self):
        wm = self.window_manager
        # What a group's session wrote into the same file before comes after these lines, so
        # that it wins (fluxbox's resources and mutter's key file both take the last value).
        for path, text in WINDOW_MANAGER_FILES.get(wm, {}).items():
            path = os.path.join(self.home, path)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            own = open(path).read() if os.path.exists(path) else ""
            with open(path, "w") as f:
                f.write(text + own)
        self.spawn(wm, WINDOW_MANAGERS[wm], env={**self.base_env(), **WINDOW_MANAGER_ENV.get(wm, {})})

        def probe():
            if self.procs[-1][1].poll() is not None:
                raise CheckFailed(f"{wm} exited: " + self.log_tail(wm))
            out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False).stdout
            m = re.search(r"window id # (0x[0-9a-fA-F]+)", out)
            if not m:
                return False, out.strip()
            # The check window carries the manager's name: the one asked for runs, not some
            # other that held the screen.
            name = self.run(["xprop", "-id", m.group(1), "_NET_WM_NAME"], check=False).stdout
            return f'"{wm}"' in name.lower(), name.strip()

        wait_for(f"window manager ({wm}) running", probe, timeout=15)
        # The window manager announces itself before it handles requests: a window mapped in
        # between can be dropped (openbox never maps it). It is ready once a window mapped
        # after its announcement shows; the probe window is gone before the test begins.
        def shown():
            return self.run(["xdotool", "search", "--onlyvisible", "--class", "xlogo"],
                            check=False).stdout.split()
        for _ in range(5):
            p = self.spawn("wm-probe", ["xlogo", "-geometry", "10x10+0+0"])
            try:
                wait_for(f"{wm} maps a new window", lambda: (bool(shown()), "not mapped"),
                         timeout=3)
                return
            except CheckFailed:
                pass
            finally:
                p.terminate()
                p.wait(timeout=10)
                self.procs.remove(("wm-probe", p))
                wait_for("the probe window is gone", lambda: (not shown(), "still shown"),
                         timeout=5)
        raise CheckFailed(f"{wm} maps no new window")

    def stop(self):
        # Each child leads a process group of its own. A leader that runs helpers (mutter's
        # dbus-run-session, with the bus and the window manager) ends them first and reaps
        # them when it is told to end them itself, so the members are told first, then the
        # leader; the group is waited for until none of it runs.
        for name, p in reversed(self.procs):
            for pid in _group_members(p.pid):
                if pid != p.pid:
                    self._signal(pid, signal.SIGTERM)
            try:
                p.wait(timeout=3)
            except subprocess.TimeoutExpired:
                self._signal(p.pid, signal.SIGTERM)
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self._signal_group(p.pid, signal.SIGKILL)
                p.wait(timeout=5)
            deadline = time.monotonic() + 5
            while _group_members(p.pid) and time.monotonic() < deadline:
                time.sleep(0.02)
            if _group_members(p.pid):
                self._signal_group(p.pid, signal.SIGKILL)
        self.procs.clear()
        if self.own_dir:
            shutil.rmtree(self.dir, ignore_errors=True)

    @staticmethod
    def _signal(pid, sig):
        try:
            os.kill(pid, sig)
        except (ProcessLookupError, PermissionError):
            pass

    @staticmethod
    def _signal_group(pgid, sig):
        try:
            os.killpg(pgid, sig)
        except (ProcessLookupError, PermissionError):
            pass

    # --- X tools -----------------------------------------------------------------------------

    def run(self, args, check=True, timeout=20, binary=False):
        r = subprocess.run(args, env=self.base_env(), stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=timeout, text=not binary)
        if check and r.returncode != 0:
            err = r.stderr if not binary else r.stderr.decode(errors="replace")
            raise CheckFailed(f"{' '.join(args)} failed ({r.returncode}): {err.strip()}")
        return r

    def xdotool(self, *args):
        return self.run(["xdotool", *[str(a) for a in args]]).stdout

    def screenshot(self):
        r = self.run(["import", "-window", "root", "-depth", "8", "ppm:-"], binary=True)
        return Image.from_ppm(r.stdout)

    def visible_windows(self, pid):
        """Ids of the viewable windows that belong to the process."""
        r = self.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], check=False)
        return [int(w) for w in r.stdout.split()]

    def geometry(self, win):
        r = self.run(["xwininfo", "-id", str(win)], check=False)
        if r.returncode != 0:
            return None
        v = {}
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            m = re.search(rf"{key}:\s+(-?\d+)", r.stdout)
            v[key] = int(m.group(1)) if m else None
        mapped = "IsViewable" in r.stdout
        return Geometry(v["Absolute upper-left X"], v["Absolute upper-left Y"], v["Width"],
                        v["Height"], mapped)

    def shape_extents(self, win):
        """The bounding shape's extents as (w, h, x, y) in window coordinates, or None."""
        out = self.run(["xwininfo", "-shape", "-id", str(win)]).stdout
        m = re.search(r"Window shape extents:\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", out)
        return tuple(int(g) for g in m.groups()) if m else None

    def name(self, win):
        r = self.run(["xdotool", "getwindowname", str(win)], check=False)
        return r.stdout.rstrip("\n") if r.returncode == 0 else None

    def prop(self, win, name):
        return self.run(["xprop", "-id", str(win), name], check=False).stdout.strip()

    def stacking(self):
        """Managed windows from bottom to top."""
        out = self.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], check=False).stdout
        return [int(w, 16) for w in re.findall(r"0x[0-9a-fA-F]+", out)]


def faketime_library():
    for pattern in ("/usr/lib/*/faketime/libfaketime.so.1", "/usr/lib/faketime/libfaketime.so.1"):
        found = sorted(glob.glob(pattern))
        if found:
            return found[0]
    raise CheckFailed("libfaketime.so.1 not found (Debian package libfaketime)")
