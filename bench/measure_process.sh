#!/usr/bin/env bash
# Whole-process cost of the running clock, beside xclock -update 1 in the same run: CPU per
# second of wall time and per drawn frame (all threads, from /proc/PID/task/*/schedstat),
# resident and private dirty memory (/proc/PID/smaps_rollup), and the time from start to the
# first frame on the screen. Runs on its own Xvfb display with openbox.
#   bench/measure_process.sh [seconds per face, default 30]
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-30}"
velmo="${VELMO_BIN:-build/velmo}"
[ -x "$velmo" ] || { echo "build the clock first: $velmo is missing" >&2; exit 1; }
for tool in Xvfb openbox xdotool xwininfo xclock; do
    command -v "$tool" >/dev/null || { echo "missing $tool (see scripts/deps.sh)" >&2; exit 1; }
done

display=""
for n in $(seq 70 199); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free display number" >&2; exit 1; }

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY="$display"
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

# CPU nanoseconds of all threads of a process.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
mem_kb() { awk -v k="$2:" '$1 == k {print $2}' /proc/"$1"/smaps_rollup; }
now_ns() { date +%s%N; }

report() { # name pid frames wall_ns cpu_ns draws
    awk -v n="$1" -v f="$3" -v w="$4" -v c="$5" -v d="$6" -v rss="$(mem_kb "$2" Rss)" -v pd="$(mem_kb "$2" Private_Dirty)" 'BEGIN {
        printf "%-16s cpu %.4f%% of a core  %7.1f us/new picture  %6.1f us/drawing  rss %5.1f MB  private dirty %4.1f MB\n",
               n, 100 * c / w, c / f / 1000, c / d / 1000, rss / 1024, pd / 1024 }'
}

measure_face() { # face
    local face="$1" t0 t1 pid xpid win
    t0=$(now_ns)
    "$velmo" >/dev/null 2>&1 &
    pid=$!
    pids+=("$pid")
    # Polls for the clock's window to be viewable: the first frame is drawn when it maps.
    win=""
    for _ in $(seq 2000); do
        win=$(xdotool search --onlyvisible --class velmo 2>/dev/null | head -1 || true)
        [ -n "$win" ] && break
        sleep 0.002
    done
    t1=$(now_ns)
    echo "start to first frame on screen ($face start): $(( (t1 - t0) / 1000000 )) ms"
    sleep 1
    if [ "$face" = digital ]; then
        # The menu's second item switches to the digital face.
        eval "$(xdotool getwindowgeometry --shell "$win")"
        xdotool mousemove $((X + 50)) $((Y + 50)) click 3
        sleep 0.4
        xdotool key Down Down Return
        sleep 0.5
        xdotool mousemove 10 700
    fi
    xclock -update 1 -geometry 120x120+10+10 >/dev/null 2>&1 &
    xpid=$!
    pids+=("$xpid")
    sleep 2
    local a0 x0 w0 a1 x1 w1
    a0=$(cpu_ns "$pid"); x0=$(cpu_ns "$xpid"); w0=$(now_ns)
    sleep "$secs"
    a1=$(cpu_ns "$pid"); x1=$(cpu_ns "$xpid"); w1=$(now_ns)
    # Both show a new picture once a second (the clock's second hand or digits, xclock's hand);
    # the clock draws its face into its image at every 50 ms tick, xclock once a second.
    local frames=$(( (w1 - w0) / 1000000000 ))
    local ticks=$(( (w1 - w0) / 50000000 ))
    echo "-- $face face, ${secs}s"
    report "velmo ($face)" "$pid" "$frames" $((w1 - w0)) $((a1 - a0)) "$ticks"
    report "xclock -update 1" "$xpid" "$frames" $((w1 - w0)) $((x1 - x0)) "$frames"
    kill "$pid" "$xpid" 2>/dev/null || true
    wait "$pid" "$xpid" 2>/dev/null || true
}

measure_face analog
measure_face digital
