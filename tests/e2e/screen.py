# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

"""What the end-to-end tests read back from the screen: the clock's faces, the calendar's day
grid and the shapes of the windows in a screenshot, and the properties of the program's
windows (names, states, size hints, the active window), each the way a person or a desktop tool
could read it."""

import calendar
import math
import re

from xsession import ROOT_RGB, SCREEN_H, SCREEN_W, CheckFailed

TIME_NAME = re.compile(r"^(0|[1-9]|1\d|2[0-3]):([0-5]\d):([0-5]\d)$")

# Where the faces lie inside the clock window: the client area begins below the emulated frame
# and caption (3, 22); the dial is a picture at (1, 1) of the client area, centred on (49, 49).
CLIENT = (3, 22)
DIAL_CENTRE = (CLIENT[0] + 1 + 49, CLIENT[1] + 1 + 49)

ANALOG_SIZE = (120, 130)
DIGITAL_SIZE = (150, 130)
CALENDAR_SIZE = (230, 230)


def corner_of(size):
    """Where a window of that size rests in the screen's top-right corner."""
    return SCREEN_W - size[0], 0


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


def ink_name(p):
    """The ink a pixel of a day's number shows: the calendar ink whose blend with the panel
    comes nearest, or, when none comes near (another colour altogether), the pixel as #rrggbb."""
    def off_blend(ink):
        d = [b - a for a, b in zip(PANEL, ink)]
        t = max(0.0, min(1.0, sum((c - a) * e for c, a, e in zip(p, PANEL, d)) /
                         sum(e * e for e in d)))
        return sum((c - a - t * e) ** 2 for c, a, e in zip(p, PANEL, d)) ** 0.5
    name = min(CAL_INK, key=lambda n: off_blend(CAL_INK[n]))
    return name if off_blend(CAL_INK[name]) < 80 else "#%02x%02x%02x" % tuple(p)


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
                name = ink_name(p)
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


# --- the windows' properties -------------------------------------------------------------------

def iconic(s, win):
    return "Iconic" in s.prop(win, "WM_STATE")


def shown(s, win):
    """Mapped and not minimised."""
    geo = s.geometry(win)
    return bool(geo and geo.mapped and not iconic(s, win))


def on_screen(geo):
    return geo.x < SCREEN_W and geo.y < SCREEN_H and geo.x + geo.w > 0 and geo.y + geo.h > 0


def active_window(s):
    """The window the window manager has made active, or None."""
    r = s.run(["xdotool", "getactivewindow"], check=False)
    return int(r.stdout.strip()) if r.returncode == 0 and r.stdout.strip().isdigit() else None


def allowed_actions(s, win):
    return s.prop(win, "_NET_WM_ALLOWED_ACTIONS")


def fixed_size(s, win, what):
    """WM_NORMAL_HINTS hold a minimum and a maximum size, and they are the same."""
    hints = s.prop(win, "WM_NORMAL_HINTS")
    least = re.search(r"minimum size: (\d+) by (\d+)", hints)
    most = re.search(r"maximum size: (\d+) by (\d+)", hints)
    if not least or not most or least.groups() != most.groups():
        raise CheckFailed(f"{what} is not of a fixed size: {hints}")
