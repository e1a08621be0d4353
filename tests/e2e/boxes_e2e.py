#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

"""End-to-end tests of the clock's boxes and window placement on its own X server.

Like the groups of velmo_e2e.py, each group starts a private Xvfb with a window manager
(openbox unless --window-manager names another), runs velmo under libfaketime from a chosen
instant and drives it with xdotool only (driver.py).

    boxes_e2e.py --velmo build/velmo stacked end_under_boxes farewell_under_box placement \
        offset_screen closes
    boxes_e2e.py --velmo build/velmo --window-manager mutter placement

stacked          slots 1 and 2 armed for the same minute and slot 3 for the next: the boxes
                 stack while the clock ticks on behind them; each fires once.
end_under_boxes  the end chosen from under the three boxes: farewell box, exit status 0.
farewell_under_box  the farewell box closed by the window system while an alarm's box stands
                 above it: the program ends at once.
placement        the calendar's top is the window manager's (openbox and fluxbox placing under
                 the mouse), its left edge follows the clock; the dial's tooltip shows while
                 another window is active.
offset_screen    a primary monitor that does not start at (0, 0): the clock rests in its
                 top-right corner, and セットポジション puts it back there.
closes           the window system's close (wmctrl -c) to the calendar under its box and to
                 the alarm window under its error box and its confirmation box is refused and
                 the program runs on; the alarm window opens with the keyboard, and gets it back
                 when its box closes, as the clock does after an alarm's box;
                 the calendar's box destroyed by another client (xdotool windowclose) counts
                 as answered, the calendar destroyed is unloaded and the clock comes back;
                 the clock's X window destroyed ends the program with one line and status 1.
"""

import datetime
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from driver import drag, open_xlogo  # noqa: E402
from runner import run_main  # noqa: E402
from screen import ANALOG_SIZE, CALENDAR_SIZE, CLIENT, DIAL_CENTRE, active_window  # noqa: E402
from xsession import SCREEN_H, SCREEN_W, CheckFailed, Session, holds_for, wait_for  # noqa: E402


def arm_slot(app, s, slot, minute):
    """Arms the slot through the alarm window for the minute typed over the prefilled one."""
    app.arm_slot(slot, minute=minute)
    # Armed for a later minute, it does not fire now.
    holds_for(f"slot {slot} waits for its minute", lambda: (
        not app.boxes(), f"{len(app.boxes())} boxes at {app.time_now()}"), 1.0)


def arm_three(app, s, minute):
    for slot, m in ((1, minute), (2, minute), (3, minute + 1)):
        arm_slot(app, s, slot, m)
    shown = app.time_now()
    if shown is None or shown[1] >= minute:
        raise CheckFailed(f"arming took until {shown}: the slots' minute {minute} had begun")


def name_keeps_changing(app, what, seconds=3.0):
    """The clock's window name (its task-bar text) shows a new second at least once a
    second and a half, for the given time."""
    last = app.time_now()
    changed = time.monotonic()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        now = app.time_now()
        if now != last:
            last, changed = now, time.monotonic()
        elif time.monotonic() - changed > 1.5:
            raise CheckFailed(f"{what}: the window name stood at {last} for 1.5 s")
        time.sleep(0.05)
    return last


def stack_three_boxes(g, minute):
    """Waits for the three alarm boxes in turn and returns their window ids, lowest first."""
    app, s = g.app, g.s

    def first():
        def probe():
            found = app.boxes()
            return bool(found), (found, app.time_now())
        return wait_for(f"slot 1's box at {minute}:00", probe, timeout=90)[0]
    opened = g.step(f"at 10:{minute}:00 slot 1's box opens", first)
    if len(opened) > 2:
        raise CheckFailed(f"{len(opened)} boxes at once at {app.time_now()}: expected slot 1's "
                          "(and perhaps already slot 2's) first")
    t = app.time_now()
    if t is None or t[1] != minute or t[2] > 2:
        raise CheckFailed(f"the first box came at {t}, expected 10:{minute}:00")

    def second():
        # Usually seen together with the first: it opens at the next tick, 50 ms later.
        wait_for("slot 2's box on top, slot 1's unanswered", lambda: (
            len(found := app.boxes()) == 2, f"{len(found)} boxes"), timeout=1.0)
        return opened + [b for b in app.boxes() if b not in opened]
    opened = g.step("within a second slot 2's box opens on top of it", second)

    g.step("behind the two boxes the window name changes every second",
           lambda: name_keeps_changing(app, "two boxes open"))

    def third():
        wait_for(f"slot 3's box at 10:{minute + 1}:00", lambda: (
            len(found := app.boxes()) == 3, f"{len(found)} boxes at {app.time_now()}"), timeout=75)
        t = app.time_now()
        if t[1] != minute + 1 or t[2] > 2:
            raise CheckFailed(f"the third box came at {t}, expected 10:{minute + 1}:00")
        return opened + [b for b in app.boxes() if b not in opened]
    opened = g.step("slot 3's box opens on top at the next minute", third)
    g.step("behind three boxes the window name still changes every second",
           lambda: name_keeps_changing(app, "three boxes open", 2.0))
    return opened


def three_boxes(g):
    """Starts the clock, arms slots 1 and 2 for the next minute and slot 3 for the one after
    through the alarm window, and waits for their boxes to stack; returns them, lowest first."""
    app = g.app
    app.start_in_corner()
    minute = app.start_at.minute + 1
    g.step(f"slots 1 and 2 armed for 10:{minute}, slot 3 for 10:{minute + 1}, through the window",
           lambda: arm_three(app, g.s, minute))
    return stack_three_boxes(g, minute)


def group_stacked(g):
    app, s = g.app, g.s
    boxes = three_boxes(g)

    def close_all():
        # From the top of the stack down: a box below another modal one takes no keys.
        stack = s.stacking()
        for b in sorted(boxes, key=lambda w: stack.index(w) if w in stack else -1, reverse=True):
            app.answer(b)
        holds_for("no box comes again", lambda: (
            not app.boxes(), f"{len(app.boxes())} boxes"), 3.0)
        if not app.geometry().mapped:
            raise CheckFailed("the clock is not shown after the boxes")
        name_keeps_changing(app, "after the boxes", 1.5)
    g.step("closed from the top down: each slot fired once, no box comes again", close_all)


def group_end_under_boxes(g):
    app, s = g.app, g.s
    boxes = three_boxes(g)

    def farewell():
        # The window system's close command on the clock (as a task bar's would send).
        s.run(["wmctrl", "-i", "-c", hex(app.main)])
        wait_for("the farewell box on top of the three", lambda: (
            len(found := app.boxes()) == 4, f"{len(found)} boxes"), timeout=5)
        name_keeps_changing(app, "the farewell box open", 1.5)
        return [b for b in app.boxes() if b not in boxes][0]
    box = g.step("the end chosen from under them shows the farewell box, the clock ticking on",
                 farewell)

    g.step("closing it ends the program with status 0", lambda: app.close_farewell(box))


def group_farewell_under_box(g):
    app, s = g.app, g.s
    app.start_in_corner()
    minute = g.app.start_at.minute + 1
    g.step(f"slot 1 armed for 10:{minute}", lambda: arm_slot(app, s, 1, minute))

    def farewell():
        s.run(["wmctrl", "-i", "-c", hex(app.main)])
        return wait_for("the farewell box", lambda: (
            len(found := app.boxes()) == 1, found or app.window_names()), timeout=5)[0]
    box = g.step("the window system's close on the clock shows the farewell box", farewell)

    def alarm_above():
        wait_for(f"slot 1's box on top of it at 10:{minute}:00", lambda: (
            len(found := app.boxes()) == 2, f"{len(found)} boxes at {app.time_now()}"), timeout=75)
    g.step("slot 1's box opens above the farewell box", alarm_above)

    def closed_from_below():
        s.run(["wmctrl", "-i", "-c", hex(box)])
        try:
            code = app.proc.wait(timeout=3)
        except subprocess.TimeoutExpired:
            raise CheckFailed("still running 3 s after the farewell box was closed") from None
        if code != 0:
            raise CheckFailed(f"exit status {code}, expected 0")
    g.step("the farewell box closed by the window system from under the alarm's box ends the "
           "program at once, status 0", closed_from_below)


# --- placement ------------------------------------------------------------------------------------

UNDER_MOUSE_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <placement><policy>UnderMouse</policy><center>yes</center><monitor>Mouse</monitor></placement>
</openbox_config>
"""
# fluxbox's word for the same, in the resource file it reads at start.
UNDER_MOUSE_INIT = "session.screen0.windowPlacement: UnderMousePlacement\n"
# The window managers that can be told to place new windows under the mouse; mutter cannot
# (it centres or cascades them), so there only the calendar's left edge is the program's.
PLACES_UNDER_MOUSE = ("openbox", "fluxbox")


class UnderMouseSession(Session):
    """A window manager told to place new windows under the mouse, where it can be."""

    def _start_window_manager(self):
        if self.window_manager == "openbox":
            rc = os.path.join(self.home, ".config", "openbox", "rc.xml")
            text = UNDER_MOUSE_RC
        elif self.window_manager == "fluxbox":
            rc = os.path.join(self.home, ".fluxbox", "init")
            text = UNDER_MOUSE_INIT
        else:
            rc = None
        if rc:
            os.makedirs(os.path.dirname(rc), exist_ok=True)
            with open(rc, "w") as f:
                f.write(text)
        super()._start_window_manager()


def group_placement(g):
    app, s = g.app, g.s
    corner = app.start_in_corner()

    def drag_down():
        # A left drag of (-300, 360) px in one move moves the window by four thirds of it.
        drag(s, corner.x + DIAL_CENTRE[0] - 12, corner.y + DIAL_CENTRE[1] + 12, -300, 360)
        return app.wait_geometry("after the drag", corner.x - 400, corner.y + 480, *ANALOG_SIZE)
    home = g.step("the clock dragged to the lower half of the screen", drag_down)

    under_mouse = s.window_manager in PLACES_UNDER_MOUSE

    def calendar_placed():
        cal = app.open_calendar()  # right-clicks the face: the pointer stays there
        pointer_y = home.y + DIAL_CENTRE[1] + 12

        def placed():
            geo = s.geometry(cal)
            ok = (geo and geo.mapped and (geo.w, geo.h) == CALENDAR_SIZE and geo.x == home.x
                  and 0 <= geo.y <= SCREEN_H - geo.h)
            if ok and under_mouse:
                ok = abs(geo.y + geo.h // 2 - pointer_y) <= 40
            return ok, geo
        where = (f"its top centred on the pointer (y {pointer_y}), as {s.window_manager} places "
                 "it" if under_mouse else f"its top where {s.window_manager} puts it, on the "
                 "screen")
        geo = wait_for(f"the calendar with its left edge at the clock's ({home.x}) and {where}",
                       placed)
        if under_mouse and geo.y < SCREEN_H // 3:
            raise CheckFailed(f"the calendar's top is {geo.y}: not the window manager's choice")
        hints = s.prop(cal, "WM_NORMAL_HINTS")
        return cal, hints
    cal, hints = g.step("the calendar opens with its top where the window manager puts it"
                        + (" (under the mouse)" if under_mouse else "")
                        + ", its left edge on the clock's", calendar_placed)

    def closes():
        app.close_calendar(cal)
        app.wait_geometry("the clock back where it was", home.x, home.y, *ANALOG_SIZE)
    g.step("its close button brings the clock back where it was", closes)

    def tooltip_while_inactive():
        other, logo = open_xlogo(s, "200x200+0+0")
        active = s.run(["xdotool", "getactivewindow"], check=False).stdout.strip()
        if active != logo:
            raise CheckFailed(f"the active window is {active}, expected xlogo's {logo}")
        geo = app.geometry()
        s.xdotool("mousemove", geo.x + DIAL_CENTRE[0] + 10, geo.y + DIAL_CENTRE[1] + 10)
        s.xdotool("mousemove_relative", "--", 2, 1)

        # A tooltip comes once the pointer has rested over the dial; on a busy machine a rest
        # can be missed, so the pointer moves by a pixel now and then, as a hand on a mouse does.
        last_nudge = [time.monotonic()]

        def tips():
            found = [w for w in app.windows()
                     if "TOOLTIP" in s.prop(w, "_NET_WM_WINDOW_TYPE")]
            if not found and time.monotonic() - last_nudge[0] > 2.0:
                s.xdotool("mousemove_relative", "--", 1, 0)
                last_nudge[0] = time.monotonic()
            return bool(found), app.window_names()
        wait_for("a tooltip window over the dial", tips, timeout=10)
        other.terminate()
    g.step("the dial's tooltip shows while another window is active", tooltip_while_inactive)


# The primary monitor of a two-monitor desktop, away from the desktop's corner: x, y, w, h.
PRIMARY = (320, 200, 640, 600)


def group_offset_screen(g):
    app, s = g.app, g.s
    x, y, w, h = PRIMARY
    s.run(["xrandr", "--setmonitor", "OTHER", f"{SCREEN_W}/0x{y}/0+0+0", "none"])
    s.run(["xrandr", "--setmonitor", "PRIMARY", f"{w}/0x{h}/0+{x}+{y}", "screen"])
    s.run(["xrandr", "--output", "screen", "--primary"])
    corner = (x + w - ANALOG_SIZE[0], y)

    def starts():
        app.launch()
        app.find_main()
        return app.wait_geometry("the clock in the primary monitor's top-right corner",
                                 *corner, *ANALOG_SIZE)
    start = g.step(f"the clock rests in the top-right corner of the primary monitor "
                   f"{w}x{h}+{x}+{y}", starts)

    def set_position():
        drag(s, start.x + DIAL_CENTRE[0] - 12, start.y + DIAL_CENTRE[1] + 12, -150, 150)
        app.wait_geometry("after a drag", start.x - 200, start.y + 200, *ANALOG_SIZE)
        app.menu("セットポジション")
        app.wait_geometry("after セットポジション", *corner, *ANALOG_SIZE)
    g.step("セットポジション after a drag puts it back in that corner", set_position)


# --- close requests under boxes, the keyboard ------------------------------------------------------

def refused_under_box(app, s, win, box, what, stays=True):
    """The window system asks to close `win` while its box is open: nothing happens. Once the
    box is answered the window is still shown, unless the answer itself closes it."""
    s.run(["wmctrl", "-i", "-c", hex(win)])
    holds_for(f"{what} and its box stay open", lambda: (
        bool(s.geometry(win) and s.geometry(win).mapped) and box in app.boxes(),
        f"{s.geometry(win)}, boxes {app.boxes()}"), 1.0)
    # Answered, the box closes and the handler that opened it goes on in a window still there.
    app.answer(box)
    if stays:
        holds_for(f"{what} still shown, the program running", lambda: (
            bool(s.geometry(win) and s.geometry(win).mapped), s.geometry(win)), 1.0)
    app.alive()


def group_closes(g):
    app, s = g.app, g.s
    home = app.start_in_corner()

    def closed_without_box(win):
        """With no box open, the window system's close request closes the window, and the
        clock comes back at its place."""
        s.run(["wmctrl", "-i", "-c", hex(win)])
        wait_for("with no box open, the close request closes it", lambda: (
            win not in app.windows(), app.window_names()))
        app.wait_geometry("the clock back at its place", home.x, home.y, home.w, home.h)

    def calendar_under_box():
        cal = app.open_calendar()
        geo = app.calendar_sized(cal)
        # The year box, emptied, then the GO button.
        app.type_into(geo.x + CLIENT[0] + 24 + 20, geo.y + CLIENT[1] + 16 + 11, "")
        app.click(cal, CLIENT[0] + 152 + 16, CLIENT[1] + 28 + 9)
        return cal, app.new_box([], "the box 値を入力してね♪")

    def calendar():
        cal, box = calendar_under_box()
        refused_under_box(app, s, cal, box, "the calendar")
        closed_without_box(cal)
    g.step("the calendar, asked to close under its box 値を入力してね♪, stays; answered, the "
           "program runs on; closed afterwards, the clock comes back", calendar)

    def keyboard():
        win = app.open_alarm_window(sized=False)
        wait_for("the alarm window is the active window, without being asked from outside",
                 lambda: (active_window(s) == win, f"active {active_window(s)}, alarm window {win}"),
                 timeout=5)
        # Typed straight away: a letter into the year (the first text), then Tab to the arm
        # button and Space on it. The error box shows that the keys reached the window.
        s.xdotool("type", "x")
        for _ in range(5):
            s.xdotool("key", "Tab")
        s.xdotool("key", "space")
        box = app.new_box([], "the error box of a letter in the year")
        return win, box
    win, box = g.step("the alarm window opens with the keyboard: typed keys reach its first "
                      "text and its buttons", keyboard)

    def under_error_box():
        refused_under_box(app, s, win, box, "the alarm window")
        wait_for("the alarm window is active again after its box", lambda: (
            active_window(s) == win, f"active {active_window(s)}, alarm window {win}"), timeout=5)
        closed_without_box(win)
    g.step("the alarm window, asked to close under its error box, stays and is active again "
           "once the box is answered; closed afterwards, the clock comes back", under_error_box)

    def under_confirmation():
        w = app.open_alarm_window()
        # The menu タイマー, its item Timer1, then the arm button along the window's bottom.
        app.choose_slot(w, 1)
        # The next minute in the minute box (as arm_slot types it): later than any moment the
        # checks may see, and due within a minute.
        box = app.fill_and_arm(w, minute=app.time_now()[1] + 1)
        refused_under_box(app, s, w, box, "the alarm window", stays=False)
        wait_for("the confirmation answered, the alarm window closes", lambda: (
            not app.alarm_window(), app.window_names()))
        app.wait_geometry("the clock back at its place", home.x, home.y, home.w, home.h)
        # The slot was stored by a handler that ran on in a window still alive: it fires.
        alarm = app.new_box([], "slot 1's box at the minute", timeout=65)
        app.answer(alarm, "the alarm's box")
        wait_for("the clock is the active window again after the box", lambda: (
            active_window(s) == app.main, f"active {active_window(s)}, clock {app.main}"), timeout=5)
    g.step("the alarm window, asked to close under its confirmation box, stays until it is "
           "answered; the slot it confirmed fires; after the alarm's box the clock is active",
           under_confirmation)

    def destroyed_box_and_calendar():
        cal, box = calendar_under_box()
        s.xdotool("windowclose", box)
        wait_for("the destroyed box counts as answered", lambda: (
            box not in app.boxes(), app.window_names()))
        wait_for("the calendar is active again", lambda: (
            active_window(s) == cal, f"active {active_window(s)}, calendar {cal}"), timeout=5)
        s.xdotool("windowclose", cal)
        wait_for("the destroyed calendar is unloaded", lambda: (
            cal not in app.windows(), app.window_names()))
        app.wait_geometry("the clock back at its place", home.x, home.y, home.w, home.h)
    g.step("the calendar's box destroyed by another client counts as answered and the calendar is "
           "active again; the calendar destroyed, the clock comes back", destroyed_box_and_calendar)

    def destroyed():
        s.xdotool("windowclose", app.main)
        try:
            code = app.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise CheckFailed("still running 10 s after its window was destroyed") from None
        lines = [ln for ln in (s.log_tail("velmo", 50) or "").splitlines() if ln.strip()]
        if code != 1 or len(lines) != 1 or not lines[0].startswith("velmo: "):
            raise CheckFailed(f"status {code}, lines {lines}; expected status 1 and one line")
        return lines[0]
    print("   ", g.step("the clock's X window destroyed by another client ends the program "
                        "with one line and status 1", destroyed))


GROUPS = {
    "stacked": (group_stacked, datetime.datetime(2001, 9, 15, 10, 22, 10), Session),
    "end_under_boxes": (group_end_under_boxes, datetime.datetime(2001, 9, 15, 10, 22, 10), Session),
    "placement": (group_placement, datetime.datetime(2001, 9, 15, 10, 9, 30), UnderMouseSession),
    "offset_screen": (group_offset_screen, datetime.datetime(2001, 9, 15, 10, 9, 30), Session),
    "closes": (group_closes, datetime.datetime(2001, 9, 15, 10, 9, 30), Session),
    "farewell_under_box": (group_farewell_under_box, datetime.datetime(2001, 9, 15, 10, 22, 30),
                           Session),
}


if __name__ == "__main__":
    sys.exit(run_main(__doc__, GROUPS, session_for=lambda name, args: GROUPS[name][2](
        window_manager=args.window_manager)))
