#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

"""End-to-end tests of the real clock on its own X server.

Each group starts a private Xvfb with openbox, runs velmo under libfaketime from a chosen
instant (the fake clock advances from there), drives it with the pointer and the keyboard only
(xdotool) and reads the results back from window geometry, window properties and screenshots.
The first check that fails ends the group with one line: the check, what was expected and what
was seen.

    velmo_e2e.py --velmo build/velmo window faces calendar alarm end

VELMO_SCREENSHOTS=dir also writes the analog face, the digital face and the calendar as PNG
files into dir.
"""

import argparse
import calendar
import datetime
import math
import os
import re
import signal
import subprocess
import sys
import time

# The helper module is imported from the source tree, which a test run must leave clean.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import (ROOT_RGB, SCREEN_W, CheckFailed, Session,  # noqa: E402
                      faketime_library, holds_for, wait_for)

TIME_NAME = re.compile(r"^(0|[1-9]|1\d|2[0-3]):([0-5]\d):([0-5]\d)$")

# Where the faces lie inside the clock window: the client area begins below the emulated frame
# and caption (3, 22); the dial is a picture at (1, 1) of the client area, centred on (49, 49).
CLIENT = (3, 22)
DIAL_CENTRE = (CLIENT[0] + 1 + 49, CLIENT[1] + 1 + 49)

ANALOG_SIZE = (120, 130)
DIGITAL_SIZE = (150, 130)
CALENDAR_SIZE = (230, 230)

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

SHOTS = os.environ.get("VELMO_SCREENSHOTS")


def parse_time(name):
    m = TIME_NAME.match(name or "")
    return tuple(int(g) for g in m.groups()) if m else None


def near(p, rgb, tol=40):
    return p is not None and all(abs(a - b) <= tol for a, b in zip(p, rgb))


# --- reading the faces back from a screenshot --------------------------------------------------

def visible_mask(img, geo):
    """Window-relative pixels of the window's rectangle that do not show the root window."""
    return {(x, y) for y in range(geo.h) for x in range(geo.w)
            if img.px(geo.x + x, geo.y + y) != ROOT_RGB}


def check_shape(mask, box, corner_cut, full_rows, edge_rows):
    """The visible pixels form one convex, left-right symmetric blob that fills `box`
    (x, y, w, h) but for its rounded corners: `corner_cut` (lo, hi) pixels are missing in all,
    rows `full_rows` span the whole width, and the top and bottom rows span `edge_rows`
    (lo, hi) pixels."""
    if not mask:
        raise CheckFailed("no visible pixel in the window: it shows only the root window")
    xs = [p[0] for p in mask]
    ys = [p[1] for p in mask]
    seen_box = (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
    if seen_box != box:
        raise CheckFailed(f"visible pixels span {seen_box[2]}x{seen_box[3]}+{seen_box[0]}+"
                          f"{seen_box[1]}, expected {box[2]}x{box[3]}+{box[0]}+{box[1]}")
    bx, by, bw, bh = box
    for y in range(by, by + bh):
        row = sorted(x for x in range(bx, bx + bw) if (x, y) in mask)
        if not row or row[-1] - row[0] + 1 != len(row):
            raise CheckFailed(f"row {y} is not one run of visible pixels: {len(row)} pixels "
                              f"from x {row[0] if row else '-'} to {row[-1] if row else '-'}")
        left, right = row[0] - bx, bx + bw - 1 - row[-1]
        if abs(left - right) > 1:
            raise CheckFailed(f"row {y} is not symmetric: {left} px cut on the left, "
                              f"{right} on the right")
        if y - by in full_rows and len(row) != bw:
            raise CheckFailed(f"row {y} shows {len(row)} px, expected the full width {bw}")
        if y in (by, by + bh - 1) and not edge_rows[0] <= len(row) <= edge_rows[1]:
            raise CheckFailed(f"edge row {y} shows {len(row)} px, expected {edge_rows[0]} to "
                              f"{edge_rows[1]} (a rounded outline)")
    cut = bw * bh - len(mask)
    if not corner_cut[0] <= cut <= corner_cut[1]:
        raise CheckFailed(f"{cut} px of the {bw}x{bh} box are cut away, expected "
                          f"{corner_cut[0]} to {corner_cut[1]}")


def classify(p):
    if p is None:
        return None
    r, g, b = p
    if r > 200 and g < 90 and b < 90:
        return "red"
    if r < 90 and g < 90 and b < 90:
        return "black"
    if r > 215 and g > 215 and b > 215:
        return "white"
    return "other"


def read_dial(img, geo):
    """The hands as seen: for each, the direction (degrees clockwise from 12) of the pixels of
    its colour in a ring where only that hand reaches, and how many there are."""
    cx, cy = geo.x + DIAL_CENTRE[0], geo.y + DIAL_CENTRE[1]

    def ring(colour, r0, r1, around=None, within=12.0):
        pts = []
        for y in range(cy - r1 - 1, cy + r1 + 2):
            for x in range(cx - r1 - 1, cx + r1 + 2):
                r = math.hypot(x - cx, y - cy)
                if r0 <= r <= r1 and classify(img.px(x, y)) == colour:
                    a = math.degrees(math.atan2(x - cx, cy - y)) % 360
                    if around is None or angle_gap(a, around) <= within:
                        pts.append(a)
        return pts

    def direction(angles):
        if not angles:
            return None
        sx = sum(math.sin(math.radians(a)) for a in angles)
        sy = sum(math.cos(math.radians(a)) for a in angles)
        return math.degrees(math.atan2(sx, sy)) % 360

    second = ring("red", 6, 22)
    minute = ring("black", 23, 29)
    m_dir = direction(minute)
    # The hour hand: black near the centre, away from the minute hand.
    hour = [a for a in ring("black", 7, 18) if m_dir is None or angle_gap(a, m_dir) > 15]
    h_dir = direction(hour)
    s_dir = direction(second)
    return {
        "second": (s_dir, len(second)),
        "minute": (m_dir, len(minute)),
        "hour": (h_dir, len(hour)),
        # What lies beyond each shorter hand's tip, along it.
        "second_beyond": len(ring("red", 27, 31)),
        "hour_beyond": len(ring("black", 24, 29, around=h_dir, within=6)) if h_dir else 0,
    }


def angle_gap(a, b):
    d = abs(a - b) % 360
    return min(d, 360 - d)


# Where a full-length hand at each row of the dial ends, in the dial's pixels (rows 1 to 29;
# row 0 is (49, 19), row 30 (49, 80), and rows 31 to 59 mirror rows 29 to 1 about x = 49).
DIAL_POINTS_RIGHT = [
    (52, 19), (55, 20), (58, 21), (61, 22), (64, 24), (66, 26), (68, 28), (70, 30), (72, 32),
    (74, 34), (76, 37), (77, 40), (78, 43), (79, 46), (79, 49), (79, 52), (78, 55), (77, 58),
    (76, 61), (74, 64), (72, 67), (70, 69), (68, 71), (66, 73), (64, 75), (61, 77), (58, 78),
    (55, 79), (52, 80)]


def row_direction(k):
    """Degrees clockwise from 12 of the line from the dial's centre to row k's point."""
    if k % 30 == 0:
        x, y = 49, (19 if k == 0 else 80)
    elif k < 30:
        x, y = DIAL_POINTS_RIGHT[k - 1]
    else:
        x, y = DIAL_POINTS_RIGHT[60 - k - 1]
        x = 98 - x
    return math.degrees(math.atan2(x - 49, 49 - y)) % 360


def hands_expected(t):
    h, m, s = t
    return {"second": s, "minute": m, "hour": int(5 * (h % 12) + m / 12)}


# How far the direction of a hand's pixels may lie from its row's direction: the pixels of a
# one-pixel line scatter about it by a fraction of a degree; a hand one row off is 6 degrees
# away, one whose tip is two pixels off about 4.
ANGLE_TOLERANCE = 1.5


def dial_verdict(reading, t):
    """What is wrong with the hands for time t; empty when they are right."""
    exp = hands_expected(t)
    problems = []
    for hand, least in (("second", 10), ("minute", 5), ("hour", 8)):
        seen, count = reading[hand]
        want = row_direction(exp[hand])
        if seen is None or count < least:
            problems.append(f"{hand} hand: {count} pixels of it where it should be")
        elif angle_gap(seen, want) > ANGLE_TOLERANCE:
            problems.append(f"{hand} hand points at {seen:.1f} deg, expected row {exp[hand]} "
                            f"({want:.1f} deg)")
    if reading["hour_beyond"]:
        problems.append("the hour hand reaches as far as the minute hand")
    if reading["second_beyond"]:
        problems.append("red beyond the second hand's length")
    return problems


def clear_of_hands(t):
    """A time whose hands lie far enough apart to be read one by one."""
    e = hands_expected(t)

    def rows_apart(a, b):
        return min((a - b) % 60, (b - a) % 60)
    return rows_apart(e["second"], e["minute"]) > 3 and rows_apart(e["second"], e["hour"]) > 3 \
        and rows_apart(e["minute"], e["hour"]) > 4


# The digit cells of the digital face: sample points of the seven segments in a 14 x 19 cell
# (a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle).
SEGMENT_POINTS = {"a": (8, 1), "b": (11, 4), "c": (9, 12), "d": (5, 17), "e": (2, 12),
                  "f": (4, 4), "g": (7, 8)}
SEGMENT_DIGITS = {"abcdef": "0", "bc": "1", "abdeg": "2", "abcdg": "3", "bcfg": "4",
                  "acdfg": "5", "acdefg": "6", "abcf": "7", "abcdefg": "8", "abcdfg": "9"}
CELL_X = (8, 23, 38, 53, 68, 83, 98, 113)
CELL_Y = 25
GREEN = (0, 255, 0)


def read_digits(img, geo):
    out = ""
    for cx in CELL_X:
        x0, y0 = geo.x + CLIENT[0] + cx, geo.y + CLIENT[1] + CELL_Y
        ink = sum(img.px(x0 + x, y0 + y) == GREEN for y in range(19) for x in range(14))
        lit = "".join(s for s, (x, y) in SEGMENT_POINTS.items()
                      if img.px(x0 + x, y0 + y) == GREEN)
        if ink == 0:
            out += " "
        elif lit in SEGMENT_DIGITS:
            out += SEGMENT_DIGITS[lit]
        elif not lit and 8 <= ink <= 24:
            out += ":"
        else:
            out += "?"
    return out


def digits_expected(t):
    h, m, s = t
    return f"{h:>2}:{m:02}:{s:02}"


PANEL = (225, 225, 255)
CAL_INK = {"black": (0, 0, 0), "red": (255, 64, 64), "blue": (64, 64, 255)}


def read_calendar(img, geo):
    """The day grid: for each of six weeks and seven columns, None or (colour, digits)."""
    ox, oy = geo.x + CLIENT[0], geo.y + CLIENT[1]
    grid = []
    for w in range(6):
        week = []
        for c in range(7):
            inks = []
            # A number's glyphs stand in rows 75 + 14 w .. 87 + 14 w; the bound at x 206
            # keeps the panel's rounded corner out of the last column.
            for y in range(75 + 14 * w, 88 + 14 * w):
                for x in range(14 + 28 * c, min(42 + 28 * c, 206)):
                    p = img.px(ox + x, oy + y)
                    if sum(abs(a - b) for a, b in zip(p, PANEL)) > 150:
                        inks.append((x, p))
            if not inks:
                week.append(None)
                continue
            votes = {}
            for _, p in inks:
                name = min(CAL_INK, key=lambda n: sum((a - b) ** 2
                                                      for a, b in zip(p, CAL_INK[n])))
                votes[name] = votes.get(name, 0) + 1
            colour = max(votes, key=votes.get)
            width = max(x for x, _ in inks) - min(x for x, _ in inks) + 1
            week.append((colour, 2 if width > 11 else 1))
        grid.append(week)
    return grid


def calendar_expected(year, month):
    weeks = calendar.Calendar(firstweekday=6).monthdayscalendar(year, month)
    grid = []
    for w in range(6):
        week = []
        for c in range(7):
            d = weeks[w][c] if w < len(weeks) else 0
            if d == 0:
                week.append(None)
            else:
                week.append(("red" if c == 0 else "blue" if c == 6 else "black", len(str(d))))
        grid.append(week)
    return grid


def grid_difference(seen, expected, year, month):
    weeks = calendar.Calendar(firstweekday=6).monthdayscalendar(year, month)
    for w in range(6):
        for c in range(7):
            if seen[w][c] != expected[w][c]:
                day = weeks[w][c] if w < len(weeks) else 0
                what = f"day {day}" if day else "no day"
                return (f"{year}-{month:02}: week {w + 1}, column {c} ({what}) expected "
                        f"{expected[w][c]}, saw {seen[w][c]}")
    return None


# --- the program under test --------------------------------------------------------------------

class Velmo:
    def __init__(self, session, binary, start):
        self.s = session
        self.binary = binary
        self.start_at = start
        self.proc = None
        self.main = None

    def launch(self):
        env = self.s.base_env()
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "TZ": "UTC",
            "LD_PRELOAD": faketime_library(),
            "FAKETIME": "@" + self.start_at.strftime("%Y-%m-%d %H:%M:%S"),
            "FAKETIME_NO_CACHE": "1",
            "FAKETIME_DONT_FAKE_MONOTONIC": "1",
            "ASAN_OPTIONS": "verify_asan_link_order=0",
        })
        self.launched = time.monotonic()
        self.proc = self.s.spawn("velmo", [self.binary], env=env)

    def alive(self):
        if self.proc.poll() is not None:
            raise CheckFailed(f"velmo exited with status {self.proc.returncode}; its output: "
                              + (self.s.log_tail("velmo") or "(none)"))

    def elapsed(self):
        return time.monotonic() - self.launched

    def windows(self):
        self.alive()
        return self.s.visible_windows(self.proc.pid)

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

    def popups(self):
        """The open pop-up menus: override-redirect windows other than tooltips."""
        found = []
        for w in self.windows():
            info = self.s.run(["xwininfo", "-id", str(w)], check=False).stdout
            if "Override Redirect State: yes" in info and \
                    "TOOLTIP" not in self.s.prop(w, "_NET_WM_WINDOW_TYPE"):
                found.append(w)
        return found

    def face_point(self):
        g = self.geometry()
        if g.w == DIGITAL_SIZE[0]:
            return g.x + CLIENT[0] + 70, g.y + CLIENT[1] + 27
        return g.x + DIAL_CENTRE[0] - 12, g.y + DIAL_CENTRE[1] + 12

    def menu(self, command):
        """Right-clicks the face and chooses a command of the pop-up menu by keyboard."""
        x, y = self.face_point()
        self.s.xdotool("mousemove", x, y)
        self.s.xdotool("click", 3)
        wait_for("the pop-up menu opens on a right-click",
                 lambda: (len(self.popups()) == 1, f"{len(self.popups())} menus open"))
        for key in MENU_KEYS[command]:
            self.s.xdotool("key", key)
            if key == "Right":
                wait_for("the submenu オプション opens",
                         lambda: (len(self.popups()) == 2, f"{len(self.popups())} menus open"))
        wait_for(f"the menu closes after {command}",
                 lambda: (not self.popups(), f"{len(self.popups())} menus open"))

    def above(self):
        return "_NET_WM_STATE_ABOVE" in self.s.prop(self.main, "_NET_WM_STATE")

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

    def boxes(self):
        return [w for w in self.windows_named(r"^Velmo$") if w != self.main]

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


class Group:
    def __init__(self, name, session, binary, start):
        self.name = name
        self.s = session
        self.app = Velmo(session, binary, start)

    def step(self, title, fn):
        try:
            result = fn()
        except CheckFailed as e:
            raise CheckFailed(f"{title}: {e}") from None
        print(f"  ok   {title}", flush=True)
        return result

    def save(self, img, geo, name):
        if not SHOTS:
            return
        os.makedirs(SHOTS, exist_ok=True)
        img.crop(geo.x, geo.y, geo.w, geo.h).write_png(os.path.join(SHOTS, name),
                                                       transparent=ROOT_RGB)


# --- the groups --------------------------------------------------------------------------------

def corner_of(size):
    return SCREEN_W - size[0], 0


def check_analog_shape(g):
    app, s = g.app, g.s
    if s.shape_extents(app.main) != (100, 99, 4, 23):
        raise CheckFailed(f"shape extents {s.shape_extents(app.main)}, expected (100, 99, 4, 23)"
                          " (w, h, x, y)")
    geo = app.geometry()
    # An ellipse in its box: about 1 - pi/4 of the box is cut away, the middle row is whole and
    # the top and bottom rows are short.
    check_shape(visible_mask(s.screenshot(), geo), (4, 23, 100, 99), corner_cut=(1900, 2400),
                full_rows={49}, edge_rows=(1, 30))


def group_window(g):
    app, s = g.app, g.s
    app.launch()
    g.step("the clock window appears, named by the time", app.find_main)
    x, y = corner_of(ANALOG_SIZE)
    g.step("it rests in the top-right corner, 120 x 130 with its right edge on the screen's",
           lambda: app.wait_geometry("clock window", x, y, *ANALOG_SIZE))

    def follows_fake_clock():
        t = app.time_now()
        start = app.start_at
        shown = start.replace(hour=t[0], minute=t[1], second=t[2])
        lag = (shown - start).total_seconds()
        if not 0 <= lag <= app.elapsed() + 2:
            raise CheckFailed(f"name {t}, expected the fake clock: {start.time()} plus at most "
                              f"{app.elapsed() + 2:.0f} s")
        first = s.name(app.main)
        later = wait_for("the name changes with the clock",
                         lambda: (s.name(app.main) != first, s.name(app.main)), timeout=3)
        t2 = parse_time(later)
        if t2 is None:
            raise CheckFailed(f"name {later!r} is not H:MM:SS")
        step = (start.replace(hour=t2[0], minute=t2[1], second=t2[2]) - shown).total_seconds()
        if not 1 <= step <= 3:
            raise CheckFailed(f"name went from {first} to {later}: expected one second later")
    g.step("the name is H:MM:SS of the fake clock and advances with it", follows_fake_clock)

    def above():
        if not app.above():
            raise CheckFailed("no _NET_WM_STATE_ABOVE; " + s.prop(app.main, "_NET_WM_STATE"))
    g.step("it is kept above other windows (_NET_WM_STATE_ABOVE)", above)
    g.step("its X shape is the 100 x 99 ellipse at +4+23", lambda: check_analog_shape(g))

    def hands():
        geo = app.geometry()
        t, img = app.settled_face(lambda im, t: dial_verdict(read_dial(im, geo), t),
                                  lambda t: [], usable=clear_of_hands, what="the hands")
        g.save(img, geo, "analog.png")
        return img
    dial = g.step("the hands show the fake time (second, minute, hour)", hands)

    def over_other_window():
        other = s.spawn("xlogo", ["xlogo", "-geometry", "260x260-0+0"])
        def logo_windows():
            ids = s.run(["xdotool", "search", "--onlyvisible", "--class", "xlogo"],
                        check=False).stdout.split()
            return bool(ids), ids
        logo = wait_for("an ordinary window (xlogo) opens", logo_windows)[0]
        s.xdotool("windowactivate", "--sync", logo)
        stack = wait_for("the window manager lists both windows", lambda: (
            int(logo) in s.stacking() and app.main in s.stacking(), s.stacking()))
        if stack.index(app.main) < stack.index(int(logo)):
            raise CheckFailed("the clock is stacked below the activated window")
        geo = app.geometry()
        img = s.screenshot()
        cx, cy = geo.x + DIAL_CENTRE[0], geo.y + DIAL_CENTRE[1]
        for yy in range(cy - 49, cy + 50):
            for xx in range(cx - 49, cx + 50):
                if 33 <= math.hypot(xx - cx, yy - cy) <= 47 and img.px(xx, yy) != dial.px(xx, yy):
                    raise CheckFailed(f"the dial's rim at ({xx - geo.x}, {yy - geo.y}) shows "
                                      f"{img.px(xx, yy)}, was {dial.px(xx, yy)}: covered")
        other.terminate()
    g.step("an activated ordinary window over it stays below it", over_other_window)


def group_faces(g):
    app, s = g.app, g.s
    app.start_in_corner()

    def digital():
        app.menu("デジタル表示")
        geo = app.wait_geometry("digital face window", *corner_of(DIGITAL_SIZE), *DIGITAL_SIZE)
        ext = s.shape_extents(app.main)
        if ext != (140, 55, 3, 22):
            raise CheckFailed(f"shape extents {ext}, expected (140, 55, 3, 22) (w, h, x, y)")
        check_shape(visible_mask(s.screenshot(), geo), (3, 22, 140, 55), corner_cut=(8, 60),
                    full_rows=set(range(8, 47)), edge_rows=(126, 138))
        if not app.above():
            raise CheckFailed("_NET_WM_STATE_ABOVE lost: " + s.prop(app.main, "_NET_WM_STATE"))
    g.step("デジタル表示: a 150 x 130 window in the corner, shaped as a 140 x 55 rounded box",
           digital)

    def digits():
        geo = app.geometry()
        t, img = app.settled_face(lambda im, t: read_digits(im, geo), digits_expected,
                                  what="the digits")
        g.save(img, geo, "digital.png")
        return img
    img = g.step("the green digits show the fake time, hour without a leading zero", digits)

    def date_and_frame():
        geo = app.geometry()
        ox, oy = geo.x + CLIENT[0], geo.y + CLIENT[1]
        yellow = [(x, y) for y in range(55) for x in range(140)
                  if near(img.px(ox + x, oy + y), (255, 255, 0), 90)]
        # The band is the black box from (10, 10) to (132, 20), both corners included.
        outside = [p for p in yellow if not (10 <= p[0] <= 132 and 10 <= p[1] <= 20)]
        if outside:
            raise CheckFailed(f"yellow ink outside the date band at {outside[:3]}")
        xs = [p[0] for p in yellow]
        if len(yellow) < 60 or max(xs) - min(xs) < 80:
            raise CheckFailed(f"the date band holds {len(yellow)} yellow pixels over "
                              f"{max(xs) - min(xs) + 1 if xs else 0} px, expected a full date")
        for inset, colour in ((0, (0, 0, 255)), (1, (0, 0, 255)), (2, (0, 0, 0)),
                              (3, (32, 32, 32))):
            seen = img.px(ox + 70, oy + inset)
            if seen != colour:
                raise CheckFailed(f"frame ring {inset} is {seen}, expected {colour}")
    g.step("the yellow date stands in its band, the frame is blue", date_and_frame)

    def drag():
        geo = app.geometry()
        px, py = geo.x + CLIENT[0] + 100, geo.y + CLIENT[1] + 30
        s.xdotool("mousemove", px, py)
        s.xdotool("mousedown", 1)
        s.xdotool("mousemove_relative", "--", 30, 15)
        s.xdotool("mouseup", 1)
        moved = app.wait_geometry("after a drag of (30, 15)", geo.x + 40, geo.y + 20,
                                  *DIGITAL_SIZE)
        s.xdotool("mousemove_relative", "--", 5, 5)
        holds_for("a move without a button leaves the window", lambda: (
            (app.geometry().x, app.geometry().y) == (moved.x, moved.y),
            f"moved to {app.geometry()}"), 0.5)
    g.step("a left drag of (30, 15) px in one move moves the window by (40, 20)", drag)

    g.step("セットポジション puts it back in the corner", lambda: (
        app.menu("セットポジション"),
        app.wait_geometry("after セットポジション", *corner_of(DIGITAL_SIZE), *DIGITAL_SIZE)))

    def analog():
        app.menu("アナログ表示")
        app.wait_geometry("analog face window", *corner_of(ANALOG_SIZE), *ANALOG_SIZE)
        check_analog_shape(g)
        geo = app.geometry()
        app.settled_face(lambda im, t: dial_verdict(read_dial(im, geo), t),
                         lambda t: [], usable=clear_of_hands, what="the hands")
    g.step("アナログ表示: back to the 120 x 130 ellipse in the corner, hands right", analog)

    def own_threads():
        # Both faces and the menu have been painted in full, and the window behind the dial,
        # drawn on by the digital face, through the ellipse with the dial cut out of it: the
        # toolkit hands such a paint of many rows to a pool of threads, whose heaps outlive them.
        names = []
        for task in os.listdir(f"/proc/{app.proc.pid}/task"):
            try:
                with open(f"/proc/{app.proc.pid}/task/{task}/comm") as f:
                    names.append(f.read().strip())
            except FileNotFoundError:
                pass
        pooled = [n for n in names if "pool" in n.lower()]
        if pooled:
            raise CheckFailed(f"threads {sorted(names)}: a pool of painting threads was started")
    g.step("it paints on its own thread: no pool of painting threads", own_threads)


def group_calendar(g):
    app, s = g.app, g.s
    home = app.start_in_corner()
    year, month = app.start_at.year, app.start_at.month

    def calendar_window():
        return app.windows_named(r"^カレンダー$")

    def opens():
        app.menu("カレンダー表示")
        cal = wait_for("the calendar window appears", lambda: (
            len(found := calendar_window()) == 1, found or app.window_names()))[0]
        geo = wait_for("the calendar at its size", lambda: (
            s.geometry(cal).mapped and (s.geometry(cal).w, s.geometry(cal).h) == CALENDAR_SIZE,
            s.geometry(cal)))
        if app.geometry().mapped:
            raise CheckFailed("the clock window is still shown")
        if geo.x + geo.w != SCREEN_W:
            raise CheckFailed(f"calendar at {geo}: expected against the screen's right edge, "
                              "the clock being in the corner")
        ext = s.shape_extents(cal)
        if ext != (220, 170, 3, 22):
            raise CheckFailed(f"shape extents {ext}, expected (220, 170, 3, 22) (w, h, x, y)")
        return cal
    cal = g.step("カレンダー表示 hides the clock and opens the 230 x 230 calendar, shaped "
                 "220 x 170, against the right edge", opens)

    def grid_shows(y, m):
        geo = s.geometry(cal)
        exp = calendar_expected(y, m)
        last = [None]

        def probe():
            img = s.screenshot()
            last[0] = img
            diff = grid_difference(read_calendar(img, geo), exp, y, m)
            return diff is None, diff
        wait_for("the day grid", probe, timeout=5)
        return last[0], geo

    def first_month():
        img, geo = grid_shows(year, month)
        check_shape(visible_mask(img, geo), (3, 22, 220, 170), corner_cut=(120, 280),
                    full_rows=set(range(16, 155)), edge_rows=(170, 215))
        g.save(img, geo, "calendar.png")
    g.step(f"it shows the fake month {year}-{month:02}: days in their columns, Sundays red, "
           "Saturdays blue", first_month)

    def click_picture(x, y):
        geo = s.geometry(cal)
        s.xdotool("mousemove", geo.x + CLIENT[0] + x, geo.y + CLIENT[1] + y)
        s.xdotool("click", 1)

    nxt = (year + month // 12, month % 12 + 1)
    g.step(f"the next-month button shows {nxt[0]}-{nxt[1]:02}",
           lambda: (click_picture(168 + 8, 10 + 9), grid_shows(*nxt)))

    def closes():
        click_picture(192 + 7, 16 + 6)
        wait_for("the calendar closes", lambda: (not calendar_window(), "still open"))
        app.wait_geometry("the clock back at its place", home.x, home.y, home.w, home.h)
        wait_for("the clock kept above others", lambda: (app.above(), s.prop(
            app.main, "_NET_WM_STATE")))
        stack = s.stacking()
        if stack and stack[-1] != app.main:
            raise CheckFailed(f"the clock is not the top window: stacking {stack}")
    g.step("its close button closes it and brings the clock back, on top, where it was", closes)


def group_alarm(g):
    app, s = g.app, g.s
    home = app.start_in_corner()

    def alarm_window():
        return app.windows_named(r"^お知らせ機能設定$")

    def opens():
        app.menu("タイマーセット")
        win = wait_for("the alarm window appears", lambda: (
            len(found := alarm_window()) == 1, found or app.window_names()))[0]
        if app.geometry().mapped:
            raise CheckFailed("the clock window is still shown")
        wait_for("the alarm window at its size", lambda: (
            s.geometry(win).w >= 200 and s.geometry(win).h >= 113, s.geometry(win)))
        return win
    win = g.step("タイマーセット hides the clock and opens the alarm window", opens)

    def arm():
        geo = s.geometry(win)
        # The menu bar's first entry, タイマー, then its first item, Timer1.
        s.xdotool("mousemove", geo.x + 20, geo.y + 8)
        s.xdotool("click", 1)
        wait_for("the menu タイマー opens", lambda: (len(app.popups()) == 1,
                                                  f"{len(app.popups())} menus open"))
        s.xdotool("key", "Down")
        s.xdotool("key", "Return")
        wait_for("the menu closes", lambda: (not app.popups(), "still open"))
        if app.boxes():
            raise CheckFailed("a message box opened on choosing the slot")
        # The arm button この時間に知らせる spans the bottom of the window.
        s.xdotool("mousemove", geo.x + geo.w // 2, geo.y + geo.h - 12)
        s.xdotool("click", 1)
        box = wait_for("the confirmation box", lambda: (
            len(found := app.boxes()) == 1, found or app.window_names()))[0]
        s.xdotool("windowactivate", "--sync", box)
        s.xdotool("key", "Return")
        wait_for("the alarm window closes after the confirmation (else the slot was refused)",
                 lambda: (not alarm_window() and box not in app.boxes(), "still open"))
        return box
    confirm = g.step("Timer1 armed for the current minute with the prefilled date and time",
                     arm)

    def fires_once():
        app.wait_geometry("the clock back at its place", home.x, home.y, home.w, home.h)
        boxes = wait_for("the alarm's box", lambda: (
            bool(found := [b for b in app.boxes() if b != confirm]), found or
            app.window_names()), timeout=5)
        holds_for("the alarm shows one box", lambda: (
            len(app.boxes()) == 1, f"{len(app.boxes())} boxes"), 1.5)
        s.xdotool("windowactivate", "--sync", boxes[0])
        s.xdotool("key", "Return")
        wait_for("the alarm's box closes", lambda: (not app.boxes(), "still open"))
        holds_for("the slot fires only once", lambda: (
            not app.boxes(), f"{len(app.boxes())} boxes again"), 1.5)
        if not app.geometry().mapped:
            raise CheckFailed("the clock is not shown after the alarm")
    g.step("the alarm's box appears once, after the window has closed", fires_once)


def group_end(g):
    app, s = g.app, g.s
    app.start_in_corner()

    def farewell():
        app.menu("終了")
        boxes = wait_for("the farewell box", lambda: (
            len(found := app.boxes()) == 1, found or app.window_names()))
        holds_for("the program waits for the farewell box", lambda: (
            app.proc.poll() is None and len(app.boxes()) == 1,
            f"status {app.proc.poll()}, {len(app.boxes())} boxes"), 0.5)
        return boxes[0]
    box = g.step("終了 shows one farewell box and the program waits for it", farewell)

    g.step("closing it ends the program with status 0", lambda: app.close_farewell(box))


GROUPS = {
    # group: (what it drives, the fake instant it starts from)
    "window": (group_window, datetime.datetime(2001, 9, 15, 10, 9, 30)),
    "faces": (group_faces, datetime.datetime(2001, 9, 15, 9, 5, 3)),
    "calendar": (group_calendar, datetime.datetime(2001, 9, 15, 10, 9, 30)),
    "alarm": (group_alarm, datetime.datetime(2001, 9, 15, 7, 4, 5)),
    "end": (group_end, datetime.datetime(2001, 9, 15, 10, 9, 30)),
}


def run_group(name, fn, start, session, binary, keep=False, prepare=None):
    """Runs one group in its own session; returns None when it passes, else the failed check.
    `prepare` may add to the group what a file's groups need beyond the common ones."""
    print(f"{name}: velmo from {start} on a private X display", flush=True)
    try:
        session.start()
        print(f"  (display :{session.display}, {session.window_manager} running)", flush=True)
        group = Group(name, session, binary, start)
        if prepare:
            prepare(group)
        fn(group)
        return None
    except CheckFailed as e:
        if keep and session.display is not None:
            try:
                session.screenshot().write_png(os.path.join(session.dir, "failure.png"))
            except (CheckFailed, OSError, subprocess.SubprocessError):
                pass
        return str(e)
    finally:
        if keep:
            print(f"  logs kept in {session.dir}")
            session.own_dir = False
        session.stop()


def run_main(doc, groups, add_arguments=None, session_for=None, prepare=None):
    """The command line of an end-to-end file: runs the named groups, all by default, each
    in a session of its own. `groups` maps a name to (function, start instant, ...);
    `session_for(name, args)` makes a group's session (openbox by default), and
    `prepare(group, args)` hands a group what the file's own options say."""
    ap = argparse.ArgumentParser(description=doc.split("\n\n")[0])
    ap.add_argument("--velmo", required=True, help="the program to test")
    ap.add_argument("--keep", action="store_true", help="keep the session's logs")
    if add_arguments:
        add_arguments(ap)
    ap.add_argument("groups", nargs="*", help="groups to run (all by default): " +
                    ", ".join(groups))
    args = ap.parse_args()
    names = args.groups or list(groups)
    unknown = [n for n in names if n not in groups]
    if unknown:
        ap.error("unknown group: " + ", ".join(unknown))
    binary = os.path.abspath(args.velmo)
    if not os.access(binary, os.X_OK):
        print(f"FAIL: {binary} is not an executable program")
        return 1

    # A terminating signal (a test timeout) still stops everything that was started.
    def stop(signum, frame):
        raise SystemExit(128 + signum)
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGHUP, stop)

    failed = False
    for name in names:
        fn, start = groups[name][:2]
        session = session_for(name, args) if session_for else Session()
        reason = run_group(name, fn, start, session, binary, args.keep,
                           (lambda g: prepare(g, args)) if prepare else None)
        print(f"FAIL {name}: {reason}" if reason else f"PASS {name}", flush=True)
        failed = failed or bool(reason)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(run_main(__doc__, GROUPS))
