#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

"""End-to-end tests of the real clock on its own X server.

Each group starts a private Xvfb with openbox, runs velmo under libfaketime from a chosen
instant (the fake clock advances from there), drives it with the pointer and the keyboard only
(xdotool, driver.py) and reads the results back from window geometry, window properties and
screenshots (screen.py).
The first check that fails ends the group with one line: the check, what was expected and what
was seen.

    velmo_e2e.py --velmo build/velmo window faces calendar alarm end

VELMO_SCREENSHOTS=dir also writes the analog face, the digital face and the calendar as PNG
files into dir.
"""

import datetime
import math
import os
import sys

# The helper modules are imported from the source tree, which a test run must leave clean.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from driver import drag, open_xlogo  # noqa: E402
from runner import run_main  # noqa: E402
from screen import (ANALOG_SIZE, CLIENT, DIAL_CENTRE, DIGITAL_SIZE, calendar_expected,  # noqa: E402
                    check_shape, clear_of_hands, corner_of, dial_verdict, digits_expected,
                    grid_difference, near, parse_time, read_calendar, read_dial, read_digits,
                    visible_mask)
from xsession import SCREEN_W, CheckFailed, holds_for, wait_for  # noqa: E402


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
        other, logo = open_xlogo(s, "260x260-0+0")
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

    def dragged():
        geo = app.geometry()
        drag(s, geo.x + CLIENT[0] + 100, geo.y + CLIENT[1] + 30, 30, 15)
        moved = app.wait_geometry("after a drag of (30, 15)", geo.x + 40, geo.y + 20,
                                  *DIGITAL_SIZE)
        s.xdotool("mousemove_relative", "--", 5, 5)
        holds_for("a move without a button leaves the window", lambda: (
            (app.geometry().x, app.geometry().y) == (moved.x, moved.y),
            f"moved to {app.geometry()}"), 0.5)
    g.step("a left drag of (30, 15) px in one move moves the window by (40, 20)", dragged)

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

    def opens():
        cal = app.open_calendar()
        geo = app.calendar_sized(cal)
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

    nxt = (year + month // 12, month % 12 + 1)
    g.step(f"the next-month button shows {nxt[0]}-{nxt[1]:02}",
           lambda: (app.click(cal, CLIENT[0] + 168 + 8, CLIENT[1] + 10 + 9), grid_shows(*nxt)))

    def closes():
        app.close_calendar(cal)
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

    def opens():
        win = app.open_alarm_window(sized=False)
        if app.geometry().mapped:
            raise CheckFailed("the clock window is still shown")
        app.alarm_window_sized(win)
        return win
    win = g.step("タイマーセット hides the clock and opens the alarm window", opens)

    def arm():
        # The menu bar's first entry, タイマー, then its first item, Timer1; the arm button
        # この時間に知らせる with the date and time the window was opened with.
        app.choose_slot(win, 1)
        if app.boxes():
            raise CheckFailed("a message box opened on choosing the slot")
        box = app.fill_and_arm(win)
        app.confirm_armed(box, "the alarm window closes after the confirmation (else the slot "
                          "was refused)")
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
        app.answer(boxes[0], "the alarm's box")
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



if __name__ == "__main__":
    sys.exit(run_main(__doc__, GROUPS))
