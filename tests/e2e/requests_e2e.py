#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

"""The window system's requests to every window of the clock, in every state, on a real X server.

    requests_e2e.py --velmo build-asan/velmo [--window-manager openbox|fluxbox|mutter] [matrix]

A cell is one request (close, minimise, move, clamp, activate, unmap, destroy) sent from outside
the program to one window (the clock, the alarm window, the calendar, each kind of message box)
while the program is in one state (that window alone, its own box open, another window's box open,
boxes nested). The requests are those of a task bar or a desktop tool: `wmctrl -i -c` (the window
manager's close), `xdotool windowminimize`, `xdotool windowmove` onto a place an earlier drag of
the window went through, a place off the screen's edge (a manager that keeps windows on the screen
clamps it; for the clock and the calendar also the program's own drag past the right edge),
`wmctrl -i -a` (activation), `xdotool windowunmap` (the window taken off the screen) and
`xdotool windowclose` (its X window destroyed).

Each cell ends with: no sanitizer report and the process alive (unless the cell ends the
program), a window of the program on the screen, the focus where the program promises it (a
window it shows is active, a box that closes gives the activation back to the window under it),
and for the clock and the calendar `Left`/`Top` equal to the real place: a drag of (-6, 6) px
(near the left edge (6, 6)) from wherever the window really is moves it by four thirds of that,
which holds only when the program's idea of its place is the X server's; the calendar opens with
its left edge on the clock's Left (or against the right edge), and the clock comes back where it
was when it hid. Where a box is open above the window, the drag waits until the box is answered
at the end of the state (a modal box keeps the pointer out of the window).

What a request may do follows the program's rules on lifetime: a close request to the main
window shows the farewell box; to any other window while a box is open it is refused; a box's
close is its answer, but a box below another is kept out of reach by the one above, and its
close is refused; the farewell box, however answered, ends the program at once, also from under
another box. A minimised window or box comes back within a second, as it was; so does an unmapped
one, with its place above the others (the clock, the boxes) or off the task bar (the alarm
window). A destroyed window is a close no box refuses: a box is answered as its close button
answers it (also from under another box), the alarm window and the calendar are unloaded and the
clock comes back (the boxes above them stay open and still answer), the clock's own ends the
program with one line and status 1.

Cells that leave the state as it was share one program and one state; the state is built again
only when a cell changed it, and the program is started afresh after a cell that ended it or
failed. The fake clock runs ten times as fast, so an alarm armed two minutes ahead fires within
seconds. With a sanitizer build (`--velmo build-asan/velmo`), any report fails the cell.
"""

import datetime
import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from driver import ALARM_YEAR, Velmo, drag, fake_clock  # noqa: E402
from runner import run_main  # noqa: E402
from screen import (ANALOG_SIZE, CALENDAR_SIZE, CLIENT, corner_of, on_screen,  # noqa: E402
                    shown)
from screen import active_window as active  # noqa: E402
from xsession import SCREEN_H, SCREEN_W, CheckFailed, holds_for  # noqa: E402
from xsession import wait_for as wait_until  # noqa: E402

# The bounds of the waits below are what a quiet machine needs, a few seconds at most; a machine
# busy with other work answers several times later, so each is stretched. A bound is only a
# safety net: every wait ends as soon as its condition holds.
SLACK = 4


def wait_for(what, probe, timeout=10.0, interval=0.05):
    return wait_until(what, probe, timeout=timeout * SLACK, interval=interval)


# Cells that show a fault not mended yet, under the window managers named. They run as every
# cell does and are told as "known" when they fail; they do not fail the matrix, and one that
# passes is told as "ok". None today.
KNOWN_FAULTS: dict[str, set[str]] = {}

# Ten fake seconds a real one: an alarm two minutes ahead fires within twelve seconds.
SPEED = 10
SANITIZER_OPTIONS = {
    "ASAN_OPTIONS": "halt_on_error=1:detect_leaks=0:verify_asan_link_order=0",
    "UBSAN_OPTIONS": "halt_on_error=1:print_stacktrace=1",
}
# Lines a sanitizer writes when it reports.
REPORT = re.compile(r"ERROR: (Address|Leak|Thread|Memory)Sanitizer|runtime error:|"
                    r"SUMMARY: \w+Sanitizer")

REQUESTS = ("minimise", "move", "clamp", "activate", "unmap", "close", "destroy")
# What a window says of itself to the window manager, which an unmapped one shown again keeps.
CLIENT_STATES = ("_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_MODAL")


class Program(Velmo):
    """The clock under a fast fake clock and the sanitizers' options, and the windows it has."""

    def launch(self):
        return super().launch(clock=fake_clock(self.start_at, SPEED), extra=SANITIZER_OPTIONS)

    def log(self):
        try:
            with open(os.path.join(self.s.dir, "velmo.log"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def report(self):
        """The sanitizer's report or the crash, if any; None when the program is sound."""
        log = self.log()
        m = REPORT.search(log)
        if m:
            lines = log[m.start():].splitlines()
            return "sanitizer report: " + " | ".join(ln.strip() for ln in lines[:6])
        code = self.proc.poll()
        if code is not None and code < 0:
            return f"killed by signal {-code}; output: {self.s.log_tail('velmo', 5)}"
        return None


class State:
    """Where the program is: the windows open from bottom to top, by role, with their ids."""

    def __init__(self, name, windows):
        self.name = name
        self.windows = dict(windows)  # role -> window id, in the order they opened

    def top(self):
        return list(self.windows)[-1]


class Matrix:
    def __init__(self, g):
        self.g, self.s = g, g.s
        self.app = Program(g.s, g.app.binary, g.app.start_at)
        self.state = None
        self.clock_home = None  # where the clock was when it last hid
        self.fresh = False  # the program just started, nothing done to it yet
        self.results = []  # (state / window / request, None or why it failed, seconds, known)
        self.starts = 0
        self.slot1_armed = False
        self.slot_chosen = False

    # --- the program ---------------------------------------------------------------------------

    def start(self):
        if self.app.proc and self.app.proc.poll() is None:
            self.app.proc.terminate()
            try:
                self.app.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.app.proc.kill()
                self.app.proc.wait(timeout=10)
        self.starts += 1
        self.slot1_armed, self.slot_chosen = False, False
        self.app.launch()
        self.app.find_main()
        self.wait_clock_back()
        # The clock comes to rest in the top-right corner; a manager that places a new window
        # itself may show it elsewhere first. The first cell checks that it gets there; the
        # later ones start from wherever it rests.
        try:
            self.app.wait_geometry("the clock in the top-right corner", *corner_of(ANALOG_SIZE),
                                   *ANALOG_SIZE, timeout=5)
        except CheckFailed:
            pass
        self.state = State("clock", {"clock": self.app.main})
        self.fresh = True

    def sound(self, ends=False):
        """No report; alive unless the cell ended the program; a window of it on the screen."""
        problem = self.app.report()
        if problem:
            raise CheckFailed(problem)
        if ends:
            return
        self.app.alive()

        def visible():
            wins = [w for w in self.app.windows() if w > 0]
            geos = [self.s.geometry(w) for w in wins]
            return any(g and g.mapped and on_screen(g) for g in geos), geos
        wait_for("a window of the program on the screen", visible, timeout=3)

    # --- driving the windows -------------------------------------------------------------------

    def new_box(self, before, what, timeout=5):
        box = self.app.new_box(before, what, timeout)
        wait_for(f"{what} shown", lambda: (shown(self.s, box), self.s.geometry(box)))
        return box

    def leave_clock(self):
        """Notes where the clock rests as it hides: it comes back there (its Left and Top)."""
        def at_rest():
            before = self.app.geometry()
            time.sleep(0.3)
            now = self.app.geometry()
            return (before.x, before.y) == (now.x, now.y), f"{before}, then {now}"
        wait_for("the clock at rest before it hides", at_rest, timeout=5)
        geo = self.app.geometry()
        self.clock_home = (geo.x, geo.y)

    def open_alarm_window(self):
        self.leave_clock()
        win = self.app.open_alarm_window()
        wait_for("the alarm window shown", lambda: (shown(self.s, win), self.s.geometry(win)))
        return win

    def open_calendar(self):
        self.leave_clock()
        cal = self.app.open_calendar()
        self.app.calendar_sized(cal)
        wait_for("the calendar shown", lambda: (shown(self.s, cal), self.s.geometry(cal)))
        # Its left edge is the clock's Left where it fits to the right of it, else it stands
        # against the screen's right edge: the clock's Left must have been its real place.
        x = self.clock_home[0]
        left = x if SCREEN_W - x > CALENDAR_SIZE[0] else SCREEN_W - CALENDAR_SIZE[0]
        wait_for(f"the calendar's left edge at {left} (the clock at {self.clock_home})", lambda: (
            self.s.geometry(cal).x == left, self.s.geometry(cal)), timeout=3)
        return cal

    def choose_slot(self, win, slot):
        """The menu タイマー, then Timer<slot>; a re-set question is answered Yes."""
        before = self.app.boxes()
        self.s.xdotool("windowactivate", "--sync", win)
        self.app.choose_slot(win, slot)
        time.sleep(0.2)
        question = [b for b in self.app.boxes() if b not in before]
        if question:
            self.app.answer(question[0], "the re-set question")

    def arm(self, slot, year=None, at=None):
        """Arms a slot through the alarm window: for a far year, or for the clock time `at`."""
        win = self.open_alarm_window()
        self.choose_slot(win, slot)
        box = self.app.fill_and_arm(win, year, *(at or (None, None)))
        wait_for("the confirmation box shown", lambda: (shown(self.s, box), self.s.geometry(box)))
        self.app.confirm_armed(box)
        self.wait_clock_back()

    def wait_clock_back(self):
        wait_for("the clock back on the screen", lambda: (
            shown(self.s, self.app.main), self.app.geometry()))

    def arm_alarm_soon(self):
        """Arms slot 3 for two fake minutes ahead (about ten seconds); returns that time."""
        h, m, _ = self.app.time_now()
        t = (datetime.datetime(2001, 1, 1, h, m) + datetime.timedelta(minutes=2))
        self.arm(3, at=(t.hour, t.minute))
        return t

    def wait_alarm_box(self, before, at):
        return self.new_box(before, f"the alarm's box for {at.hour}:{at.minute:02}", timeout=40)

    # --- the states ----------------------------------------------------------------------------

    def to_clock(self):
        """From any state back to the clock alone, else a fresh start."""
        try:
            if self.state is None or self.app.proc.poll() is not None:
                raise CheckFailed("not running")
            if "farewell" in self.state.windows:
                raise CheckFailed("the farewell box is open")
            for role in reversed(list(self.state.windows)):
                win = self.state.windows[role]
                if role.endswith("box") and win in self.app.boxes():
                    self.app.answer(win, role)
            time.sleep(0.2)
            for win in self.app.alarm_window() + self.app.calendar():
                self.s.run(["wmctrl", "-i", "-c", hex(win)])
                wait_for("the window closes", lambda: (win not in self.app.windows(), "open"))
            if self.app.boxes():
                raise CheckFailed("boxes left: " + self.app.window_names())
            self.wait_clock_back()
            if self.app.report():
                raise CheckFailed(self.app.report())
            self.state = State("clock", {"clock": self.app.main})
        except CheckFailed:
            self.start()

    def enter(self, name, role):
        """Brings the program into the named state, with the window of that role open."""
        roles = dict(STATES)[name]
        if self.state is not None and self.state.name == name and \
                list(self.state.windows) == roles and self.app.proc.poll() is None:
            return
        self.to_clock()
        if name == "clock":
            return
        builders = {
            "alarm": self.enter_alarm,
            "calendar": self.enter_calendar,
            "alarm+error": self.enter_alarm_error,
            "alarm+question": self.enter_alarm_question,
            "alarm+confirm": self.enter_alarm_confirm,
            "calendar+box": self.enter_calendar_box,
            "clock+alarm box": self.enter_alarm_box_over("clock"),
            "alarm+alarm box": self.enter_alarm_box_over("alarm"),
            "calendar+alarm box": self.enter_alarm_box_over("calendar"),
            "calendar+box+alarm box": self.enter_alarm_box_over("calendar+box"),
            "alarm+confirm+alarm box": self.enter_alarm_box_over("alarm+confirm"),
            "farewell": self.enter_farewell,
            "farewell+alarm box": self.enter_alarm_box_over("farewell"),
        }
        windows = builders[name]()
        self.state = State(name, windows)

    def enter_alarm(self):
        return {"alarm": self.open_alarm_window()}

    def enter_calendar(self):
        return {"calendar": self.open_calendar()}

    def enter_alarm_error(self):
        win = self.open_alarm_window()
        self.choose_slot(win, 2)
        self.slot_chosen = True
        self.app.type_into(*self.app.alarm_point(win, ALARM_YEAR), "abc")
        before = self.app.boxes()
        self.app.press_arm(win)
        return {"alarm": win, "error box": self.new_box(before, "the box 不正な文字が入力されています")}

    def enter_alarm_question(self):
        if not self.slot1_armed:
            self.arm(1, year=2030)
            self.slot1_armed = True
        win = self.open_alarm_window()
        before = self.app.boxes()
        self.s.xdotool("windowactivate", "--sync", win)
        self.app.click(win, 20, 8)
        self.app.wait_menus(1, "the menu タイマー opens")
        self.s.xdotool("key", "Down", "Return")
        return {"alarm": win, "question box": self.new_box(before, "the re-set question")}

    def enter_alarm_confirm(self):
        win = self.open_alarm_window()
        self.choose_slot(win, 2)
        self.app.type_into(*self.app.alarm_point(win, ALARM_YEAR), "2031")
        before = self.app.boxes()
        self.app.press_arm(win)
        return {"alarm": win, "confirm box": self.new_box(before, "the confirmation box")}

    def enter_calendar_box(self):
        cal = self.open_calendar()
        self.app.type_into(*self.calendar_point(cal, 24 + 20, 16 + 11), "")
        before = self.app.boxes()
        self.app.click(cal, CLIENT[0] + 152 + 16, CLIENT[1] + 28 + 9)
        return {"calendar": cal, "calendar box": self.new_box(before, "the box 値を入力してね♪")}

    def calendar_point(self, cal, x, y):
        geo = self.s.geometry(cal)
        return geo.x + CLIENT[0] + x, geo.y + CLIENT[1] + y

    def enter_farewell(self):
        before = self.app.boxes()
        self.app.menu("終了")
        return {"clock": self.app.main, "farewell": self.new_box(before, "the farewell box")}

    def enter_alarm_box_over(self, under):
        def build():
            at = self.arm_alarm_soon()
            builders = {"clock": lambda: {"clock": self.app.main}, "alarm": self.enter_alarm,
                        "calendar": self.enter_calendar, "calendar+box": self.enter_calendar_box,
                        "alarm+confirm": self.enter_alarm_confirm,
                        "farewell": self.enter_farewell}
            windows = builders[under]()
            before = self.app.boxes()
            windows["alarm box"] = self.wait_alarm_box(before, at)
            return windows
        return build

    # --- the cells -----------------------------------------------------------------------------

    def run_cell(self, state, role, request):
        cell = f"{state:24} {role:13} {request}"
        started = time.monotonic()
        reason = None
        try:
            try:
                self.enter(state, role)
            except CheckFailed as e:
                raise CheckFailed(f"(building the state) {e}") from None
            self.request(role, request)
        except CheckFailed as e:
            reason = str(e)
            self.state = None
        except subprocess.SubprocessError as e:
            reason = f"a tool failed: {e}"
            self.state = None
        took = time.monotonic() - started
        name = f"{state} / {role} / {request}"
        known = name in KNOWN_FAULTS.get(self.g.s.window_manager, ())
        self.results.append((name, reason, took, known))
        word = "ok  " if reason is None else "known" if known else "FAIL"
        print(f"  {word} {cell} ({took:.1f} s)" + (f": {reason}" if reason else ""), flush=True)

    def request(self, role, request):
        fresh, self.fresh = self.fresh, False
        st = self.state
        win = st.windows[role]
        boxes_over = [r for r in list(st.windows)[list(st.windows).index(role) + 1:]]
        under_box = bool(boxes_over)
        is_box = role.endswith("box") or role == "farewell"
        s = self.s
        if request == "show":
            if role == "clock" and fresh:
                # Where the program asks for it at its start, also on a manager that ignores a
                # frameless window's first placement.
                self.app.wait_geometry("the clock started in the top-right corner",
                                       *corner_of(ANALOG_SIZE), *ANALOG_SIZE, timeout=5)
            # A window the program shows is active, the keys going to its first control. Right
            # after a start the sanitizer build and the window manager may take seconds on a
            # machine busy with other groups: the bound is the generous one of a start.
            wait_for(f"the {role} just shown is the active window", lambda: (
                active(s) == win, active(s)), timeout=10 if fresh else 3)
            if role == "alarm":
                self.keys_reach_first_control(win)
            self.sound()
        elif request == "activate":
            s.run(["wmctrl", "-i", "-a", hex(win)])
            time.sleep(0.3)
            if under_box:
                self.box_stays_above(win, st.windows[boxes_over[-1]])
            else:
                wait_for(f"the {role} active", lambda: (active(s) == win, active(s)), timeout=3)
            self.sound()
        elif request == "minimise":
            # A manager that takes the program's word that a window offers no minimising
            # (mutter) refuses the request: the window stays as it was. Every window, the alarm
            # window too, comes back as it was.
            s.xdotool("windowminimize", win)
            time.sleep(0.2)
            wait_for(f"the {role} back on the screen within a second", lambda: (
                shown(s, win), f"{s.geometry(win)}, {s.prop(win, 'WM_STATE')[-30:]}"),
                timeout=1.5)
            if under_box:
                self.box_stays_above(win, st.windows[boxes_over[-1]])
            if role == "alarm" and win not in self.app.alarm_window():
                # Closed and opened afresh it would have lost what was typed into it.
                raise CheckFailed("the alarm window came back as another window: "
                                  + self.app.window_names())
            self.sound()
        elif request == "unmap":
            def said():
                return {a for a in CLIENT_STATES if a in s.prop(win, "_NET_WM_STATE")}
            before = said()
            if role in ("clock", "alarm") and not before:
                raise CheckFailed(f"the {role} says none of {CLIENT_STATES}")
            s.xdotool("windowunmap", win)
            wait_for(f"the {role} shown again after another program unmapped it", lambda: (
                shown(s, win), s.geometry(win)), timeout=5)
            wait_for(f"the {role} shown again still says {sorted(before)}", lambda: (
                said() >= before, sorted(said())), timeout=3)
            if under_box:
                self.box_stays_above(win, st.windows[boxes_over[-1]])
            self.check_place(role, win, under_box)
            self.sound()
        elif request == "move":
            self.move(role, win, under_box)
            self.sound()
        elif request == "clamp":
            self.clamp(role, win, under_box)
            self.sound()
        elif request == "close":
            self.close(role, win, under_box, is_box)
        elif request == "destroy":
            self.destroy(role, win, under_box, is_box)
        else:
            raise CheckFailed(f"unknown request {request}")

    def keys_reach_first_control(self, win):
        """A letter typed at once goes into the year box: the arm button, a slot being chosen
        (the choice outlives the window), then finds a text that is no number."""
        s = self.s
        s.xdotool("type", "x")
        before = self.app.boxes()
        self.app.press_arm(win)
        box = self.new_box(before, "a box after the arm button")
        self.app.answer(box, "the box")
        if self.slot_chosen:
            return
        # The first time no slot is chosen yet: choose one, close and open the window again.
        self.choose_slot(win, 2)
        self.slot_chosen = True
        s.run(["wmctrl", "-i", "-c", hex(win)])
        wait_for("the alarm window closes", lambda: (not self.app.alarm_window(), "open"))
        self.wait_clock_back()
        win = self.open_alarm_window()
        self.state.windows["alarm"] = win
        wait_for("the alarm window shown again is active", lambda: (
            active(s) == win, active(s)), timeout=3)
        s.xdotool("type", "x")
        before = self.app.boxes()
        self.app.press_arm(win)
        box = self.new_box(before, "the box 不正な文字が入力されています (the letter reached Text1)")
        self.app.answer(box, "the box")
        wait_for("the alarm window active again", lambda: (active(s) == win, active(s)), 3)

    def box_stays_above(self, win, box):
        def probe():
            stack = self.s.stacking()
            ok = box in stack and (win not in stack or stack.index(box) > stack.index(win))
            return ok and shown(self.s, box), stack
        wait_for("the box stays open above the window it belongs to", probe, timeout=2)

    def shown_clock_back(self):
        """The clock comes back where it was when it hid, active: the program showed it."""
        self.wait_clock_back()
        wait_for(f"the clock back where it was, at {self.clock_home}", lambda: (
            (self.app.geometry().x, self.app.geometry().y) == self.clock_home,
            self.app.geometry()), timeout=3)
        wait_for("the clock shown is the active window", lambda: (
            active(self.s) == self.app.main, active(self.s)), timeout=3)

    def drag_check(self, win, grab, what):
        """Left/Top are the real place: a drag of (-6, 6) px from where the window really is
        moves it by (-8, 8); (6, 6) and (8, 8) near the screen's left edge."""
        s = self.s
        time.sleep(0.3)
        geo = s.geometry(win)
        px, py = geo.x + grab[0], geo.y + grab[1]
        if not (0 <= px < SCREEN_W and 0 <= py < SCREEN_H):
            raise CheckFailed(f"{what} stands at {geo}: its grab point ({px}, {py}) is off the "
                              "screen")
        dx = -6 if px > 20 else 6
        drag(s, px, py, dx, 6, rest=0.2)
        want = (geo.x + dx * 4 // 3, geo.y + 8)

        def probe():
            now = s.geometry(win)
            return abs(now.x - want[0]) <= 1 and abs(now.y - want[1]) <= 1, now
        wait_for(f"{what}: a drag of ({dx}, 6) moves it from {geo.x},{geo.y} to "
                 f"{want[0]},{want[1]}", probe, timeout=5)
        holds_for(f"{what} stays there", probe, 0.4)

    def drag_steps(self, win, grab, dx, steps):
        s = self.s
        time.sleep(0.3)
        geo = s.geometry(win)
        s.xdotool("mousemove", geo.x + grab[0], geo.y + grab[1])
        time.sleep(0.2)
        s.xdotool("mousedown", 1)
        places = []
        for _ in range(steps):
            s.xdotool("mousemove_relative", "--", dx, 0)
            time.sleep(0.05)
            g = s.geometry(win)
            places.append((g.x, g.y))
        s.xdotool("mouseup", 1)
        time.sleep(0.3)
        return places

    def grab_of(self, role):
        if role == "clock":
            return self.app.face_point()[0] - self.app.geometry().x, \
                self.app.face_point()[1] - self.app.geometry().y
        if role == "calendar":
            return CLIENT[0] + 10, CLIENT[1] + 60
        return None

    def check_place(self, role, win, under_box):
        """The drag check now for a window the pointer can reach, else when its box closes."""
        grab = self.grab_of(role)
        if grab is None:
            return
        if under_box:
            return  # checked once its boxes are closed
        self.drag_check(win, grab, f"the {role}")

    def move(self, role, win, under_box):
        s = self.s
        grab = self.grab_of(role)
        if grab is not None and not under_box:
            # Onto a place the window's own drag went through a moment ago; the drag goes
            # towards the middle of the screen, so that the pointer stays on it.
            left = s.geometry(win).x > SCREEN_W // 2
            places = self.drag_steps(win, grab, -6 if left else 6, 5)
            target = places[1]
        else:
            geo = s.geometry(win)
            target = (max(0, geo.x - 150), min(SCREEN_H - geo.h, geo.y + 120))
        s.xdotool("windowmove", win, *target)

        def there():
            return (g := s.geometry(win)) is not None and self.near_place(role, g, target), g
        wait_for(f"the {role} at {target} after xdotool windowmove", there, timeout=3)
        if grab is None or under_box:
            # No drag shows the place now: the window stays where the tool put it (the program
            # does not take the move for a window manager's placement and put it back).
            holds_for(f"the {role} stays at {target}", there, 0.5)
        self.check_place(role, win, under_box)

    def near_place(self, role, geo, target):
        # A decorated window is placed by its frame: its client lies inside it, below a title bar
        # (KWin's is 41 px high).
        slack = 0 if self.grab_of(role) else 48
        return 0 <= geo.x - target[0] <= slack and 0 <= geo.y - target[1] <= slack

    def clamp(self, role, win, under_box):
        s = self.s
        grab = self.grab_of(role)
        if grab is not None and not under_box:
            # The program's own drag past the right edge: ten steps of 8 px.
            g = s.geometry(win)
            s.xdotool("windowmove", win, SCREEN_W - g.w - 10, max(g.y, 40))
            time.sleep(0.3)
            self.drag_steps(win, grab, 6, 10)
            self.drag_check(win, grab, f"the {role} after a drag past the right edge")
        before = s.geometry(win)
        # Above the top and across the right edge: a manager that keeps windows on the screen
        # puts it elsewhere; the point the drag grabs stays on the screen either way.
        s.xdotool("windowmove", win, SCREEN_W - 80, -40)
        time.sleep(0.5)
        wait_for(f"the {role} still shown", lambda: (shown(s, win), s.geometry(win)), timeout=2)
        if grab is not None:
            self.check_place(role, win, under_box)
            if not under_box:
                s.xdotool("windowmove", win, 400, 300)
                wait_for(f"the {role} back on the screen", lambda: (
                    (g := s.geometry(win)).x == 400 and g.y == 300, g), timeout=3)
        else:
            # Back where it was, so that the pointer reaches it again.
            s.xdotool("windowmove", win, max(0, before.x - 10), max(0, before.y - 30))
            time.sleep(0.3)
            wait_for(f"the {role} back on the screen", lambda: (
                on_screen(g := s.geometry(win)) and g.x < SCREEN_W - 100, g), timeout=3)

    def close(self, role, win, under_box, is_box):
        s, st = self.s, self.state
        before = self.app.boxes()
        s.run(["wmctrl", "-i", "-c", hex(win)])
        if role == "farewell":
            # However the farewell box is answered, the program ends at once, also under
            # other boxes.
            try:
                code = self.app.proc.wait(timeout=2)
            except subprocess.TimeoutExpired:
                raise CheckFailed("the program still runs 2 s after the farewell box was closed: "
                                  + self.app.window_names()) from None
            self.sound(ends=True)
            if code != 0:
                raise CheckFailed(f"exit status {code}, expected 0")
            self.state = None
            return
        if role == "clock":
            box = self.new_box(before, "the farewell box", timeout=3)
            self.sound()
            st.windows["farewell"] = box
            st.name = "farewell" if st.name == "clock" else st.name + "+farewell"
            return
        if not is_box:
            if under_box:
                try:
                    holds_for(f"the close request to the {role} refused while a box is open",
                              lambda: (win in self.app.windows() and shown(s, win),
                                       self.app.window_names()), 1.0)
                except CheckFailed as e:
                    raise CheckFailed(f"{e}; {self.aftermath()}") from None
                self.box_stays_above(win, st.windows[st.top()])
                self.sound()
                return
            wait_for(f"the {role} closes", lambda: (win not in self.app.windows(),
                                                    self.app.window_names()), timeout=3)
            self.shown_clock_back()
            self.sound()
            self.drag_check(self.app.main, self.grab_of("clock"), "the clock")
            self.state = State("clock", {"clock": self.app.main})
            return
        if under_box:
            # A box above this one keeps the user out of it too: the close is refused.
            holds_for(f"the close request to the {role} refused while a box above it is open",
                      lambda: (win in self.app.boxes() and shown(s, win), self.app.window_names()),
                      1.0)
            self.box_stays_above(win, st.windows[st.top()])
            self.sound()
            return
        # A box's close is its answer.
        wait_for(f"the {role} closes", lambda: (win not in self.app.boxes(),
                                                self.app.window_names()), timeout=3)
        self.sound()
        self.after_box(role)

    def destroy(self, role, win, under_box, is_box):
        """Another program destroys the window's X window (xdotool windowclose)."""
        s, st = self.s, self.state
        s.xdotool("windowclose", win)
        if role in ("clock", "farewell"):
            # The clock's own window ends the program with one line and status 1; the farewell
            # box is answered by its destruction and ends it at once, status 0.
            want = 1 if role == "clock" else 0
            try:
                code = self.app.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                raise CheckFailed(f"the program still runs 5 s after the {role}'s window was "
                                  "destroyed: " + self.app.window_names()) from None
            self.sound(ends=True)
            self.state = None
            if code != want:
                raise CheckFailed(f"exit status {code}, expected {want}")
            lines = [ln for ln in self.app.log().splitlines() if ln.startswith("velmo:")]
            if role == "clock" and len(lines) != 1:
                raise CheckFailed(f"expected one line, got {lines}")
            return
        if is_box:
            # Answered as its close button answers it, also from under another box.
            wait_for(f"the destroyed {role} gone", lambda: (win not in self.app.boxes(),
                                                            self.app.window_names()), timeout=3)
            if under_box:
                top = st.windows[st.top()]
                wait_for("the box above it still open", lambda: (shown(s, top), s.geometry(top)),
                         timeout=2)
                self.sound()
                del st.windows[role]
                return
            self.sound()
            self.after_box(role)
            return
        # A window: unloaded as its close unloads it, whatever boxes are open above it; the
        # clock comes back, and the boxes stay open and still answer.
        wait_for(f"the {role} unloaded", lambda: (win not in self.app.windows(),
                                                  self.app.window_names()), timeout=3)
        self.wait_clock_back()
        for box_role in reversed([r for r in st.windows if r != role]):
            box = st.windows[box_role]
            wait_for(f"the {box_role} still open", lambda: (shown(s, box), s.geometry(box)),
                     timeout=2)
            self.app.answer(box, box_role)
        time.sleep(0.3)
        if self.app.alarm_window() or self.app.calendar():
            raise CheckFailed("a window left open: " + self.app.window_names())
        self.shown_clock_back()
        self.sound()
        self.drag_check(self.app.main, self.grab_of("clock"), "the clock")
        self.state = State("clock", {"clock": self.app.main})

    def aftermath(self):
        """What answering the boxes left open does once a window went away under them: the
        sanitizer's report or the crash, if any (for the reason of a failed cell)."""
        try:
            for _ in range(4):
                stack = self.s.stacking()
                left = sorted(self.app.boxes(), key=lambda b: stack.index(b) if b in stack else -1)
                if not left:
                    break
                self.app.answer(left[-1], "a box left open")
            time.sleep(1.0)
        except (CheckFailed, subprocess.SubprocessError) as e:
            return f"answering the boxes left open: {self.app.report() or e}"
        return "answering the boxes left open: " + (self.app.report() or "no report")

    def after_box(self, role):
        """After a box closed: the window under it is active again; when no box is left over
        the window they belonged to, its place is checked by a drag."""
        s, st = self.s, self.state
        roles = list(st.windows)
        below = roles[roles.index(role) - 1]
        del st.windows[role]
        if role == "confirm box":
            # Its answer stores the slot and closes the alarm window: the clock comes back.
            wait_for("the alarm window closes after the confirmation", lambda: (
                not self.app.alarm_window(), self.app.window_names()), timeout=3)
            st.windows.pop("alarm", None)
            self.shown_clock_back()
            self.state = State("clock", {"clock": self.app.main})
            return
        under = st.windows[below]
        wait_for(f"the {below} under the closed {role} active again", lambda: (
            active(s) == under, f"active {active(s)}, the {below} is {under}"), timeout=3)
        self.sound()
        if below.endswith("box") or below == "farewell":
            return
        grab = self.grab_of(below)
        if grab is not None:
            self.drag_check(under, grab, f"the {below}, once its boxes are closed")


# The states, each with the windows that take the requests, bottom first.
STATES = [
    ("clock", ["clock"]),
    ("farewell", ["clock", "farewell"]),
    ("alarm", ["alarm"]),
    ("calendar", ["calendar"]),
    ("alarm+error", ["alarm", "error box"]),
    ("alarm+question", ["alarm", "question box"]),
    ("alarm+confirm", ["alarm", "confirm box"]),
    ("calendar+box", ["calendar", "calendar box"]),
    ("clock+alarm box", ["clock", "alarm box"]),
    ("alarm+alarm box", ["alarm", "alarm box"]),
    ("calendar+alarm box", ["calendar", "alarm box"]),
    ("calendar+box+alarm box", ["calendar", "calendar box", "alarm box"]),
    ("alarm+confirm+alarm box", ["alarm", "confirm box", "alarm box"]),
    ("farewell+alarm box", ["clock", "farewell", "alarm box"]),
]
BOXES = ("error box", "question box", "confirm box", "calendar box", "alarm box", "farewell")


def cells():
    """Every (state, window, request), ordered so that the cells that keep the state come
    first and those that change it last: the farewell box's close and destruction, the top
    box's, a lower box's destruction, then the main window's close (the farewell box), a lone
    window's close, the destruction of a window, the clock's last. A close request to a box
    below another is refused and keeps the state."""
    out = []
    for state, roles in STATES:
        keep, boxes, last = [], [], []
        if len(roles) == 1:
            keep.append((state, roles[0], "show"))
        for role in roles:
            for request in REQUESTS:
                if role == "clock" and "farewell" in roles and request == "close":
                    continue  # its farewell box is open already
                below_a_box = roles.index(role) < len(roles) - 1
                if request == "destroy" and role in BOXES:
                    boxes.append((state, role, request))
                elif request == "destroy":
                    last.append((state, role, request))
                elif request == "close" and role in BOXES and (role == "farewell" or
                                                             not below_a_box):
                    boxes.append((state, role, request))
                elif request == "close" and (role == "clock" or len(roles) == 1):
                    last.insert(0, (state, role, request))
                else:
                    keep.append((state, role, request))
        # The farewell box first: its close ends the program at once, also with other boxes
        # above it.
        boxes.sort(key=lambda c: (c[1] != "farewell", -roles.index(c[1]), c[2]))
        # The clock's destruction ends the program: last of all.
        last.sort(key=lambda c: c[1] == "clock" and c[2] == "destroy")
        out += keep + boxes + last
    return out


def group_matrix(g):
    m = Matrix(g)
    started = time.monotonic()
    g.step("the clock starts and shows", m.start)
    states, requests = getattr(g, "states", None), getattr(g, "requests", None)
    for state, role, request in cells():
        if (not states or state in states) and (not requests or request in requests):
            m.run_cell(state, role, request)
    took = time.monotonic() - started
    failed = [(c, r) for c, r, _, known in m.results if r and not known]
    known = [c for c, r, _, k in m.results if r and k]
    print(f"  {len(m.results)} cells, {len(m.results) - len(failed) - len(known)} passed, "
          f"{len(failed)} failed, {len(known)} failed as known, in {took:.0f} s ({m.starts} "
          f"program starts) under {g.s.window_manager}", flush=True)
    if failed:
        raise CheckFailed(f"{len(failed)} of {len(m.results)} cells failed: " +
                          "; ".join(c for c, _ in failed))


GROUPS = {
    "matrix": (group_matrix, datetime.datetime(2001, 9, 15, 8, 0, 0)),
}


def add_arguments(ap):
    ap.add_argument("--state", action="append", choices=[name for name, _ in STATES],
                    help="run only this state's cells (may be given more than once)")
    ap.add_argument("--request", action="append", choices=("show",) + REQUESTS,
                    help="run only the cells of this request (may be given more than once)")


def prepare(g, args):
    g.states, g.requests = args.state, args.request


if __name__ == "__main__":
    sys.exit(run_main(__doc__, GROUPS, add_arguments=add_arguments, prepare=prepare))
