#!/usr/bin/env bash
# Whole-process cost of the running clock in both faces, beside a minimal Qt window that sets
# its title every 50 ms (build/velmo_minimal_window) and xclock -update 1, all in one run on one
# Xvfb with openbox, one program at a time. For each program, over the same interval:
#   - its own CPU (all threads, /proc/PID/task/*/schedstat), and the X server's and the window
#     manager's CPU over that interval, which the program causes (nothing else runs there);
#   - wake-ups per second: voluntary context switches of all its threads;
#   - resident and private dirty memory (/proc/PID/smaps_rollup) at the end, the clock's after
#     its pop-up menu was opened once;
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

display=""
for n in $(seq 70 199); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free display number" >&2; exit 1; }

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

# A black root, so that no pixel of the screen has a program's colour before it paints.
Xvfb "$display" -screen 0 1280x800x24 -br -nolisten tcp >/dev/null 2>&1 &
xserver=$!
pids+=("$xserver")
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY="$display"
openbox >/dev/null 2>&1 &
wm=$!
pids+=("$wm")
sleep 1

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '$1 == "voluntary_ctxt_switches:" {s += $2} END {printf "%d", s}'; }
mem_kb() { awk -v k="$2:" '$1 == k {print $2}' /proc/"$1"/smaps_rollup; }
now_ns() { date +%s%N; }
clock_window() { xdotool search --onlyvisible --class velmo 2>/dev/null | head -1 || true; }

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

# Opens the clock's pop-up menu and closes it again.
open_menu_once() {
    local win
    win=$(clock_window)
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove $((X + 50)) $((Y + 50)) click 3
    sleep 0.5
    xdotool key Escape
    sleep 0.3
    xdotool mousemove 10 790
}

# Starts a program as measure_one does, without the menu or the face switch.
start_program() { # name
    case "$1" in
    analog | digital) start_watched 1100 0 180 140 c0c0c0 5000 -- "$velmo" ;;
    minimal) start_watched 610 330 100 100 efefef 5000 -- "$minimal" ;;
    xclock)
        start_watched 0 0 200 200 ff0000 5000 -- xclock -update 1 -geometry 120x120+10+10 \
            -xrm 'xclock*hourColor:red' -xrm 'xclock*minuteColor:red' -xrm 'xclock*secondColor:red'
        ;;
    esac
}

programs=${VELMO_MEASURE_ONLY:-analog digital minimal xclock}

# Start to first painted frame: one start of each program in turn, `starts` times over.
measure_starts() {
    local pid first_ms name i
    for i in $(seq "$starts"); do
        for name in $programs; do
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
    local name="$1" pid first_ms
    start_program "$name"
    case "$name" in
    analog | digital)
        sleep 1
        open_menu_once
        if [ "$name" = digital ]; then
            local win
            win=$(clock_window)
            eval "$(xdotool getwindowgeometry --shell "$win")"
            xdotool mousemove $((X + 50)) $((Y + 50)) click 3
            sleep 0.5
            xdotool key Down Down Return
            sleep 0.5
            xdotool mousemove 10 790
            # The digital face shows the date in yellow on its black panel.
            "$probe" 1100 0 180 140 ffff00 3000 -- true >/dev/null || {
                echo "the clock did not switch to its digital face" >&2
                exit 1
            }
        fi
        ;;
    esac
    sleep 2
    local a0 x0 m0 v0 w0 a1 x1 m1 v1 w1
    a0=$(cpu_ns "$pid"); x0=$(cpu_ns "$xserver"); m0=$(cpu_ns "$wm"); v0=$(wakeups "$pid"); w0=$(now_ns)
    sleep "$secs"
    a1=$(cpu_ns "$pid"); x1=$(cpu_ns "$xserver"); m1=$(cpu_ns "$wm"); v1=$(wakeups "$pid"); w1=$(now_ns)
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
         "minimal": "minimal Qt window (title every 50 ms)", "xclock": "xclock -update 1"}
base = med["minimal"]["total"] if "minimal" in med else float("nan")
print(f"medians of {sys.argv[3]} rounds of {sys.argv[2]} s; the first frame: median of {sys.argv[4]} "
      "starts of each program, started in turn; one Xvfb + openbox")
print("| program | own CPU, % of a core | own + X server + WM | vs minimal | wake-ups/s | resident | private dirty | start to first painted frame |")
print("|---|---|---|---|---|---|---|---|")
order = [n for n in ["analog", "digital", "minimal", "xclock"] if n in med]
for n in order:
    m = med[n]
    print(f"| {names[n]} | {m['own']:.3f} | {m['total']:.3f} | {m['total'] / base:.2f}x | {m['wake']:.1f} | "
          f"{m['rss']:.1f} MB | {m['pd']:.2f} MB | {statistics.median(firsts[n]):.1f} ms |")
print()
print("first frame, each program's starts: median, quartiles, fastest and slowest")
for n in order:
    f = sorted(firsts[n])
    q1, _, q3 = statistics.quantiles(f, n=4)
    print(f"  {n:8s} {statistics.median(f):6.1f} ms  quartiles {q1:.1f} to {q3:.1f}  range {f[0]:.1f} to {f[-1]:.1f}")
EOF
