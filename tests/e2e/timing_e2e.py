#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

"""End-to-end tests of the clock's timing on its own X server: every frame whole, every second
on time.

stepped   a frozen fake clock stepped by hand from 07:00:59 to 07:01:00, from 07:59:59 to
          08:00:00 and from 11:59:59 to 12:00:00: the dial, read every 5 ms, always shows the
          whole steady picture of the second that the window's name shows, but for the few
          milliseconds in which the new second's frame reaches the screen; and it still does a
          second after the step.
running   the same across the same three changes with the fake clock running.
seconds   the system's clock: the window's name follows it, each new second shown after its
          boundary (never before) and before the next; how soon after is printed, as a figure
          (velmo_bench's BM_TickLateness measures the timer itself).
caret     the calendar's year box: its caret blinks after the calendar opens, stands still
          (some ten seconds later), and blinks again at a key.

Every check waits for what it needs, with a generous bound; none depends on the machine's
speed.

The steady picture of a second is the dial of a clock started afresh with the fake clock frozen
at that second (the hands' part of it: the edge ring's colour cycles). velmo_xwatch reads the
screen and the window's name with the wall clock's time of each reading.

    timing_e2e.py --velmo build/velmo --xwatch build/tests/e2e/velmo_xwatch [groups]
"""

import datetime
import math
import os
import statistics
import struct
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from runner import run_main  # noqa: E402
from screen import ANALOG_SIZE, corner_of, parse_time  # noqa: E402
from xsession import CheckFailed, faketime_library, wait_for  # noqa: E402

DAY = datetime.date(2001, 9, 15)
# The dial picture in the window (at (1, 1) of the client area, which starts at (3, 22)), and
# the part of it the hands can reach: the longest is 30 px from the centre (49, 49).
DIAL = (4, 23, 99, 99)
HANDS_RADIUS = 32
INTERVAL_MS = 5
# How long after the name shows a new second its frame may take to reach the screen: the name
# is set first in the tick, and the frame follows in the same tick.
TRANSITION_NS = 60_000_000

# The changes the dial is watched across: (last second before, first second after).
CHANGES = [((7, 0, 59), (7, 1, 0)), ((7, 59, 59), (8, 0, 0)), ((11, 59, 59), (12, 0, 0))]


def name_of(t):
    return f"{t[0]}:{t[1]:02}:{t[2]:02}"


def later(t, seconds):
    d = datetime.datetime.combine(DAY, datetime.time(*t)) + datetime.timedelta(seconds=seconds)
    return d.hour, d.minute, d.second


def hands_offsets():
    """Byte offsets of the RGB pixels of the dial that the hands can reach."""
    offsets = []
    for y in range(DIAL[3]):
        for x in range(DIAL[2]):
            if math.hypot(x - 49, y - 49) <= HANDS_RADIUS:
                i = (y * DIAL[2] + x) * 3
                offsets.append(i)
    return offsets


OFFSETS = hands_offsets()


def hands_part(frame):
    return [frame[i:i + 3] for i in OFFSETS]


WHITE = b"\xff\xff\xff"


class Clock:
    """The clock under test, started afresh with a clock of the test's choosing."""

    def __init__(self, g, clock_env):
        self.g, self.app, self.s = g, g.app, g.s
        self.app.launch(clock=clock_env)
        self.app.find_main()
        self.geo = self.app.wait_geometry("the clock in the top-right corner",
                                          *corner_of(ANALOG_SIZE), *ANALOG_SIZE)

    def stop(self):
        self.app.stop()

    def watch_frames(self, duration_ms, tag, rect=None, interval_ms=INTERVAL_MS, part=hands_part):
        """Starts reading the dial (or the rectangle of the screen given) every interval;
        returns a function that waits for the readings and returns them as (wall ns, name, the
        hands' part of the dial, or the whole rectangle's pixels)."""
        out = os.path.join(self.s.dir, f"frames-{tag}.bin")
        x, y, w, h = rect or (self.geo.x + DIAL[0], self.geo.y + DIAL[1], DIAL[2], DIAL[3])
        p = self.s.spawn(f"xwatch-{tag}", [self.g.xwatch, "frames", str(self.app.main),
                                           str(x), str(y), str(w), str(h), str(interval_ms),
                                           str(duration_ms), out])

        def result():
            if p.wait(timeout=duration_ms / 1000 + 30) != 0:
                raise CheckFailed("velmo_xwatch failed: " + self.s.log_tail(f"xwatch-{tag}"))
            return read_frames(out, w, h, part)
        return result

    def steady_picture(self, tag):
        """The dial once settled: two readings a few ticks apart that agree."""
        wait = self.watch_frames(0, tag + "a")
        a = wait()[0]
        time.sleep(0.3)
        wait = self.watch_frames(0, tag + "b")
        b = wait()[0]
        if a[2] != b[2]:
            raise CheckFailed(f"the dial of a frozen clock changed between two readings at {a[1]}")
        return b[2]


def read_frames(path, w=DIAL[2], h=DIAL[3], part=hands_part):
    with open(path, "rb") as f:
        blob = f.read()
    frames, i, size = [], 0, w * h * 3
    while i < len(blob):
        wall, n = struct.unpack_from("<qI", blob, i)
        i += 12
        name = blob[i:i + n].decode()
        i += n
        frames.append((wall, name, part(blob[i:i + size])))
        i += size
    return frames


def frozen_env(path, t):
    write_time(path, t)
    return {"LD_PRELOAD": faketime_library(), "FAKETIME_TIMESTAMP_FILE": path,
            "FAKETIME_NO_CACHE": "1", "FAKETIME_DONT_FAKE_MONOTONIC": "1"}


def write_time(path, t):
    # Written whole and renamed into place: the clock never reads half a line.
    with open(path + ".new", "w") as f:
        f.write(f"{DAY.isoformat()} {t[0]:02}:{t[1]:02}:{t[2]:02}\n")
    os.replace(path + ".new", path)


def steady_pictures(g, times):
    """For each time, the dial of a clock started afresh at it on a frozen clock."""
    pictures = {}
    for t in times:
        path = os.path.join(g.s.dir, f"frozen-{name_of(t)}")
        c = Clock(g, frozen_env(path, t))
        wait_for(f"the name {name_of(t)}", lambda: (
            g.s.name(c.app.main) == name_of(t), g.s.name(c.app.main)))
        pictures[name_of(t)] = c.steady_picture("steady-" + name_of(t))
        ink = sum(p != WHITE for p in pictures[name_of(t)])
        if ink < 20:
            raise CheckFailed(f"a clock started at {name_of(t)} shows {ink} pixels of hands: "
                              "no dial to compare with")
        c.stop()
    return pictures


def check_frames(frames, pictures, what):
    """Every reading shows the steady picture of the second the name shows, but for a frame on
    its way in the first TRANSITION_NS of a second: then each pixel is the previous second's or
    the new one's."""
    if not frames:
        raise CheckFailed(f"{what}: no reading of the dial")
    first_seen, before = {}, {}
    previous = None
    for wall, name, part in frames:
        if name not in pictures:
            raise CheckFailed(f"{what}: the name shows {name!r}, outside the seconds watched")
        if name != previous:
            first_seen.setdefault(name, wall)
            before[name] = previous
            previous = name
        steady = pictures[name]
        differing = [k for k, (a, b) in enumerate(zip(part, steady)) if a != b]
        if not differing:
            continue
        since = wall - first_seen[name]
        old = pictures.get(before[name]) if before[name] else None
        if since <= TRANSITION_NS and old and all(part[k] == old[k] for k in differing):
            continue
        lacking = sum(steady[k] != WHITE for k in differing)
        red = sum(steady[k][0] > 200 and steady[k][1] < 90 for k in differing)
        raise CheckFailed(f"{what}: {since / 1e6:.0f} ms after the name first showed {name}, the "
                          f"dial differs from that second's steady picture in {len(differing)} "
                          f"pixels, {lacking} of them pixels of its hands ({red} red)")
    return first_seen


# Fewer readings than this across a change say nothing of its frames. A busy machine reads
# less often than every 5 ms; that makes the check coarser, not wrong.
MIN_READINGS = 40


def gaps_note(frames):
    if len(frames) < MIN_READINGS:
        raise CheckFailed(f"the dial was read {len(frames)} times, fewer than {MIN_READINGS}")
    gaps = [(b[0] - a[0]) / 1e6 for a, b in zip(frames, frames[1:])]
    median = statistics.median(gaps)
    return f"{len(frames)} readings, median {median:.1f} ms apart, longest gap {max(gaps):.1f} ms"


def group_stepped(g):
    wanted = [t for change in CHANGES for t in change]
    pictures = g.step("the steady pictures of " + ", ".join(name_of(t) for t in wanted) +
                      " (clocks started afresh)", lambda: steady_pictures(g, wanted))
    path = os.path.join(g.s.dir, "frozen-stepped")
    c = g.step("a clock on a frozen fake clock at 7:00:59",
               lambda: Clock(g, frozen_env(path, CHANGES[0][0])))
    for t0, t1 in CHANGES:
        def across():
            write_time(path, t0)
            wait_for(f"the name {name_of(t0)}", lambda: (
                g.s.name(c.app.main) == name_of(t0), g.s.name(c.app.main)))
            time.sleep(0.3)
            wait = c.watch_frames(1800, f"stepped-{name_of(t1)}")
            time.sleep(0.5)
            write_time(path, t1)
            frames = wait()
            first = check_frames(frames, {n: pictures[n] for n in (name_of(t0), name_of(t1))},
                                 f"{name_of(t0)} stepped to {name_of(t1)}")
            if name_of(t1) not in first or frames[-1][0] - first[name_of(t1)] < 1e9:
                raise CheckFailed(f"the dial was not read for a second after the step to "
                                  f"{name_of(t1)}: names seen {sorted(first)}")
            return gaps_note(frames)
        note = g.step(f"{name_of(t0)} stepped by hand to {name_of(t1)}: every reading of the "
                      "dial is its second's whole steady picture, also a second later", across)
        print(f"    {note}", flush=True)
    c.stop()


def group_running(g):
    wanted = [later(t1, k) for _, t1 in CHANGES for k in (-1, 0, 1, 2)]
    pictures = g.step("the steady pictures of " + ", ".join(name_of(t) for t in wanted) +
                      " (clocks started afresh)", lambda: steady_pictures(g, wanted))
    for t0, t1 in CHANGES:
        def across():
            # The fake clock starts running when the program starts: started some seconds
            # early, the readings begin once the name shows the second before the change. A
            # start slower than the lead (a busy machine) is tried again with a longer one.
            for lead in (3, 8, 20):
                start = later(t0, -lead)
                c = Clock(g, {"LD_PRELOAD": faketime_library(),
                              "FAKETIME": f"@{DAY.isoformat()} {start[0]:02}:{start[1]:02}:"
                                          f"{start[2]:02}",
                              "FAKETIME_NO_CACHE": "1", "FAKETIME_DONT_FAKE_MONOTONIC": "1"})

                def at_t0():
                    shown = parse_time(g.s.name(c.app.main))
                    return shown is not None and shown >= t0, shown
                if wait_for(f"the name {name_of(t0)} or later", at_t0, timeout=lead + 30,
                            interval=0.005) == t0:
                    break
                c.stop()
            else:
                raise CheckFailed(f"the clock never showed {name_of(t0)}: it started too late "
                                  "each time")
            frames = c.watch_frames(2300, f"running-{name_of(t1)}")()
            c.stop()
            first = check_frames(frames, pictures, f"running across {name_of(t0)} to "
                                 f"{name_of(t1)}")
            if name_of(t1) not in first or name_of(later(t1, 1)) not in first:
                raise CheckFailed(f"the readings did not span {name_of(t1)}: names seen "
                                  f"{sorted(first)}")
            return gaps_note(frames)
        note = g.step(f"the fake clock running across {name_of(t0)} to {name_of(t1)}: every "
                      "reading of the dial is its second's whole steady picture", across)
        print(f"    {note}", flush=True)


def group_seconds(g):
    c = g.step("the clock on the system's clock", lambda: Clock(g, {}))

    def follows():
        log = "names"
        p = g.s.spawn(log, [g.xwatch, "names", str(c.app.main), "4500"])
        if p.wait(timeout=60) != 0:
            raise CheckFailed("velmo_xwatch failed: " + g.s.log_tail(log))
        with open(os.path.join(g.s.dir, f"{log}.log")) as f:
            lines = [ln.split(" ", 1) for ln in f.read().splitlines() if " " in ln][1:]
        lags = []
        for wall, name in lines:
            t = parse_time(name.strip())
            if t is None:
                raise CheckFailed(f"the name {name!r} is not H:MM:SS")
            wall_s = int(wall) / 1e9
            shown = t[0] * 3600 + t[1] * 60 + t[2]
            # How long after the start of the second it shows did the name change to it.
            lag = ((wall_s % 86400) - shown) % 86400
            if lag > 43200:
                lag -= 86400
            lags.append(lag * 1000)
        if len(lags) < 3:
            raise CheckFailed(f"the name changed {len(lags)} times in 4.5 s")
        wrong = [v for v in lags if not 0 <= v < 1000]
        if wrong:
            raise CheckFailed("the name showed a second before it began or after it ended: "
                              f"{', '.join(f'{v:.1f}' for v in wrong)} ms after its start")
        return lags
    lags = g.step("each new second is in the window's name after its boundary and before the "
                  "next", follows)
    print(f"    shown {statistics.median(lags):.1f} ms after the second's boundary (median), "
          f"each: {', '.join(f'{v:.1f}' for v in lags)} ms", flush=True)
    c.stop()


def group_caret(g):
    c = Clock(g, {})
    app, s = g.app, g.s

    def opens():
        return app.calendar_sized(app.open_calendar())
    geo = g.step("カレンダー表示 opens the calendar, its year box holding the focus", opens)
    opened = time.monotonic()

    def pictures(tag):
        frames = c.watch_frames(1600, tag, rect=(geo.x, geo.y, geo.w, geo.h), interval_ms=20,
                                part=bytes)()
        return len({f[2] for f in frames})

    def blinks():
        n = pictures("caret-blinks")
        if n < 2:
            raise CheckFailed(f"the calendar showed {n} picture in 1.6 s: no caret blinking")
        return n
    g.step("just after opening, its caret blinks: the window changes within 1.6 s", blinks)

    def rests():
        # Some ten seconds after the calendar opened with no key since, one reading of 1.6 s
        # sees a single picture; a busy machine may still the caret a little later.
        n, k = None, 0
        while n != 1:
            k += 1
            if time.monotonic() - opened > 40:
                raise CheckFailed(f"the calendar still showed {n} different pictures in 1.6 s, "
                                  "40 s after it opened without a key: its caret still blinks")
            n = pictures(f"caret-rests-{k}")
        return f"still {time.monotonic() - opened:.1f} s after opening"
    print(f"    {g.step('later, without a key, the caret stands still', rests)}", flush=True)

    def again():
        s.xdotool("key", "End")
        time.sleep(0.1)
        n = pictures("caret-again")
        if n < 2:
            raise CheckFailed(f"after a key the calendar showed {n} picture in 1.6 s: the caret "
                              "does not blink again")
    g.step("a key makes it blink again", again)


GROUPS = {
    "stepped": (group_stepped, datetime.datetime.combine(DAY, datetime.time(7, 0, 59))),
    "running": (group_running, datetime.datetime.combine(DAY, datetime.time(7, 0, 56))),
    "seconds": (group_seconds, None),
    "caret": (group_caret, None),
}


def add_arguments(ap):
    ap.add_argument("--xwatch", required=True, help="the watcher velmo_xwatch")


def prepare(group, args):
    group.xwatch = os.path.abspath(args.xwatch)


if __name__ == "__main__":
    sys.exit(run_main(__doc__, GROUPS, add_arguments=add_arguments, prepare=prepare))
