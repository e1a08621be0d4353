#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

"""End-to-end tests of the clock as a screen reader, a dark desktop and a keyboard meet it, on
its own X server with a private session bus and the accessibility bus.

    access_e2e.py --velmo build/velmo reader dark keys

reader: the accessibility tree read as a screen reader reads it (pyatspi, at-spi2-core): the
clock is a frame named by the time, which follows the clock, and its face is described; the
calendar is a frame whose picture buttons and boxes have Japanese names and whose month and days
read as text; the alarm window is a dialog whose boxes are named by their units; the question
box is an alert whose buttons say はい and いいえ; Shift+F10 opens a text box's own menu.
dark: the alarm window, its error and question boxes and the calendar under GNOME's dark theme
(Qt's gtk3 platform theme, GTK_THEME=Adwaita:dark) show exactly the pixels they show without a
theme: colours, the boxes' icon and the order of their buttons.
keys: Shift+F10 and the Menu key open the clock's pop-up menu at its face, wherever the pointer
is, and the menu works from the keyboard.
orca: what the screen reader Orca speaks, read from its debug log (every utterance is logged
there, whether or not a speech server is running): the digital face's date and weekday, its
name told once and not on every tick; the month after each paging and after GO, also at the paging's bound; the
year boxes of the calendar and of the alarm window read whole; the check view's free lines as
words.
"""

import datetime
import json
import os
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from runner import run_main  # noqa: E402
from screen import CLIENT, DIAL_CENTRE, DIGITAL_SIZE, parse_time  # noqa: E402
from xsession import CheckFailed, Session, wait_for  # noqa: E402

DARK = {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"}


class BusSession(Session):
    """An X session with a private session bus, on which the accessibility bus is started on
    demand (at-spi2-core's bus launcher), and extra variables for the programs started in it."""

    def __init__(self, window_manager="openbox"):
        super().__init__(window_manager=window_manager)
        self.bus = None
        self.extra = {}

    def base_env(self):
        env = super().base_env()
        if self.bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        # The toolkit joins the accessibility bus whether or not a screen reader asked for it.
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env.update(self.extra)
        return env

    def start(self):
        super().start()
        path = os.path.join(self.dir, "session-bus")
        self.spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                            f"--address=unix:path={path}"])
        wait_for("the session bus", lambda: (os.path.exists(path), "no socket"), timeout=10)
        self.bus = f"unix:path={path}"


# --- the tree, read by pyatspi in a process of its own ----------------------------------------

def dump_tree():
    """Prints the accessible tree of the application named velmo as JSON: one entry per node
    (depth, role, name, description), in reading order. Runs as `access_e2e.py --dump-tree`."""
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    nodes = []

    def walk(acc, depth):
        if acc is None or depth > 12:
            return
        try:
            nodes.append([depth, acc.getRoleName(), acc.name or "", acc.description or ""])
            children = [acc.getChildAtIndex(i) for i in range(acc.childCount)]
        except Exception:  # a node that went away while it was read
            return
        for c in children:
            walk(c, depth + 1)

    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "velmo":
            walk(app, 0)
    print(json.dumps(nodes, ensure_ascii=False))


# pyatspi is Debian's (python3-pyatspi): the reader runs under the system's Python, whichever
# Python runs the tests.
SYSTEM_PYTHON = "/usr/bin/python3"


def read_tree(s):
    r = subprocess.run([SYSTEM_PYTHON, os.path.abspath(__file__), "--dump-tree"],
                       env=s.base_env(), capture_output=True, text=True, timeout=30)
    if r.returncode != 0:
        raise CheckFailed("reading the accessible tree failed: " + r.stderr.strip()[-400:])
    return [tuple(n) for n in json.loads(r.stdout or "[]")]


def show(nodes):
    return "; ".join(f"{'  ' * d}[{role}] {name!r}" + (f" ({desc!r})" if desc else "")
                     for d, role, name, desc in nodes[:60])


def windows_in(nodes):
    """The application's windows (the nodes right below it) with the nodes inside each."""
    out = []
    for d, role, name, desc in nodes:
        if d == 1:
            out.append(((role, name, desc), []))
        elif d > 1 and out:
            out[-1][1].append((role, name, desc))
    return out


def tree_shows(s, what, test, timeout=15):
    """Waits until `test(nodes)` holds for the tree and returns the tree; `test` returns
    (ok, detail)."""
    last = [None]

    def probe():
        last[0] = nodes = read_tree(s)
        ok, detail = test(nodes)
        return ok, f"{detail}; tree: {show(nodes) or '(no application velmo on the bus)'}"
    wait_for(what, probe, timeout=timeout, interval=0.3)
    return last[0]


def window_named(nodes, role, name):
    return [inside for (r, n, _), inside in windows_in(nodes) if r == role and n == name]


# --- ways through the alarm window ----------------------------------------------------------

def type_year_and_arm(app, win, year):
    """Types the year over the year box's text and presses the arm button; returns the box
    that opens."""
    app.s.xdotool("windowactivate", "--sync", win)
    return app.fill_and_arm(win, year=year, what="a box")


def arm_then_ask(app, win):
    """Arms Timer1 for next year, opens the alarm window again and chooses Timer1 once more:
    the box that asks whether to set it anew opens, and is returned."""
    app.choose_slot(win, 1)
    app.confirm_armed(type_year_and_arm(app, win, str(app.start_at.year + 1)))
    again = app.open_alarm_window(sized=False)
    app.choose_slot(again, 1)
    return app.new_box([], "the question box"), again


def group_reader(g):
    app, s = g.app, g.s
    app.start_in_corner()

    def clock_frame():
        def test(nodes):
            frames = [(n, d) for (r, n, d), _ in windows_in(nodes) if r == "frame" and parse_time(n)]
            return len(frames) == 1 and frames[0][1] == "アナログ時計", f"frames named by a time {frames}"
        nodes = tree_shows(s, "the clock is a frame named by the time, described as アナログ時計", test)
        first = next(n for (r, n, _), _ in windows_in(nodes) if r == "frame" and parse_time(n))

        def later(nodes):
            now = [n for (r, n, _), _ in windows_in(nodes) if r == "frame" and parse_time(n)]
            return bool(now) and parse_time(now[0]) > parse_time(first), f"{first} then {now}"
        tree_shows(s, "the frame's name follows the clock", later, timeout=5)
        inside = next(i for (r, n, _), i in windows_in(nodes) if r == "frame" and parse_time(n))
        if ("image", "アナログ時計", "アナログ時計だよ") not in inside:
            raise CheckFailed(f"no image アナログ時計 (アナログ時計だよ) in the clock: {inside}")
    g.step("the clock is a frame named by the time, which follows the clock; its dial is an "
           "image アナログ時計", clock_frame)

    def calendar():
        app.menu("カレンダー表示")
        month = f"{app.start_at.year}年{app.start_at.month}月"

        def test(nodes):
            found = window_named(nodes, "frame", "カレンダー")
            if not found:
                return False, "no frame カレンダー"
            inside = found[0]
            buttons = sorted(n for r, n, _ in inside if r == "push button")
            texts = sorted(n for r, n, _ in inside if r == "text")
            pictures = [(n, d) for r, n, d in inside if r == "panel" and n == month]
            want = sorted(["前の月", "次の月", "入力した年月を表示", "閉じる"])
            ok = buttons == want and texts == ["年", "月"] and len(pictures) == 1
            return ok, f"buttons {buttons}, texts {texts}, month {pictures}"
        nodes = tree_shows(s, f"the calendar: named buttons and boxes, the month {month}", test)
        desc = [d for r, n, d in window_named(nodes, "frame", "カレンダー")[0] if n == month][0]
        # 1 September 2001 was a Saturday, the 30th a Sunday.
        if not desc.startswith("1日(土) 2日(日) 3日(月)") or not desc.endswith("30日(日)"):
            raise CheckFailed(f"the month's days read {desc!r}")
        app.close_calendar(app.calendar()[0])
    g.step("the calendar is a frame; its picture buttons and boxes have Japanese names, its "
           "month and days read as text", calendar)

    def alarm_window():
        win = app.open_alarm_window(sized=False)

        def test(nodes):
            found = window_named(nodes, "dialog", "お知らせ機能設定")
            if not found:
                return False, "no dialog お知らせ機能設定"
            texts = [n for r, n, _ in found[0] if r == "text"]
            buttons = [n for r, n, _ in found[0] if r == "push button"]
            return (texts == ["年", "月", "日", "時", "分"] and "この時間に知らせる" in buttons,
                    f"texts {texts}, buttons {buttons}")
        tree_shows(s, "the alarm window: a dialog, its boxes named 年 月 日 時 分", test)

        # The focus is in the year box: Shift+F10 opens the box's own menu. (A pop-up menu is
        # not part of the application's tree; its texts are checked in the offscreen tests.)
        s.xdotool("windowactivate", "--sync", win)
        s.xdotool("key", "shift+F10")
        app.wait_menus(1, "Shift+F10 opens the text box's menu")
        s.xdotool("key", "Escape")
        app.wait_menus(0, "the menu closes")
        return win
    win = g.step("the alarm window is a dialog whose boxes are named by their units; Shift+F10 "
                 "opens a text box's menu", alarm_window)

    def question_box():
        # Timer1 armed for next year, then chosen again: the box asks whether to set it anew.
        box, _ = arm_then_ask(app, win)

        def test(nodes):
            alerts = [(n, inside) for (r, n, _), inside in windows_in(nodes) if r == "alert"]
            if not alerts:
                return False, "no alert"
            inside = alerts[0][1]
            buttons = [n for r, n, _ in inside if r == "push button"]
            said = any("セットし直しますか" in n for r, n, _ in inside)
            ok = (said and len(buttons) == 2 and buttons[0].startswith("はい")
                  and buttons[1].startswith("いいえ"))
            return ok, f"alert {alerts[0][0]!r}: buttons {buttons}, text read {said}"
        tree_shows(s, "the question box: an alert with its text and はい / いいえ", test)
        app.answer(box, "the question box", key="Escape")
    g.step("the question box is an alert that reads its text and the buttons はい and いいえ",
           question_box)


# --- the dark theme -----------------------------------------------------------------------------

def window_pixels(s, win, shots=4):
    """The window's pixels in a few screenshots half a blink apart: a text box's cursor blinks,
    so a window shows one of two pictures."""
    seen = set()
    for _ in range(shots):
        geo = s.geometry(win)
        seen.add((geo.w, geo.h, s.screenshot().crop(geo.x, geo.y, geo.w, geo.h).data))
        time.sleep(0.3)
    return seen


def themed_pictures(g, theme):
    """Launches the clock with the theme's variables and takes the pictures of the alarm
    window, of its error box (an empty year) and its question box, and of the calendar."""
    app, s = g.app, g.s
    s.extra = dict(theme)
    app.launch()
    app.find_main()
    shots = {}

    def take(name, win):
        s.xdotool("mousemove", 0, 0)
        time.sleep(0.5)
        shots[name] = window_pixels(s, win)
    try:
        win = app.open_alarm_window()
        take("alarm window", win)
        app.choose_slot(win, 1)
        box = type_year_and_arm(app, win, "")
        take("error box", box)
        app.answer(box, "the error box")
        box, win = arm_then_ask(app, win)
        take("question box", box)
        app.answer(box, "the question box", key="Escape")
        s.run(["wmctrl", "-i", "-c", hex(win)])
        wait_for("the alarm window closes", lambda: (not app.alarm_window(), "still open"))
        app.find_main()
        cal = app.open_calendar()
        app.calendar_sized(cal)
        take("calendar", cal)
        return shots
    finally:
        app.stop()
        s.extra = {}


def differing(a, b):
    """How many pixels of the picture b differ from the picture in a that is nearest to it."""
    best = None
    for wa, ha, da in a:
        for wb, hb, db in b:
            if (wa, ha) != (wb, hb):
                continue
            n = sum(1 for i in range(0, len(da), 3) if da[i:i + 3] != db[i:i + 3])
            best = n if best is None else min(best, n)
    return best


def group_dark(g):
    plain = g.step("the alarm window, its error and question boxes and the calendar without a "
                   "theme", lambda: themed_pictures(g, {}))

    def same():
        dark = themed_pictures(g, DARK)
        for name in plain:
            n = differing(plain[name], dark[name])
            if n is None:
                raise CheckFailed(f"the {name} has another size under the dark theme")
            if n:
                w, h, _ = next(iter(dark[name]))
                raise CheckFailed(f"{n} of the {name}'s {w * h} pixels differ under the dark theme")
    g.step("under GNOME's dark theme they show the same pixels", same)


# --- the keyboard ---------------------------------------------------------------------------------

def group_keys(g):
    app, s = g.app, g.s
    home = app.start_in_corner()

    def opens_with(key, centre):
        # The pointer rests far from the clock: the menu opens at the face all the same.
        s.xdotool("mousemove", 20, 700)
        s.xdotool("windowactivate", "--sync", app.main)
        s.xdotool("key", key)
        menu = wait_for(f"{key} opens the pop-up menu", lambda: (
            len(m := app.popups()) == 1, m or "no menu open"))[0]
        geo, at = s.geometry(menu), app.geometry()
        want_y = at.y + centre[1]
        # The corner leaves no room to the right of the face: the menu then stands to its left.
        if geo.y != want_y or not (geo.x <= at.x + centre[0] <= geo.x + geo.w):
            raise CheckFailed(f"menu at {geo}, expected its top at y {want_y} and across x "
                              f"{at.x + centre[0]} (the face's middle)")

    def shift_f10():
        opens_with("shift+F10", DIAL_CENTRE)
        s.xdotool("key", "Escape")
        wait_for("Escape closes the menu", lambda: (not app.popups(), "still open"))
    g.step("Shift+F10 opens the pop-up menu at the dial, away from the pointer", shift_f10)

    def menu_key():
        opens_with("Menu", DIAL_CENTRE)
        # デジタル表示, the second item.
        s.xdotool("key", "Down", "Down", "Return")
        app.wait_geometry("the digital face", home.x + home.w - DIGITAL_SIZE[0], home.y,
                          *DIGITAL_SIZE)
    g.step("the Menu key opens it too, and its items work from the keyboard", menu_key)

    g.step("in the digital face Shift+F10 opens it at the panel's middle",
           lambda: opens_with("shift+F10", (CLIENT[0] + 70, CLIENT[1] + 27)))


# --- Orca --------------------------------------------------------------------------------------

# An utterance in Orca's debug log: the text, then the voice it is spoken in.
SPOKEN = re.compile(r" - SPEECH OUTPUT: '(.*?)' ?[\[{]")

# The alarm window's menu bar entry 確認, right of タイマー, in the window's client area.
CHECK_MENU = (77, 8)


class Orca:
    """Orca started in the session with its debug log, which records each utterance as a line
    `SPEECH OUTPUT: '<text>'` and each accessibility event it receives. Speech is in English
    (the session's C locale): role names such as "frame" and "push button" are Orca's own."""

    def __init__(self, s):
        self.s = s
        self.log = os.path.join(s.dir, "orca-debug.log")
        s.spawn("orca", ["orca", "--replace", "--debug-file=" + self.log])

    def text(self):
        try:
            with open(self.log, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def said(self):
        """Everything Orca has spoken so far, one utterance an entry, in order."""
        return SPOKEN.findall(self.text())

    def mark(self):
        return len(self.said())

    def hears(self, what, test, since, timeout=30):
        """Waits until an utterance after the first `since` passes `test`; returns the
        utterances after `since`. The log is written in pieces: a wait, never a fixed pause."""
        def probe():
            new = self.said()[since:]
            return any(test(u) for u in new), new
        return wait_for(f"Orca speaks {what}", probe, timeout=timeout, interval=0.2)

    def says(self, what, text, since, timeout=30):
        return self.hears(repr(text), lambda u: u == text, since, timeout)

    def events(self, kind, name):
        """How many events of the kind Orca received from objects of the name (as it was after
        the event)."""
        return len(re.findall(rf"EVENT MANAGER: {re.escape(kind)} for \[[a-z ]+ \| {re.escape(name)}\]",
                              self.text()))


def group_orca(g):
    app, s = g.app, g.s
    if not shutil.which("orca"):
        raise CheckFailed("tools missing: orca (scripts/deps.sh installs velmo_packages_test)")
    app.launch()
    app.find_main()
    orca = Orca(s)
    g.step("Orca starts and reads the clock, a frame named by the time",
           lambda: orca.hears("the clock's frame", lambda u: u.endswith(" frame.") and
                              parse_time(u[:-len(" frame.")]), 0, timeout=60))

    def digital_date():
        named = ("object:property-change:accessible-name", "2001年9月15日（土）")
        before = orca.events(*named)
        at = orca.mark()
        app.menu("デジタル表示")
        orca.says("the digital face", "デジタル時計.", at)
        # Flat review's current line (the keypad's 8) reads what the window shows.
        at = orca.mark()
        s.xdotool("key", "KP_Up")
        orca.says("the date", "2001年9月15日（土）", at)
        # Told once as the face was named, and not again as the seconds tick on.
        start = app.time_now()
        wait_for("three seconds pass on the clock", lambda: (
            (now := app.time_now()) is not None and now >= (start[0], start[1], start[2] + 3), now),
            timeout=30, interval=0.2)
        at = orca.mark()
        s.xdotool("key", "KP_Up")
        orca.says("the date again", "2001年9月15日（土）", at)
        told = orca.events(*named) - before
        if told != 1:
            raise CheckFailed(f"the face's name was told {told} times, not once")
    g.step("the digital face reads its date and weekday, 2001年9月15日（土）, its name told once "
           "while the seconds tick", digital_date)

    def paging():
        cal = app.open_calendar()
        app.calendar_sized(cal)
        at = orca.mark()
        s.xdotool("windowactivate", "--sync", cal)
        orca.says("the year box", "年 text.", at)
        heard = orca.hears("the year", lambda u: u[:3] == "200" or u[:3] == "202", at)
        if "2001." not in heard:
            raise CheckFailed(f"the year box read {heard}")

        def press(keys, button, month):
            at = orca.mark()
            s.xdotool("key", *keys)
            orca.says(f"the button {button}", f"{button} push button.", at)
            at = orca.mark()
            s.xdotool("key", "space")
            orca.says(f"the month after {button}", f"notification {month}.", at)
        press(["Tab", "Tab", "Tab"], "次の月", "2001年10月")
        press(["shift+Tab"], "前の月", "2001年9月")
        # A month typed, then GO; at the paging's last month the month is said again.
        s.xdotool("key", "shift+Tab", "shift+Tab", "ctrl+a")
        s.xdotool("type", "2099")
        s.xdotool("key", "Tab", "ctrl+a")
        s.xdotool("type", "12")
        press(["Tab", "Tab", "Tab"], "入力した年月を表示", "2099年12月")
        press(["shift+Tab"], "次の月", "2099年12月")
        press(["shift+Tab"], "前の月", "2099年11月")
        app.close_calendar(cal)
        app.find_main()
    g.step("the calendar reads its year box whole and says the month after 次の月, 前の月 and "
           "GO, also at the last month", paging)

    def alarm_window():
        at = orca.mark()
        win = app.open_alarm_window(sized=False)
        orca.says("the year box", "年 text.", at)
        heard = orca.hears("the year", lambda u: u[:3] == "200", at)
        if "2001." not in heard:
            raise CheckFailed(f"the year box read {heard}")
        at = orca.mark()
        app.click(win, *CHECK_MENU)
        orca.says("the check view's lines",
                  "notification タイマー1 未設定、タイマー2 未設定、タイマー3 未設定.", at)
    g.step("the alarm window reads its year box whole and the check view's free lines as "
           "タイマー1 未設定", alarm_window)


GROUPS = {
    "reader": (group_reader, datetime.datetime(2001, 9, 15, 10, 9, 30)),
    "dark": (group_dark, datetime.datetime(2001, 9, 15, 10, 9, 5)),
    "keys": (group_keys, datetime.datetime(2001, 9, 15, 10, 9, 30)),
    "orca": (group_orca, datetime.datetime(2001, 9, 15, 10, 9, 30)),
}


if __name__ == "__main__":
    if sys.argv[1:] == ["--dump-tree"]:
        dump_tree()
        sys.exit(0)
    sys.exit(run_main(__doc__, GROUPS,
                      session_for=lambda name, args: BusSession(args.window_manager)))
