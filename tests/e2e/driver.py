# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

"""The program under test, driven as a person drives it: started under libfaketime from a chosen
instant (the fake clock advances from there), its windows found by their names, its pop-up
menu opened with a right-click and walked with the keyboard, its windows opened through the
menu, its boxes answered with Return, its windows dragged with the left button, an alarm slot
armed through the alarm window; all with xdotool."""

import re
import subprocess
import time

from screen import (ANALOG_SIZE, CALENDAR_SIZE, CLIENT, DIAL_CENTRE, DIGITAL_SIZE, corner_of,
                    parse_time)
from xsession import CheckFailed, faketime_library, wait_for

# The pop-up menu, reached by keyboard after the right-click, in its order from the top:
# アナログ表示, デジタル表示, オプション (カレンダー表示, タイマーセット), セットポジション, 終了.
MENU_KEYS = {
    "アナログ表示": ["Down", "Return"],
    "デジタル表示": ["Down", "Down", "Return"],
    "カレンダー表示": ["Down", "Down", "Down", "Right", "Return"],
    "タイマーセット": ["Down", "Down", "Down", "Right", "Down", "Return"],
    "セットポジション": ["Down", "Down", "Down", "Down", "Return"],
    "終了": ["Down", "Down", "Down", "Down", "Down", "Return"],
}
# The windows the menu opens, by the name each carries.
CALENDAR_NAME = r"^カレンダー$"
ALARM_NAME = r"^お知らせ機能設定$"
# The calendar's close button, in its client area.
CALENDAR_CLOSE = (192 + 7, 16 + 6)
# The alarm window's designed client area is 113 px high and ends at the window's bottom (its
# menu bar is above it); in it the year box at (40, 24), the hour box at (112, 64) and the
# minute box at (176, 64); the arm button この時間に知らせる spans the window's bottom.
ALARM_CLIENT_H = 113
ALARM_YEAR = (40 + 16, 24 + 9)
ALARM_HOUR = (112 + 12, 64 + 9)
ALARM_MINUTE = (176 + 12, 64 + 9)


def fake_clock(start, speed=None):
    """The environment of a fake clock starting at `start`, running `speed` times as fast."""
    return {
        "LD_PRELOAD": faketime_library(),
        "FAKETIME": "@" + start.strftime("%Y-%m-%d %H:%M:%S") + (f" x{speed}" if speed else ""),
        "FAKETIME_NO_CACHE": "1",
        "FAKETIME_DONT_FAKE_MONOTONIC": "1",
    }


def drag(s, x, y, dx, dy, rest=0.0):
    """A left drag of (dx, dy) in one move from (x, y); with `rest`, the pointer rests on the
    point that long before the button goes down."""
    s.xdotool("mousemove", x, y)
    if rest:
        time.sleep(rest)
    s.xdotool("mousedown", 1)
    s.xdotool("mousemove_relative", "--", dx, dy)
    s.xdotool("mouseup", 1)


def open_xlogo(s, geometry):
    """An ordinary window of another program (xlogo), activated; returns the process and the
    window's id as xdotool prints it."""
    proc = s.spawn("xlogo", ["xlogo", "-geometry", geometry])
    logo = wait_for("an ordinary window (xlogo) opens", lambda: (
        bool(ids := s.run(["xdotool", "search", "--onlyvisible", "--class", "xlogo"],
                          check=False).stdout.split()), ids))[0]
    s.xdotool("windowactivate", "--sync", logo)
    return proc, logo


class Velmo:
    def __init__(self, session, binary, start):
        self.s = session
        self.binary = binary
        self.start_at = start
        self.proc = None
        self.main = None

    # --- the process -----------------------------------------------------------------------

    def launch(self, clock=None, extra=None, args=()):
        """Starts the program on the session's display: under a fake clock from the start
        instant unless `clock` gives the clock's environment ({} for the system's), with the
        variables of `extra` on top (None: unset) and the command line's `args`."""
        env = self.s.base_env()
        env.update({"QT_QPA_PLATFORM": "xcb", "TZ": "UTC",
                    "ASAN_OPTIONS": "verify_asan_link_order=0"})
        env.update(fake_clock(self.start_at) if clock is None else clock)
        env.update(extra or {})
        env = {k: v for k, v in env.items() if v is not None}
        self.launched = time.monotonic()
        self.main = None
        self.proc = self.s.spawn("velmo", [self.binary, *args], env=env)
        return self.proc

    def stop(self):
        """Ends the program and forgets it, so that the session can start another."""
        p = self.proc
        p.terminate()
        p.wait(timeout=10)
        self.s.procs[:] = [(n, q) for n, q in self.s.procs if q is not p]

    def alive(self):
        if self.proc.poll() is not None:
            raise CheckFailed(f"velmo exited with status {self.proc.returncode}; its output: "
                              + (self.s.log_tail("velmo") or "(none)"))

    def elapsed(self):
        return time.monotonic() - self.launched

    # --- its windows -------------------------------------------------------------------------

    def windows(self):
        """The program's viewable windows. A search by process id can list a window id 0
        while windows come and go; it is no window."""
        self.alive()
        return [w for w in self.s.visible_windows(self.proc.pid) if w > 0]

    def find_main(self):
        def probe():
            names = {w: self.s.name(w) for w in self.windows()}
            for w, n in names.items():
                if parse_time(n):
                    return True, w
            return False, f"windows {names}"
        # Usually well under a second; the bound is generous for a loaded machine.
        self.main = wait_for("a clock window named by the time", probe, timeout=60)
        return self.main

    def geometry(self):
        return self.s.geometry(self.main)

    def start_in_corner(self):
        """Launches the clock and waits until it rests, analog, in the top-right corner."""
        self.launch()
        self.find_main()
        return self.wait_geometry("clock window", *corner_of(ANALOG_SIZE), *ANALOG_SIZE)

    def wait_geometry(self, what, x, y, w, h, timeout=10):
        def probe():
            self.alive()
            g = self.geometry()
            return bool(g and g.mapped and (g.x, g.y, g.w, g.h) == (x, y, w, h)), g
        return wait_for(f"{what}: expected {w}x{h}+{x}+{y}", probe, timeout=timeout)

    def time_now(self):
        return parse_time(self.s.name(self.main))

    def windows_named(self, pattern):
        rx = re.compile(pattern)
        return [w for w in self.windows() if rx.search(self.s.name(w) or "")]

    def window_names(self):
        return "windows shown: " + (", ".join(repr(self.s.name(w)) for w in self.windows())
                                    or "none")

    def calendar(self):
        return self.windows_named(CALENDAR_NAME)

    def alarm_window(self):
        return self.windows_named(ALARM_NAME)

    def boxes(self):
        return [w for w in self.windows_named(r"^Velmo$") if w != self.main]

    def popups(self):
        """The open pop-up menus: override-redirect windows other than tooltips."""
        found = []
        for w in self.windows():
            info = self.s.run(["xwininfo", "-id", str(w)], check=False).stdout
            if "Override Redirect State: yes" in info and \
                    "TOOLTIP" not in self.s.prop(w, "_NET_WM_WINDOW_TYPE"):
                found.append(w)
        return found

    def wait_menus(self, n, what, interval=0.05):
        """Waits until `n` pop-up menus are open (0: every menu closed)."""
        wait_for(what, lambda: (len(self.popups()) == n, f"{len(self.popups())} menus open"),
                 interval=interval)

    def above(self):
        return "_NET_WM_STATE_ABOVE" in self.s.prop(self.main, "_NET_WM_STATE")

    # --- the pop-up menu and the windows it opens -------------------------------------------

    def face_point(self):
        g = self.geometry()
        if g.w == DIGITAL_SIZE[0]:
            return g.x + CLIENT[0] + 70, g.y + CLIENT[1] + 27
        return g.x + DIAL_CENTRE[0] - 12, g.y + DIAL_CENTRE[1] + 12

    def open_menu(self):
        """Right-clicks the face: the pop-up menu opens."""
        x, y = self.face_point()
        self.s.xdotool("mousemove", x, y)
        self.s.xdotool("click", 3)
        self.wait_menus(1, "the pop-up menu opens on a right-click")

    def menu(self, command):
        """Right-clicks the face and chooses a command of the pop-up menu by keyboard."""
        self.open_menu()
        for key in MENU_KEYS[command]:
            self.s.xdotool("key", key)
            if key == "Right":
                self.wait_menus(2, "the submenu オプション opens")
        self.wait_menus(0, f"the menu closes after {command}")

    def open_window(self, command, pattern, what):
        """Chooses the menu's command and waits until one window of the name is shown."""
        self.menu(command)
        return wait_for(f"the {what} appears", lambda: (
            len(found := self.windows_named(pattern)) == 1, found or self.window_names()))[0]

    def open_calendar(self):
        return self.open_window("カレンダー表示", CALENDAR_NAME, "calendar window")

    def open_alarm_window(self, sized=True):
        """Opens the alarm window; with `sized`, waits until it has its size too."""
        win = self.open_window("タイマーセット", ALARM_NAME, "alarm window")
        if sized:
            self.alarm_window_sized(win)
        return win

    def alarm_window_sized(self, win):
        return wait_for("the alarm window at its size", lambda: (
            (g := self.s.geometry(win)) is not None and g.mapped and g.w >= 200
            and g.h >= ALARM_CLIENT_H, g))

    def calendar_sized(self, cal):
        return wait_for("the calendar at its size", lambda: (
            (g := self.s.geometry(cal)) is not None and g.mapped and (g.w, g.h) == CALENDAR_SIZE,
            g))

    def click(self, win, x, y, button=1):
        """Clicks at (x, y) of a window."""
        geo = self.s.geometry(win)
        self.s.xdotool("mousemove", geo.x + x, geo.y + y)
        self.s.xdotool("click", button)

    def close_calendar(self, cal):
        """Clicks the calendar's close button and waits until the calendar has closed."""
        self.click(cal, CLIENT[0] + CALENDAR_CLOSE[0], CLIENT[1] + CALENDAR_CLOSE[1])
        wait_for("the calendar closes", lambda: (not self.calendar(), self.window_names()))

    # --- boxes --------------------------------------------------------------------------------

    def new_box(self, before, what, timeout=10):
        """Waits until one box has opened beside those of `before`, and returns it."""
        return wait_for(what, lambda: (
            len(new := [b for b in self.boxes() if b not in before]) == 1,
            new or self.window_names()), timeout=timeout)[0]

    def answer(self, box, what="the box", key="Return"):
        """Answers a box from the keyboard, as a user would, and waits until it has closed."""
        self.s.xdotool("windowactivate", "--sync", box)
        self.s.xdotool("key", key)
        wait_for(f"{what} closes", lambda: (box not in self.boxes(), "still open"))

    def close_farewell(self, box):
        """Answers the farewell box and expects the program to end with status 0."""
        self.s.xdotool("windowactivate", "--sync", box)
        self.s.xdotool("key", "Return")
        try:
            code = self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise CheckFailed("still running 10 s after the farewell box was closed") from None
        if code != 0:
            raise CheckFailed(f"exit status {code}, expected 0; output: " +
                              (self.s.log_tail("velmo") or "(none)"))

    # --- the alarm window ---------------------------------------------------------------------

    def alarm_point(self, win, point):
        """A point of the alarm window's client area, below its menu bar, on the screen."""
        geo = self.s.geometry(win)
        return geo.x + point[0], geo.y + geo.h - ALARM_CLIENT_H + point[1]

    def type_into(self, x, y, text):
        """Clicks a text box and types `text` over what it holds (empties it for "")."""
        self.s.xdotool("mousemove", x, y)
        self.s.xdotool("click", 1)
        self.s.xdotool("key", "ctrl+a")
        if text:
            self.s.xdotool("type", text)
        else:
            self.s.xdotool("key", "BackSpace")

    def choose_slot(self, win, slot):
        """Opens the alarm window's menu タイマー and chooses Timer<slot> by keyboard."""
        self.click(win, 20, 8)
        self.wait_menus(1, "the menu タイマー opens")
        for _ in range(slot):
            self.s.xdotool("key", "Down")
        self.s.xdotool("key", "Return")
        self.wait_menus(0, "the menu closes")

    def press_arm(self, win):
        geo = self.s.geometry(win)
        self.s.xdotool("mousemove", geo.x + geo.w // 2, geo.y + geo.h - 12)
        self.s.xdotool("click", 1)

    def fill_and_arm(self, win, year=None, hour=None, minute=None, what="the confirmation box"):
        """Types the year, hour and minute given over the prefilled ones and presses the arm
        button; returns the box that opens."""
        for point, value in ((ALARM_YEAR, year), (ALARM_HOUR, hour), (ALARM_MINUTE, minute)):
            if value is not None:
                self.type_into(*self.alarm_point(win, point), str(value))
        before = self.boxes()
        self.press_arm(win)
        return self.new_box(before, what)

    def confirm_armed(self, box, what="the alarm window closes after the confirmation"):
        """Answers the confirmation box; the alarm window closes (else the slot was refused)."""
        self.s.xdotool("windowactivate", "--sync", box)
        self.s.xdotool("key", "Return")
        wait_for(what, lambda: (not self.alarm_window() and box not in self.boxes(),
                                self.window_names()))

    def arm_slot(self, slot, year=None, hour=None, minute=None):
        """Arms a slot through the alarm window opened from the clock's menu: chooses it from
        the menu タイマー (no box may open on that: the slot was free), types what is given over
        the prefilled date and time, presses この時間に知らせる and answers the confirmation;
        the window closes. Returns the confirmation box."""
        win = self.open_alarm_window()
        self.s.xdotool("windowactivate", "--sync", win)
        self.choose_slot(win, slot)
        if self.boxes():
            raise CheckFailed(f"a box opened on choosing slot {slot} (is it armed already?)")
        box = self.fill_and_arm(win, year, hour, minute)
        self.confirm_armed(box, f"slot {slot} accepted: the alarm window closes")
        return box

    def settled_face(self, reader, expected, usable=lambda t: True, what="the face"):
        """A screenshot whose face shows the time that the window's name shows at that moment,
        taken within one second of the fake clock; the face is read by `reader`."""
        last = None
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            # The screenshot lies between two readings of the name: the face must show one of
            # those two times (they differ when a second began in between).
            before = self.time_now()
            img = self.s.screenshot()
            after = self.time_now()
            for t in dict.fromkeys((before, after)):
                if t is None or not usable(t):
                    continue
                got = reader(img, t)
                if got == expected(t):
                    return t, img
                last = (t, got)
        if last is None:
            raise CheckFailed(f"{what}: no usable moment to read it within 10 s")
        t, got = last
        at = f"{what} at {t[0]}:{t[1]:02}:{t[2]:02}"
        if isinstance(got, list):
            raise CheckFailed(f"{at}: " + "; ".join(got))
        raise CheckFailed(f"{at}: expected {expected(t)!r}, read {got!r}")

