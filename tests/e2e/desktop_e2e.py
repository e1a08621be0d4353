#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

"""End-to-end tests of the clock against a hostile desktop, on its own X server.

    desktop_e2e.py --velmo build/velmo minimise moves displays resetting_server
    desktop_e2e.py --velmo build/velmo --window-manager fluxbox minimise
    desktop_e2e.py --velmo build/velmo --window-manager mutter edges foreign_after_drag places

minimise: the window manager minimising the alarm window, the confirmation box and an alarm's
box (xdotool windowminimize) never leaves the program without a usable window: each comes back
as it was, the alarm window with what was typed into it; the alarm window has no task-bar button; where the window manager honours the program's hints (not
openbox, which offers minimising on every decorated window), none of them offers MINIMIZE.
moves: a move the program did not ask for (xdotool windowmove) becomes the clock's place, for
the drag, the calendar's left edge and the clock's return.
edges: the clock and the calendar dragged 60 px against the screen's right edge rest where the
window manager keeps them (mutter refuses the moves past it), and a drag of 6 px back moves them
at once by 8 px from there.
foreign_after_drag: after ten drags of (6, 0), xdotool windowmove onto a place they went through
is the clock's new place: the next drag moves from there, and the calendar lines up with it.
places: the clock starts in the top-right corner and comes back, near the top of the screen too,
where it stood after the calendar or the alarm window closes (fluxbox ignores the first placement
of a frameless window, and moves it to (0, 0)).
offscreen_place: moved past the screen's left edge by another program (fluxbox and xfwm4 allow
it), the clock comes back there after the calendar and the alarm window, and drags from there.
session_start: the window manager starts after the clock is shown, as in a session that starts
both: the clock rests in the top-right corner all the same.
hidpi: at QT_SCALE_FACTOR=1.5 and at Xft.dpi 192 the clock is larger by the scale and rests with
its right edge on the screen's, also after セットポジション.
displays: a display that accepts and never answers (also with the alarm signal blocked by whoever
starts the clock), a screen that does not exist, a dead display with the xcb platform forced and a
platform plugin that cannot load on a usable display (QT_QPA_PLATFORM=xcbx: the line gives the
toolkit's reason) each end within seconds with one line and status 1; with no DISPLAY at all the clock says so and how to give one, with status 1.
The command line: --help and --version print and end with 0 with no DISPLAY; an unknown option,
an argument, an option that would change the clock's look or place, an X option on another
platform and a -display that names a dead display each end with one line naming it, status 1;
DISPLAY=:dead velmo -display :N shows the clock on :N; the toolkit's X options reach it (-name
names the window's class); velmo -platform offscreen starts with no DISPLAY.
resetting_server: a fresh X server that resets when its last client leaves (as Xorg and Xvfb do
by default), then mutter and the clock at once: the server's audit log shows the display check's
connection open until the toolkit's has opened (closed before, the server could reset between
the two and the toolkit's connection was lost), and the clock shows. The test touches the
server only once the clock has shown.
repaints (soak): the clock under a fake clock twenty times as fast, so that every 50 ms tick
repaints; the heap in use after 3300 repaints against the heap after the first 300, read by a
probe library loaded beside the program (--heap-probe), which reads mallinfo2 on SIGUSR1 from a
thread of its own. A probe outside the program keeps the program free of test hooks, and unlike
a debugger attached from outside it never stops the program inside the allocator.
openings (soak): 300 openings and closings of the calendar and of the alarm window through
the menu, the close button and Alt+F4; resident memory before and after.
"""

import datetime
import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from driver import ALARM_YEAR, Velmo, drag, fake_clock  # noqa: E402
from runner import run_main  # noqa: E402
from screen import (ANALOG_SIZE, CALENDAR_SIZE, DIAL_CENTRE, allowed_actions,  # noqa: E402
                    corner_of, fixed_size, iconic)
from xsession import (SCREEN_W, WINDOW_MANAGERS, CheckFailed, Session,  # noqa: E402
                      claim_display, faketime_library, holds_for,
                      release_display, wait_for)

# Window managers that take the program's word that a window offers no minimising.
HONOURS_ALLOWED_ACTIONS = {"fluxbox"}


def back_within_a_second(app, win, what):
    """After a minimise request: the window is shown and not iconic within a second."""
    s = app.s
    wait_for(f"{what} back on the screen", lambda: (
        bool(s.geometry(win) and s.geometry(win).mapped and not iconic(s, win)),
        f"{s.geometry(win)}, {s.prop(win, 'WM_STATE').splitlines()[1:2]}"), timeout=1.0)


def menu_still_opens(app):
    """The program is usable: the clock's pop-up menu opens and closes again."""
    app.open_menu()
    app.s.xdotool("key", "Escape")
    app.wait_menus(0, "the menu closes")


def no_minimize_offered(g, win, what):
    if g.s.window_manager not in HONOURS_ALLOWED_ACTIONS:
        return
    actions = allowed_actions(g.s, win)
    if "MINIMIZE" in actions:
        raise CheckFailed(f"{what} offers minimising: {actions}")


def group_minimise(g):
    app, s = g.app, g.s
    # Shown and at rest in its corner (under fluxbox, which first puts it at (0, 0), that takes
    # a moment): the menu is opened on the face.
    app.start_in_corner()

    def hints():
        win = app.open_alarm_window()
        state = wait_for("_NET_WM_STATE_SKIP_TASKBAR on the alarm window", lambda: (
            "_NET_WM_STATE_SKIP_TASKBAR" in (st := s.prop(win, "_NET_WM_STATE")), st))
        del state
        fixed_size(s, win, "the alarm window")
        no_minimize_offered(g, win, "the alarm window")
        return win
    win = g.step("the alarm window has a fixed size and no task-bar button"
                 + (" and offers no minimising" if s.window_manager in HONOURS_ALLOWED_ACTIONS
                    else ""), hints)

    def minimise_alarm_window():
        # Letters in the year box: the arm button then answers with the box for a text that is
        # no number, and the window stays open. Had the window come back afresh, the year would
        # be prefilled, and the arm button would be accepted and close it.
        app.choose_slot(win, 1)
        app.type_into(*app.alarm_point(win, ALARM_YEAR), "abc")
        s.xdotool("windowminimize", win)
        time.sleep(0.2)
        back_within_a_second(app, win, "the alarm window")
        if win not in app.alarm_window():
            raise CheckFailed("the alarm window closed: " + app.window_names())
        before = app.boxes()
        app.press_arm(win)
        box = wait_for("a box after the arm button", lambda: (
            bool(new := [b for b in app.boxes() if b not in before]), new))[0]
        app.answer(box, "the box")
        holds_for("the alarm window stays open (the letters were still in the year box)", lambda: (
            win in app.alarm_window(), app.window_names()), 0.5)
    g.step("minimising the alarm window brings it back within a second with what was typed",
           minimise_alarm_window)

    def confirmation():
        w = win
        # The menu タイマー, its item Timer1, then the arm button along the window's bottom.
        app.choose_slot(w, 1)
        box = app.fill_and_arm(w)
        transient = s.prop(box, "WM_TRANSIENT_FOR")
        if f"{w:#x}" not in transient:
            raise CheckFailed(f"the box is not transient for the alarm window {w:#x}: {transient}")
        fixed_size(s, box, "the confirmation box")
        no_minimize_offered(g, box, "the confirmation box")
        s.xdotool("windowminimize", box)
        time.sleep(0.2)
        back_within_a_second(app, box, "the confirmation box")
        back_within_a_second(app, w, "the alarm window under it")
        app.confirm_armed(box)
        return box
    confirm = g.step("the confirmation box, minimised, is back within a second and still "
                     "answers; the alarm window with it", confirmation)

    def alarm_box():
        box = wait_for("the alarm's box", lambda: (
            bool(found := [b for b in app.boxes() if b != confirm]), found),
            timeout=65)[0]
        no_minimize_offered(g, box, "the alarm's box")
        s.xdotool("windowminimize", box)
        time.sleep(0.2)
        back_within_a_second(app, box, "the alarm's box")
        app.answer(box, "the alarm's box")
        wait_for("the clock shown", lambda: (bool(app.geometry().mapped), app.geometry()))
        menu_still_opens(app)
    g.step("the alarm's box, minimised, is back within a second; closed, the clock is usable",
           alarm_box)


def group_moves(g):
    app, s = g.app, g.s
    app.start_in_corner()

    def moved_by_tool():
        s.xdotool("windowmove", app.main, 300, 300)
        return app.wait_geometry("after xdotool windowmove", 300, 300, 120, 130, timeout=5)
    g.step("xdotool windowmove puts the clock at (300, 300)", moved_by_tool)

    def dragged():
        time.sleep(0.3)
        drag(s, *app.face_point(), 6, 0, rest=0.2)

        def probe():
            geo = app.geometry()
            return abs(geo.x - 308) <= 1 and abs(geo.y - 300) <= 1, geo
        wait_for("the clock at (308, 300) +- 1 after a drag of (6, 0)", probe, timeout=5)
        holds_for("the clock stays there", probe, 0.5)
    g.step("a left drag of (6, 0) moves it by (8, 0) from where it really is", dragged)

    def calendar():
        s.xdotool("windowmove", app.main, 300, 300)
        app.wait_geometry("moved back by xdotool", 300, 300, 120, 130, timeout=5)
        time.sleep(0.3)
        cal = app.open_calendar()
        wait_for("the calendar's left edge on the clock's, x = 300", lambda: (
            (geo := s.geometry(cal)).mapped and geo.x == 300, geo))
        app.close_calendar(cal)
        app.wait_geometry("the clock back where it really was", 300, 300, 120, 130)
    g.step("the calendar lines up with the clock at x = 300 and its close button brings the "
           "clock back to (300, 300)", calendar)


def resting(app, what, win=None, still=0.6, timeout=10):
    """Waits until a window of the program (the clock by default) stands still, mapped, for
    `still` seconds; returns its geometry."""
    s = app.s
    win = win or app.main
    last = [None, time.monotonic()]

    def probe():
        app.alive()
        geo = s.geometry(win)
        now = time.monotonic()
        key = geo and (geo.mapped, geo.x, geo.y)
        if key != last[0]:
            last[0], last[1] = key, now
        return bool(geo and geo.mapped and now - last[1] >= still), geo
    return wait_for(f"{what} at rest", probe, timeout=timeout)


def small_drag(app, x, y, dx, dy=0):
    """A left drag of (dx, dy) in one move from (x, y), after a move there without a button (the
    program takes its reference point from the last move it saw)."""
    s = app.s
    s.xdotool("mousemove", x, y)
    time.sleep(0.2)
    s.xdotool("mousemove", x + 1, y)
    time.sleep(0.1)
    s.xdotool("mousedown", 1)
    s.xdotool("mousemove_relative", "--", dx, dy)
    s.xdotool("mouseup", 1)


def dragged_back_at_once(app, win, point, what):
    """From where the window really rests, a drag of (-6, 0) moves it by (-8, 0) at once."""
    s = app.s
    rest = resting(app, what, win)
    px, py = point(rest)
    small_drag(app, px, py, -6)
    want = rest.x - 8
    wait_for(f"{what} at x = {want} (from {rest.x}) after a drag of (-6, 0)", lambda: (
        abs(s.geometry(win).x - want) <= 1 and s.geometry(win).y == rest.y, s.geometry(win)),
        timeout=3)


def drag_right_in_steps(s, x, y):
    """A left drag from (x, y) in ten moves of 6 px to the right: the pointer rests on the point
    first and moves by a pixel, so that the window takes the grab point before the button goes
    down."""
    s.xdotool("mousemove", x, y)
    time.sleep(0.2)
    s.xdotool("mousemove", x + 1, y)
    time.sleep(0.1)
    s.xdotool("mousedown", 1)
    for _ in range(10):
        s.xdotool("mousemove_relative", "--", 6, 0)
        time.sleep(0.03)
    s.xdotool("mouseup", 1)


def group_edges(g):
    """Drags against the screen's right edge. A window manager that keeps windows on the screen
    refuses or clamps the program's moves beyond it; one that does not lets the window go past.
    Either way the window rests somewhere, and a drag back moves it at once from there."""
    app, s = g.app, g.s
    corner = app.start_in_corner()

    def clock_against_the_edge():
        x, y = app.face_point()
        drag_right_in_steps(s, x, y)
        rest = resting(app, "the clock dragged against the edge")
        print(f"    the clock rests at x = {rest.x} (the corner: {corner.x})", flush=True)
        dragged_back_at_once(app, app.main, lambda geo: (
            geo.x + DIAL_CENTRE[0] - 12, geo.y + DIAL_CENTRE[1] + 12), "the clock")
    g.step("the clock dragged 60 px against the right edge, then 6 px back, moves at once",
           clock_against_the_edge)

    def calendar_against_the_edge():
        app.menu("セットポジション")
        app.wait_geometry("the clock in the corner", corner.x, corner.y, corner.w, corner.h)
        cal = app.open_calendar()
        geo = resting(app, "the calendar", cal)
        if geo.x + geo.w != SCREEN_W:
            raise CheckFailed(f"the calendar opened from the corner at {geo}: not against the "
                              "right edge")
        # The month's picture, below the boxes and the buttons.
        px, py = geo.x + 3 + 60, geo.y + 22 + 120
        drag_right_in_steps(s, px, py)
        rest = resting(app, "the calendar dragged against the edge", cal)
        print(f"    the calendar rests at x = {rest.x} (it opened at {geo.x})", flush=True)
        dragged_back_at_once(app, cal, lambda g2: (g2.x + 3 + 60, g2.y + 22 + 120),
                             "the calendar")
    g.step("the calendar dragged 60 px against the right edge, then 6 px back, moves at once",
           calendar_against_the_edge)


def group_foreign_after_drag(g):
    """A window manager's move onto a place a drag went through is the window's new place: the
    drag's moves, which the server never answers one by one, are no longer expected back."""
    app, s = g.app, g.s
    app.start_in_corner()
    resting(app, "the clock in the corner", still=0.3)
    s.xdotool("windowmove", app.main, 300, 300)
    app.wait_geometry("after xdotool windowmove", 300, 300, *ANALOG_SIZE, timeout=5)

    def drag_along():
        # Ten drags of (6, 0), each a move of (8, 0): the clock goes through 308, 316, ... 380.
        for i in range(10):
            geo = resting(app, f"the clock before drag {i + 1}", still=0.3)
            small_drag(app, geo.x + DIAL_CENTRE[0] - 12, geo.y + DIAL_CENTRE[1] + 12, 6)
            app.wait_geometry(f"after drag {i + 1}", 300 + 8 * (i + 1), 300, *ANALOG_SIZE,
                              timeout=3)
    g.step("ten drags of (6, 0) take the clock from (300, 300) to (380, 300)", drag_along)

    def foreign_onto_the_path():
        resting(app, "the clock after the drags")
        s.xdotool("windowmove", app.main, 316, 300)
        app.wait_geometry("after xdotool windowmove onto the drag's path", 316, 300,
                          *ANALOG_SIZE, timeout=5)
        small_drag(app, 316 + DIAL_CENTRE[0] - 12, 300 + DIAL_CENTRE[1] + 12, 6)
        app.wait_geometry("the clock moved by 8 from where it really was", 324, 300,
                          *ANALOG_SIZE, timeout=3)
        holds_for("it stays there", lambda: (
            (app.geometry().x, app.geometry().y) == (324, 300), app.geometry()), 0.6)
    g.step("xdotool windowmove to (316, 300), then a drag of (6, 0): the clock at (324, 300)",
           foreign_onto_the_path)

    def back_after_the_calendar():
        cal = app.open_calendar()
        wait_for("the calendar's left edge on the clock's, x = 324", lambda: (
            (geo := s.geometry(cal)).mapped and geo.x == 324, geo))
        app.close_calendar(cal)
        app.wait_geometry("the clock back where it really was", 324, 300, *ANALOG_SIZE)
    g.step("the calendar lines up with the clock at x = 324 and its close brings the clock "
           "back to (324, 300)", back_after_the_calendar)


def group_places(g):
    """A place the program asks for is where the window comes to rest, also on a window manager
    that ignores a frameless window's first placement (fluxbox): the corner at the start, and
    the clock's place when it comes back after the calendar or the alarm window, near the top
    of the screen too."""
    app, s = g.app, g.s
    corner = g.step("the clock starts in the top-right corner", app.start_in_corner)
    g.step("it stays there", lambda: holds_for("the clock in the corner", lambda: (
        (app.geometry().x, app.geometry().y) == (corner.x, corner.y), app.geometry()), 1.0))

    def near_the_top():
        small_drag(app, *app.face_point(), -300, 6)
        return app.wait_geometry("after a drag of (-300, 6)", corner.x - 400, 8, *ANALOG_SIZE,
                                 timeout=5)
    home = g.step("dragged to (x - 400, 8), near the top", near_the_top)

    def after_calendar():
        cal = app.open_calendar()
        wait_for("the calendar shown", lambda: (
            bool((gg := s.geometry(cal)) and gg.mapped and gg.w == CALENDAR_SIZE[0]), gg))
        app.close_calendar(cal)
        app.wait_geometry("the clock back where it stood", home.x, home.y, *ANALOG_SIZE)
        holds_for("it stays there", lambda: (
            (app.geometry().x, app.geometry().y) == (home.x, home.y), app.geometry()), 0.8)
    g.step("after the calendar closes the clock is back at its place", after_calendar)

    g.step("after the alarm window closes the clock is back at its place",
           lambda: back_after_alarm_window(app, s, (home.x, home.y), "where it stood"))


def back_after_alarm_window(app, s, place, where):
    """Opens the alarm window, closes it through the window manager (wmctrl), and waits for the
    clock back at `place` (x, y), where it stays."""
    win = app.open_alarm_window(sized=False)
    wait_for("the alarm window shown", lambda: (bool((gg := s.geometry(win)) and gg.mapped), gg))
    s.run(["wmctrl", "-i", "-c", hex(win)])
    wait_for("the alarm window closes", lambda: (not app.alarm_window(), app.window_names()))
    app.wait_geometry(f"the clock back {where}", *place, *ANALOG_SIZE)
    holds_for("it stays there", lambda: (
        (app.geometry().x, app.geometry().y) == tuple(place), app.geometry()), 0.8)


def group_offscreen_place(g):
    """A place off the screen's edge that the window manager allows (fluxbox, xfwm4: a move by
    another program) is the clock's place like any other: the calendar opens there, and the
    clock comes back there after the calendar and after the alarm window; a drag moves it from
    there."""
    app, s = g.app, g.s
    app.start_in_corner()
    place = (-40, 500)

    def moved_off():
        resting(app, "the clock in the corner", still=0.3)
        s.xdotool("windowmove", app.main, *place)
        return app.wait_geometry("after xdotool windowmove", *place, *ANALOG_SIZE, timeout=5)
    g.step(f"xdotool windowmove puts the clock at {place}, past the left edge", moved_off)

    def after_calendar():
        cal = app.open_calendar()
        wait_for(f"the calendar's left edge on the clock's, x = {place[0]}", lambda: (
            bool((geo := s.geometry(cal)) and geo.mapped and geo.x == place[0]), geo))
        app.close_calendar(cal)
        app.wait_geometry("the clock back where it was", *place, *ANALOG_SIZE)
        holds_for("it stays there", lambda: (
            (app.geometry().x, app.geometry().y) == place, app.geometry()), 0.8)
    g.step("the calendar opens at x = -40 and its close brings the clock back there",
           after_calendar)

    g.step("after the alarm window closes the clock is back at (-40, 500)",
           lambda: back_after_alarm_window(app, s, place, "where it was"))

    def drag_from_there():
        small_drag(app, place[0] + DIAL_CENTRE[0] - 12, place[1] + DIAL_CENTRE[1] + 12, 6)
        app.wait_geometry("a drag of (6, 0) from there", place[0] + 8, place[1], *ANALOG_SIZE,
                          timeout=3)
    g.step("a drag of (6, 0) moves it by 8 from there", drag_from_there)


class LateWindowManagerSession(Session):
    """A session whose window manager starts after the clock (a session that starts both at
    once): the X server alone at first; the group starts the window manager."""

    def _start_window_manager(self):
        pass

    def start_window_manager(self):
        Session._start_window_manager(self)


def group_session_start(g):
    """The clock started before the window manager, which starts as soon as the clock's window
    is shown: the clock comes to rest in the top-right corner all the same."""
    app, s = g.app, g.s
    app.launch()
    app.find_main()
    g.step(f"{s.window_manager} starts after the clock is shown", s.start_window_manager)
    corner = g.step("the clock rests in the top-right corner", lambda: app.wait_geometry(
        "the clock", *corner_of(ANALOG_SIZE), *ANALOG_SIZE))
    g.step("it stays there", lambda: holds_for("the clock in the corner", lambda: (
        (app.geometry().x, app.geometry().y) == (corner.x, corner.y), app.geometry()), 1.0))
    g.step("a drag of (-6, 0) moves it by 8 from there", lambda: dragged_back_at_once(
        app, app.main, lambda geo: (geo.x + DIAL_CENTRE[0] - 12, geo.y + DIAL_CENTRE[1] + 12),
        "the clock"))


def group_hidpi(g):
    """At 150 % (QT_SCALE_FACTOR) and at 192 dpi (Xft.dpi, what desktops set at 200 %) the clock
    is as many device pixels larger and rests with its right edge on the screen's: twips count
    logical pixels, and the corner is reckoned in them."""
    app, s = g.app, g.s

    def at_scale(what, scale, extra):
        app.launch(extra=extra)
        app.find_main()
        w, h = round(ANALOG_SIZE[0] * scale), round(ANALOG_SIZE[1] * scale)

        def in_corner():
            app.alive()
            geo = app.geometry()
            # The toolkit asks for a resize step of two device pixels at 150 %, by which most
            # window managers round an odd height (195) to the next step.
            return bool(geo and geo.mapped and (geo.x, geo.y, geo.w) == (SCREEN_W - w, 0, w)
                        and abs(geo.h - h) <= 1), geo
        geo = wait_for(f"the clock at {what}: {w} px wide, its right edge on the screen's "
                       f"({SCREEN_W})", in_corner)
        holds_for("it stays there", lambda: (
            (app.geometry().x, app.geometry().y) == (geo.x, geo.y), app.geometry()), 0.8)
        # The corner again after a drag: セットポジション puts it back there.
        drag(s, *app.face_point(), -60, 60)
        wait_for("moved by the drag", lambda: (app.geometry().x < geo.x, app.geometry()),
                 timeout=5)
        app.menu("セットポジション")
        wait_for("after セットポジション, in the corner again", in_corner)
        app.stop()
        return geo

    g.step("QT_SCALE_FACTOR=1.5: a 180 px wide clock in the top-right corner, also after "
           "セットポジション", lambda: at_scale("150 %", 1.5, {"QT_SCALE_FACTOR": "1.5"}))

    def dpi_192():
        xr = os.path.join(s.dir, "Xresources")
        with open(xr, "w") as f:
            f.write("Xft.dpi: 192\n")
        s.run(["xrdb", "-nocpp", "-merge", xr])
        return at_scale("192 dpi", 2, {})
    g.step("Xft.dpi 192: a 240 x 260 clock in the top-right corner, also after セットポジション",
           dpi_192)


def run_display_case(velmo, env, what, blocked=(), args=()):
    """Runs the clock to its end; `blocked`: signals it inherits blocked from whoever starts it,
    `args` its command line."""
    started = time.monotonic()
    try:
        r = subprocess.run([velmo, *args], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                           text=True, timeout=10,
                           preexec_fn=(lambda: signal.pthread_sigmask(signal.SIG_BLOCK, blocked))
                           if blocked else None)
    except subprocess.TimeoutExpired:
        raise CheckFailed(f"{what}: still running after 10 s") from None
    took = time.monotonic() - started
    lines = [ln for ln in r.stderr.splitlines() if ln.strip()]
    if r.returncode != 1:
        raise CheckFailed(f"{what}: status {r.returncode}, expected 1; output: {r.stderr!r}")
    if len(lines) != 1 or not lines[0].startswith("velmo: "):
        raise CheckFailed(f"{what}: expected one line starting 'velmo: ', got {r.stderr!r}")
    if took > 6:
        raise CheckFailed(f"{what}: took {took:.1f} s")
    return lines[0], took


def group_displays(g):
    s = g.s
    velmo = g.app.binary

    def env_for(display, qpa=None):
        env = s.base_env()
        env["DISPLAY"] = display
        env.pop("QT_QPA_PLATFORM", None)
        if qpa:
            env["QT_QPA_PLATFORM"] = qpa
        return env

    def silent_server():
        # A socket that accepts every connection and never says a word, where an X server's
        # socket would be, on a display number held by its lock file as a server holds it.
        d = tempfile.mkdtemp(prefix="velmo-silent-")
        n = claim_display()
        path = f"/tmp/.X11-unix/X{n}"
        srv = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        bound = False
        try:
            srv.bind(path)
            bound = True
            srv.listen(8)
            said = []
            # The wait is bounded also when whoever starts the clock blocks the timer's signal.
            for what, blocked in (("a socket that never answers", ()),
                                  ("the same, started with SIGALRM blocked", {signal.SIGALRM})):
                line, took = run_display_case(velmo, env_for(f":{n}"), what, blocked)
                if "does not answer" not in line:
                    raise CheckFailed(f"{what}: unexpected message {line!r}")
                said.append(f"{line} ({took:.1f} s)")
            return "; ".join(said)
        finally:
            srv.close()
            if bound:
                os.unlink(path)
            release_display(n)
            os.rmdir(d)
    print("   ", g.step("a socket that accepts and never answers", silent_server))

    def no_such_screen():
        line, took = run_display_case(velmo, env_for(f":{s.display}.5"), "screen 5")
        if "no such screen" not in line:
            raise CheckFailed(f"unexpected message {line!r}")
        return f"{line} ({took:.1f} s)"
    print("   ", g.step(f"a screen that does not exist (:{s.display}.5)", no_such_screen))

    def dead_display_xcb():
        # A number no server holds, its lock file held here so that no session started beside
        # this one can take it meanwhile.
        n = claim_display()
        try:
            line, took = run_display_case(velmo, env_for(f":{n}", "xcb"), "a dead display with xcb")
        finally:
            release_display(n)
        # The toolkit fails on it as fast as the clock's own check, and the check's line,
        # which says why, is the one shown.
        if "cannot be opened" not in line:
            raise CheckFailed(f"unexpected message {line!r}")
        return f"{line} ({took:.1f} s)"
    print("   ", g.step("a dead display with QT_QPA_PLATFORM=xcb forced", dead_display_xcb))

    def plugin_that_cannot_load():
        # The display is fine; the platform plugin named does not exist. The line gives the
        # toolkit's own reason, which names the plugin, not a display problem.
        line, took = run_display_case(velmo, env_for(f":{s.display}", "xcbx"), "QT_QPA_PLATFORM=xcbx")
        if '"xcbx"' not in line or "display" in line.split('"xcbx"')[0]:
            raise CheckFailed(f"unexpected message {line!r}")
        return f"{line[:100]}... ({took:.1f} s)"
    print("   ", g.step("a platform plugin that cannot load on a usable display", plugin_that_cannot_load))

    def no_display():
        env = s.base_env()
        env.pop("DISPLAY", None)
        env.pop("QT_QPA_PLATFORM", None)
        try:
            r = subprocess.run([velmo], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                               text=True, timeout=10)
        except subprocess.TimeoutExpired:
            raise CheckFailed("no DISPLAY: still running after 10 s") from None
        want = ("velmo: no X display to show the clock on (DISPLAY is not set).\n"
                "Start it from a desktop session, or set DISPLAY.\n")
        if r.returncode != 1 or r.stderr != want:
            raise CheckFailed(f"no DISPLAY: status {r.returncode}, output {r.stderr!r}")
        return r.stderr.splitlines()[0]
    print("   ", g.step("no DISPLAY", no_display))

    def help_and_version():
        # They need no display, print on the standard output and end with 0.
        env = s.base_env()
        env.pop("DISPLAY", None)
        said = []
        for args, start in ((["--help"], "Usage: velmo [options]\n"), (["-h"], "Usage: velmo"),
                            (["--version"], "velmo "), (["-v"], "velmo ")):
            r = subprocess.run([velmo, *args], env=env, stdin=subprocess.DEVNULL,
                               capture_output=True, text=True, timeout=10)
            if r.returncode != 0 or r.stderr or not r.stdout.startswith(start):
                raise CheckFailed(f"{args}: status {r.returncode}, output {r.stdout[:80]!r}, "
                                  f"errors {r.stderr!r}")
            said.append(r.stdout.splitlines()[0])
        if "-display" not in subprocess.run([velmo, "--help"], env=env, capture_output=True,
                                            text=True, timeout=10).stdout:
            raise CheckFailed("--help does not list -display")
        return "; ".join(said[1:3])
    print("   ", g.step("--help and --version with no DISPLAY", help_and_version))

    def refused_command_lines():
        # Each ends at once with one line that names what was wrong, before any window.
        dead = f":{900 + os.getpid() % 99}"
        said = []
        for args, named in ((["--bogus"], "'bogus'"), (["anything"], "'anything'"),
                            (["-geometry", "80x80+0+0"], "-geometry"),
                            (["-platform", "offscreen", "-nograb"], "-nograb"),
                            # The display the command line names is the one checked.
                            (["-display", dead], f"{dead} cannot be opened")):
            line, _ = run_display_case(velmo, env_for(f":{s.display}"), " ".join(args),
                                       args=args)
            if named not in line:
                raise CheckFailed(f"{args}: the line does not name {named}: {line!r}")
            said.append(line)
        return "; ".join(said[:3])
    print("   ", g.step("unknown options and arguments are refused in one line", refused_command_lines))

    def display_option():
        # DISPLAY names a dead display; -display names the session's, where the clock shows.
        g.app.launch(args=["-display", f":{s.display}"],
                     extra={"DISPLAY": ":dead", "QT_QPA_PLATFORM": None})
        try:
            g.app.find_main()
        finally:
            g.app.stop()
    g.step("DISPLAY=:dead velmo -display :N shows the clock on :N", display_option)

    def toolkit_options_on_x():
        # The toolkit takes its X options (one it left would end the program with a line):
        # -name names the windows' class.
        g.app.launch(args=["-platform", "xcb", "-name", "velmo-e2e", "-nograb", "-session", "e2e_1",
                           "--platformtheme=none", "-widgetcount"])
        try:
            cls = s.prop(g.app.find_main(), "WM_CLASS")
            if '"velmo-e2e"' not in cls:
                raise CheckFailed(f"-name velmo-e2e: the clock's class is {cls!r}")
        finally:
            g.app.stop()
        return cls
    print("   ", g.step("the toolkit's own options reach it", toolkit_options_on_x))

    def platform_option():
        # No display at all, and the platform the command line names is not X: the clock starts
        # there. That platform cannot shape a window and says so, once the toolkit has started
        # and the clock's window is built: the sign it runs.
        env = s.base_env()
        env.pop("DISPLAY", None)
        p = s.spawn("velmo-offscreen", [velmo, "-platform", "offscreen"], env=env)
        try:
            wait_for("the clock's window is built offscreen", lambda: (
                p.poll() is None and "window masks" in s.log_tail("velmo-offscreen"),
                f"status {p.poll()}: {s.log_tail('velmo-offscreen')!r}"), timeout=30)
        finally:
            p.terminate()
            p.wait(timeout=10)
            s.procs[:] = [(n, q) for n, q in s.procs if q is not p]
    g.step("velmo -platform offscreen with no DISPLAY starts", platform_option)


def group_resetting_server(g):
    """The clock started together with mutter on a fresh server that resets when its last client
    leaves, as Xvfb and Xorg do by default. The display check's connection must stay open until
    the toolkit has its own: closed before, it was the server's only client, the server reset,
    and the toolkit's connection was lost in the reset on a busy machine ("could not connect to
    display"). The server's audit log shows the order of the clock's connections, on a quiet
    machine as on a busy one, so one start tells."""
    velmo = g.app.binary

    def start():
        s = Session(window_manager="mutter", resets=True)
        try:
            s.start(with_window_manager=False)
            s.spawn("mutter", WINDOW_MANAGERS["mutter"])
            p = Velmo(s, velmo, g.app.start_at).launch(clock={})
            # Until the clock has shown, the test does not touch the server: a client of its own
            # that came and went would reset it, one that stayed would keep it from resetting.
            log = os.path.join(s.dir, f"Xvfb-{s.display}.log")

            def events():
                """The clock's connections in the audit log: (client, 'connected'|'disconnected')."""
                text = open(log).read()
                mine = set(re.findall(rf"client (\d+) connected from .*pid={p.pid} \)", text))
                return [(c, what) for c, what in
                        re.findall(r"client (\d+) (connected|disconnected)", text) if c in mine]
            wait_for("the clock connects twice, or ends", lambda: (
                p.poll() is not None or sum(w == "connected" for _, w in events()) >= 2,
                events()), timeout=60)
            if p.poll() is None:
                wait_for("the clock shows, or ends", lambda: (
                    p.poll() is not None or bool(s.visible_windows(p.pid)), "neither"),
                    timeout=60)
            if p.poll() is not None:
                raise CheckFailed(f"the clock ended, status {p.returncode}: {s.log_tail('velmo', 2)}")
            seen = events()
            # The first connection is the check's, the second the toolkit's (a number may be
            # given again once its client has gone, so the order counts, not the numbers).
            opened = [i for i, (_, w) in enumerate(seen) if w == "connected"]
            check = seen[opened[0]][0]
            closed = [i for i, e in enumerate(seen) if e == (check, "disconnected")]
            if closed and closed[0] < opened[1]:
                raise CheckFailed(f"the check's connection closed before the toolkit's opened: {seen}")
            return f"connections in order {seen}"
        finally:
            s.stop()
    print("   ", g.step("started beside mutter on a server that resets, the check's connection "
                        "stays until the toolkit has its own, and the clock shows", start))


def heap_reader(app, path):
    """The heap in use in the running clock, read by the probe on SIGUSR1."""
    def read():
        before = open(path).read().split() if os.path.exists(path) else []
        os.kill(app.proc.pid, signal.SIGUSR1)
        lines = wait_for("the heap probe answers", lambda: (
            len(now := (open(path).read().split() if os.path.exists(path) else [])) > len(before),
            now), timeout=5)
        return int(lines[-1])
    return read


def fake_seconds(app):
    t = app.time_now()
    return None if t is None else t[0] * 3600 + t[1] * 60 + t[2]


def group_repaints(g):
    app, s = g.app, g.s
    probe = g.heap_probe
    if not probe or not os.path.exists(probe):
        raise CheckFailed(f"the heap probe library is missing: {probe!r} (--heap-probe)")
    heap_file = os.path.join(s.dir, "heap.txt")
    # Twenty fake seconds a second: every 50 ms tick falls in a new second and repaints.
    app.launch(clock=fake_clock(app.start_at, 20), extra={
        "LD_PRELOAD": faketime_library() + ":" + probe, "VELMO_HEAP_FILE": heap_file})
    app.find_main()
    start = fake_seconds(app)
    heap = heap_reader(app, heap_file)

    def after(repaints):
        wait_for(f"{repaints} repaints", lambda: (
            (fake_seconds(app) or start) - start >= repaints, fake_seconds(app)),
            timeout=repaints / 20 * 1.5 + 10)
        # The least of a few readings: a passing allocation of another thread may be counted.
        return min(heap() for _ in range(3))

    first = g.step("the heap after the first 300 repaints", lambda: after(300))
    print(f"    heap in use {first} bytes", flush=True)

    def later():
        last = after(3300)
        grown = last - first
        per_repaint = grown / 3000
        print(f"    heap in use {last} bytes: {grown:+d} over 3000 repaints, "
              f"{per_repaint:+.2f} bytes a repaint, {per_repaint * 86400:+.0f} bytes a day "
              "at one repaint a second", flush=True)
        if grown > SOAK_HEAP_BOUND:
            raise CheckFailed(f"the heap grew by {grown} bytes over 3000 repaints "
                              f"(bound {SOAK_HEAP_BOUND})")
    g.step("the heap after 3300 repaints is within a small bound of it", later)


# The toolkit's caches settle within the first few hundred frames; what may still move after
# them is the allocator's own bookkeeping of a few blocks.
SOAK_HEAP_BOUND = 16 * 1024


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise CheckFailed("no VmRSS for the clock")


def group_openings(g):
    app, s = g.app, g.s
    home = app.start_in_corner()
    x, y = app.face_point()
    names = {"calendar": r"^カレンダー$", "alarm": r"^お知らせ機能設定$"}

    def cycle(which):
        # The pop-up menu by keyboard: オプション, then its first or second entry; the menu and
        # its submenu each need a moment to open.
        s.xdotool("mousemove", x, y, "click", 3)
        app.wait_menus(1, "the pop-up menu opens", interval=0.01)
        s.xdotool("key", "Down", "Down", "Down", "Right")
        app.wait_menus(2, "the submenu opens", interval=0.01)
        s.xdotool("key", *(["Return"] if which == "calendar" else ["Down", "Return"]))
        win = wait_for(f"the {which} window opens", lambda: (
            len(found := app.windows_named(names[which])) == 1, found or app.window_names()))[0]
        if which == "calendar":
            geo = wait_for("the calendar shown", lambda: (
                bool((gg := s.geometry(win)) and gg.mapped and gg.w == 230), gg))
            s.xdotool("mousemove", geo.x + 3 + 199, geo.y + 22 + 22, "click", 1)
        else:
            wait_for("the alarm window shown", lambda: (
                bool((gg := s.geometry(win)) and gg.mapped), gg))
            s.xdotool("windowactivate", "--sync", win, "key", "alt+F4")
        wait_for(f"the {which} window closes", lambda: (
            not app.windows_named(names[which]), app.window_names()))
        app.wait_geometry("the clock back", home.x, home.y, home.w, home.h)

    def cycles(n):
        for _ in range(n):
            cycle("calendar")
            cycle("alarm")

    g.step("ten openings of each window to fill the toolkit's caches", lambda: cycles(10))
    time.sleep(1)
    before = resident_kb(app.proc.pid)
    started = time.monotonic()
    g.step(f"{OPENINGS} openings and closings of each window", lambda: cycles(OPENINGS))
    took = time.monotonic() - started
    time.sleep(1)
    after = resident_kb(app.proc.pid)
    grown = after - before
    print(f"    resident {before} kB -> {after} kB ({grown:+d} kB, "
          f"{grown * 1024 / (2 * OPENINGS):+.0f} bytes an opening) in {took:.0f} s", flush=True)
    if grown > OPENINGS_RSS_BOUND_KB:
        raise CheckFailed(f"resident memory grew by {grown} kB over {OPENINGS} openings of each "
                          f"window (bound {OPENINGS_RSS_BOUND_KB} kB)")


OPENINGS = 300
# Measured on Xvfb with openbox: 1.0 to 1.2 MB over the 600 openings (about 2 kB an opening:
# the toolkit's own per-window costs and the allocator's fragmentation); with the window icon
# and the button pictures built afresh at every opening, 2.2 MB (3.7 kB an opening). The bound
# lies midway between the two.
OPENINGS_RSS_BOUND_KB = 1700


GROUPS = {
    "minimise": (group_minimise, datetime.datetime(2001, 9, 15, 7, 4, 5)),
    "moves": (group_moves, datetime.datetime(2001, 9, 15, 10, 9, 30)),
    "edges": (group_edges, datetime.datetime(2001, 9, 15, 10, 9, 30)),
    "foreign_after_drag": (group_foreign_after_drag, datetime.datetime(2001, 9, 15, 10, 9, 30)),
    "places": (group_places, datetime.datetime(2001, 9, 15, 10, 9, 30)),
    "offscreen_place": (group_offscreen_place, datetime.datetime(2001, 9, 15, 10, 9, 30)),
    "session_start": (group_session_start, datetime.datetime(2001, 9, 15, 10, 9, 30),
                      LateWindowManagerSession),
    "hidpi": (group_hidpi, datetime.datetime(2001, 9, 15, 10, 9, 30)),
    "displays": (group_displays, datetime.datetime(2001, 9, 15, 10, 9, 30)),
    "resetting_server": (group_resetting_server, datetime.datetime(2001, 9, 15, 10, 9, 30)),
    "repaints": (group_repaints, datetime.datetime(2026, 1, 1, 10, 0, 0)),
    "openings": (group_openings, datetime.datetime(2026, 1, 1, 10, 0, 0)),
}


def add_arguments(ap):
    ap.add_argument("--heap-probe", help="the library that reads the heap (repaints group)")


if __name__ == "__main__":
    sys.exit(run_main(__doc__, GROUPS, add_arguments,
                      session_for=lambda name, args: (GROUPS[name][2:] or (Session,))[0](
                          window_manager=args.window_manager),
                      prepare=lambda group, args: setattr(group, "heap_probe", args.heap_probe)))
