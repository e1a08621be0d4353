#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

# Whole-process cost of the running clock in both faces, beside a frameless Qt window kept on
# top that sets its title every 50 ms (build/velmo_minimal_window, the yardstick) and
# xclock -update 1, all in one run on Xvfb with openbox, one program at a time; and the clock in
# the states a user puts it in, each against the yardstick in the same state where the state
# concerns it too: the calendar open, the alarm window open, three alarm boxes open (armed
# through the alarm window for the next minute; the measuring starts once all three are open),
# QT_SCALE_FACTOR=2, and a 3840x2160 screen (a second Xvfb, started beside the first). For each
# program, over the same interval:
#   - its own CPU (all threads, /proc/PID/task/*/schedstat), and the X server's and the window
#     manager's CPU over that interval, which the program causes (nothing else runs there);
#   - wake-ups per second: voluntary context switches of all its threads;
#   - resident and private dirty memory (/proc/PID/smaps_rollup) at the end, the clock's after
#     its pop-up menu was opened once (before each state is reached through the menu);
#   - start to first painted frame: until a pixel of the program's own picture shows on the
#     screen (the clock's silver edge ring, xclock's hands drawn red through its resources, the
#     minimal window's background), not only until the window is mapped. The clock's red second
#     hand would not do: in one second of every sixty it lies under the longer minute hand, and
#     no red shows until the next second. The probe reads the screen about once a millisecond,
#     and only around where each program's picture appears: reading the whole screen each time
#     would slow the X server, and the start it measures.
# The digital run is checked to show the digital face (its yellow date) before it is measured.
# Each round measures every program once; the table gives the medians over the rounds. A start
# takes a few tens of milliseconds and varies with whatever else the machine does at that moment,
# and the machine's pace drifts over minutes: before the rounds, every program is started in
# turn, one start each, as many times over as asked, so that the faster and slower moments fall
# on all of them alike; the table gives the median of each program's starts.
#   bench/measure_process.sh [seconds per program, default 60] [rounds, default 3] [starts, default 15]
# VELMO_MEASURE_ONLY="analog minimal ..." measures only those programs and states.
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-60}"
rounds="${2:-3}"
starts="${3:-15}"
bin="${VELMO_BUILD:-build}"
velmo="$bin/velmo"
minimal="$bin/velmo_minimal_window"
probe="$bin/velmo_first_frame"
for f in "$velmo" "$minimal" "$probe"; do
    [ -x "$f" ] || { echo "build the clock and its benchmarks first (-DVELMO_BENCH=ON): $f is missing" >&2; exit 1; }
done
for tool in Xvfb openbox xdotool xclock python3; do
    command -v "$tool" >/dev/null || { echo "missing $tool (see scripts/deps.sh)" >&2; exit 1; }
done

# A program file just built still has pages in the page cache that are not yet written to the
# disk, and the kernel counts such pages as dirty in the program's own memory until they are:
# write them out first, so that private dirty memory is the program's, not the build's.
sync

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

free_display() {
    local n
    for n in $(seq 70 199); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then echo ":$n"; return; fi
    done
    echo "no free display number" >&2
    exit 1
}

# Starts an Xvfb of the given size with openbox on it; sets display, xserver and wm.
start_x() { # WxH
    display=$(free_display)
    # A black root, so that no pixel of the screen has a program's colour before it paints.
    Xvfb "$display" -screen 0 "$1x24" -br -nolisten tcp >/dev/null 2>&1 &
    xserver=$!
    pids+=("$xserver")
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
    DISPLAY="$display" openbox >/dev/null 2>&1 &
    wm=$!
    pids+=("$wm")
    sleep 1
}
start_x 3840x2160
big_display=$display big_xserver=$xserver big_wm=$wm
start_x 1280x800
main_display=$display main_xserver=$xserver main_wm=$wm
export DISPLAY="$main_display"

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '$1 == "voluntary_ctxt_switches:" {s += $2} END {printf "%d", s}'; }
mem_kb() { awk -v k="$2:" '$1 == k {print $2}' /proc/"$1"/smaps_rollup; }
now_ns() { date +%s%N; }
clock_window() { xdotool search --onlyvisible --class velmo 2>/dev/null | head -1 || true; }
# Sets X, Y, WIDTH and HEIGHT to where a window is on the screen (xdotool's own geometry counts
# a managed window's frame in).
window_geometry() {
    eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "X=" $4} /Absolute upper-left Y/ {print "Y=" $4}
        /Width:/ {print "WIDTH=" $2} /Height:/ {print "HEIGHT=" $2}')"
}

results=$(mktemp)
trap 'cleanup; rm -f "$results"' EXIT

# Starts a program through the probe; sets first_ms and pid.
start_watched() { # x y w h colour -- program...
    local out
    out=$("$probe" "$@") || true
    first_ms=${out% *}
    pid=${out#* }
    pids+=("$pid")
    if [ "$first_ms" = timeout ]; then
        echo "no first frame from $8" >&2
        exit 1
    fi
}

# Opens the clock's pop-up menu; with keys, chooses a command of it, else closes it again.
clock_menu() { # [keys before the submenu's] [keys of the submenu]
    local win
    win=$(clock_window)
    window_geometry "$win"
    # On the dial, left of and below its centre, at any scale.
    xdotool mousemove $((X + WIDTH * 41 / 120)) $((Y + HEIGHT * 84 / 130)) click 3
    sleep 0.5
    if [ $# -eq 0 ]; then
        xdotool key Escape
    else
        # shellcheck disable=SC2086
        xdotool key $1
        sleep 0.4
        # shellcheck disable=SC2086
        if [ -n "${2:-}" ]; then xdotool key $2; fi
    fi
    sleep 0.3
    xdotool mousemove 10 790
}
open_menu_once() { clock_menu; }

window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true; }
wait_window() { # name
    local i w
    for i in $(seq 100); do
        w=$(window_named "$1")
        if [ -n "$w" ]; then echo "$w"; return; fi
        sleep 0.1
    done
    echo "no window named $1" >&2
    exit 1
}

# Arms alarm slot $1 for minute $2 of the current hour through the alarm window, as a user
# would; the confirmation box is answered.
arm_slot() { # slot minute
    clock_menu "Down Down Down Right" "Down Return"
    local win
    win=$(wait_window '^お知らせ機能設定$')
    sleep 0.5
    window_geometry "$win"
    xdotool windowactivate --sync "$win"
    xdotool mousemove $((X + 20)) $((Y + 8)) click 1
    sleep 0.5
    for _ in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
    sleep 0.5
    # The minute box, 64 px below the top of the 113 px client area, 176 px from the left.
    xdotool mousemove $((X + 176 + 12)) $((Y + HEIGHT - 113 + 64 + 9)) click 1
    xdotool key ctrl+a type "$2"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 12)) click 1
    sleep 0.7
    local box
    box=$(wait_window '^Velmo$')
    xdotool windowactivate --sync "$box" key Return
    sleep 0.7
}

# Three alarm boxes open, stacked: slots 1 to 3 armed for the next minute, which fires them
# one after the other at its first ticks.
three_boxes() {
    local m s
    # Room for arming before the minute comes, and no hour change on the way.
    while :; do
        m=$((10#$(date +%M))); s=$((10#$(date +%S)))
        if [ "$s" -lt 40 ] && [ "$m" -lt 59 ]; then break; fi
        sleep 1
    done
    m=$((m + 1))
    for slot in 1 2 3; do arm_slot "$slot" "$m"; done
    local i
    for i in $(seq 90); do
        if [ "$(xdotool search --onlyvisible --name '^Velmo$' 2>/dev/null | wc -l)" -ge 3 ]; then return; fi
        sleep 1
    done
    echo "the three alarm boxes did not open" >&2
    exit 1
}

# Every program and state: how it is started (the probe's rectangle and colour on the screen
# it runs on), its environment and its X server; measure_one does what comes before measuring.
clock_at() { # x: where the clock's edge ring shows on the screen
    start_watched "$1" 0 180 140 c0c0c0 5000 -- "$velmo"
}
start_program() { # name
    case "$1" in
    analog | digital | calendar | alarmwin | boxes) clock_at 1100 ;;
    analog_x2) QT_SCALE_FACTOR=2 clock_at 1100 ;;
    analog_4k) DISPLAY="$big_display" clock_at 3660 ;;
    minimal) start_watched 610 330 100 100 efefef 5000 -- "$minimal" ;;
    minimal_x2) QT_SCALE_FACTOR=2 start_watched 1210 610 60 60 efefef 5000 -- "$minimal" ;;
    minimal_4k) DISPLAY="$big_display" start_watched 610 330 100 100 efefef 5000 -- "$minimal" ;;
    xclock)
        start_watched 0 0 200 200 ff0000 5000 -- xclock -update 1 -geometry 120x120+10+10 \
            -xrm 'xclock*hourColor:red' -xrm 'xclock*minuteColor:red' -xrm 'xclock*secondColor:red'
        ;;
    esac
}

programs=${VELMO_MEASURE_ONLY:-analog digital minimal xclock calendar alarmwin boxes analog_x2 minimal_x2 analog_4k minimal_4k}
first_programs=${VELMO_MEASURE_STARTS:-analog digital minimal xclock}

# Start to first painted frame: one start of each program in turn, `starts` times over.
measure_starts() {
    local pid first_ms name i
    [ "$starts" -gt 0 ] || return 0
    for i in $(seq "$starts"); do
        for name in $first_programs; do
            start_program "$name"
            printf 'first\t%s\t%s\n' "$name" "$first_ms" >>"$results"
            sleep 0.5
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
            sleep 0.5
        done
        echo "-- starts: $i of $starts" >&2
    done
}

measure_one() { # name
    local name="$1" pid first_ms xs=$main_xserver ws=$main_wm
    case "$name" in *_4k) xs=$big_xserver ws=$big_wm ;; esac
    start_program "$name"
    case "$name" in
    analog_4k) sleep 1; DISPLAY="$big_display" open_menu_once ;;
    analog* | digital | calendar | alarmwin | boxes) sleep 1; open_menu_once ;;
    esac
    case "$name" in
    digital)
        clock_menu "Down Down Return"
        # The digital face shows the date in yellow on its black panel.
        "$probe" 1100 0 180 140 ffff00 3000 -- true >/dev/null || {
            echo "the clock did not switch to its digital face" >&2
            exit 1
        }
        ;;
    calendar)
        clock_menu "Down Down Down Right" "Return"
        wait_window '^カレンダー$' >/dev/null
        ;;
    alarmwin)
        clock_menu "Down Down Down Right" "Down Return"
        wait_window '^お知らせ機能設定$' >/dev/null
        ;;
    boxes) three_boxes ;;
    esac
    sleep 2
    local a0 x0 m0 v0 w0 a1 x1 m1 v1 w1
    a0=$(cpu_ns "$pid"); x0=$(cpu_ns "$xs"); m0=$(cpu_ns "$ws"); v0=$(wakeups "$pid"); w0=$(now_ns)
    sleep "$secs"
    a1=$(cpu_ns "$pid"); x1=$(cpu_ns "$xs"); m1=$(cpu_ns "$ws"); v1=$(wakeups "$pid"); w1=$(now_ns)
    printf 'run\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" $((w1 - w0)) $((a1 - a0)) $((x1 - x0 + m1 - m0)) \
        $((v1 - v0)) "$(mem_kb "$pid" Rss)" "$(mem_kb "$pid" Private_Dirty)" >>"$results"
    tail -1 "$results" >&2
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    sleep 1
}

measure_starts
for r in $(seq "$rounds"); do
    echo "-- round $r of $rounds, ${secs}s per program" >&2
    for name in $programs; do measure_one "$name"; done
done

python3 - "$results" "$secs" "$rounds" "$starts" <<'EOF'
import statistics, sys
rows, firsts = {}, {}
for line in open(sys.argv[1]):
    kind, n, *rest = line.rstrip("\n").split("\t")
    if kind == "first":
        firsts.setdefault(n, []).append(float(rest[0]))
        continue
    wall, own, xwm, wake, rss, pd = (int(v) for v in rest)
    rows.setdefault(n, []).append(dict(own=100 * own / wall, total=100 * (own + xwm) / wall,
                                       wake=wake / (wall / 1e9), rss=rss / 1024, pd=pd / 1024))
med = {n: {k: statistics.median(r[k] for r in rs) for k in rs[0]} for n, rs in rows.items()}
names = {"analog": "velmo, analog face", "digital": "velmo, digital face",
         "minimal": "frameless Qt window (title every 50 ms)", "xclock": "xclock -update 1",
         "calendar": "velmo, calendar open", "alarmwin": "velmo, alarm window open",
         "boxes": "velmo, three alarm boxes open", "analog_x2": "velmo, QT_SCALE_FACTOR=2",
         "minimal_x2": "frameless window, QT_SCALE_FACTOR=2", "analog_4k": "velmo, 3840x2160 screen",
         "minimal_4k": "frameless window, 3840x2160 screen"}
# Each row against the frameless window in the same state, and against itself idle (the
# analog face, or the frameless window on the usual screen at scale 1).
yardstick = {"analog_x2": "minimal_x2", "analog_4k": "minimal_4k"}
idle = {"minimal_x2": "minimal", "minimal_4k": "minimal"}
def ratio(n, other):
    return f"{med[n]['total'] / med[other]['total']:.2f}x" if other in med else "-"
print(f"medians of {sys.argv[3]} rounds of {sys.argv[2]} s; the first frame: median of {sys.argv[4]} "
      "starts of each program, started in turn; Xvfb + openbox")
print("| program | own CPU, % of a core | own + X server + WM | vs frameless window | vs idle | wake-ups/s | resident | private dirty | start to first painted frame |")
print("|---|---|---|---|---|---|---|---|---|")
order = [n for n in names if n in med]
for n in order:
    m = med[n]
    first = f"{statistics.median(firsts[n]):.1f} ms" if n in firsts else "-"
    vs_idle = "-" if n in ("analog", "minimal", "xclock") else ratio(n, idle.get(n, "analog"))
    print(f"| {names[n]} | {m['own']:.3f} | {m['total']:.3f} | {ratio(n, yardstick.get(n, 'minimal'))} | "
          f"{vs_idle} | {m['wake']:.1f} | {m['rss']:.1f} MB | {m['pd']:.2f} MB | {first} |")
if firsts:
    print()
    print("first frame, each program's starts: median, quartiles, fastest and slowest")
    for n in order:
        if n not in firsts:
            continue
        f = sorted(firsts[n])
        q1, _, q3 = statistics.quantiles(f, n=4) if len(f) > 1 else (f[0], f[0], f[0])
        print(f"  {n:8s} {statistics.median(f):6.1f} ms  quartiles {q1:.1f} to {q3:.1f}  range {f[0]:.1f} to {f[-1]:.1f}")
print()
print("every round (own + X server + WM, % of a core):")
for n in order:
    print(f"  {n:11s} " + " ".join(f"{r['total']:.3f}" for r in rows[n]))
EOF
