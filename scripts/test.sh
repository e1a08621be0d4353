#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

# Installs what is missing, checks that the C++ files follow .clang-format, builds the clock,
# its tests and benchmarks, and runs every test:
# the normal build; the offscreen tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, halting on the first report, with the window system's requests to
# every window on Xvfb under each window manager; and a bounded fuzz run. The three
# configurations are the presets test, sanitize and fuzz of CMakePresets.json. The three builds
# run side by side, then the two test runs and the fuzz run: each end-to-end group owns its X
# display, home and folders, and claims two of the cores a test run is given
# (tests/e2e/CMakeLists.txt), so that `ctest -jN` runs at most N / 2 groups at once.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
velmo_install_missing "${velmo_packages_build[@]}" "${velmo_packages_test[@]}"

echo "== format"
./scripts/check-format.sh
jobs="${VELMO_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Runs each (name, function) pair given in the background with its output in a log of its own;
# once each has ended, in the order given, prints its log and whether it passed. Fails if any
# failed.
side_by_side() {
    local names=() pids=() status=0 i
    while [ $# -gt 0 ]; do
        "$2" >"$work/$1.log" 2>&1 &
        names+=("$1")
        pids+=($!)
        shift 2
    done
    for i in "${!pids[@]}"; do
        local result=passed
        wait "${pids[$i]}" || { result=FAILED; status=1; }
        cat "$work/${names[$i]}.log"
        echo "== ${names[$i]}: $result"
    done
    return "$status"
}

build_test() { cmake --preset test && cmake --build --preset test -j"$jobs"; }
build_sanitize() { cmake --preset sanitize && cmake --build --preset sanitize -j"$jobs"; }
build_fuzz() { cmake --preset fuzz && cmake --build --preset fuzz -j"$jobs"; }
# The tests labelled timing hold a real timer to a few milliseconds: they run last, alone. A
# label filter on the command line does not join the sanitize preset's own, so that run leaves
# them out by their names.
timing_names() { ctest --test-dir "$1" -N -L timing | sed -n 's/^ *Test *#[0-9]*: //p' | paste -sd'|'; }
test_test() { ctest --preset test -j"$jobs" -LE timing; }
test_sanitize() { ctest --preset sanitize -j"$jobs" -E "^($(timing_names build-asan))\$"; }
test_timing() { ctest --preset test -L timing && ctest --preset sanitize -L timing; }

fuzz() {
    local dir="$work/fuzz" status=0
    mkdir -p "$dir/corpus" "$dir/artifacts"
    cp tests/fuzz/corpus/* "$dir/corpus/"
    # Leaks are the business of the sanitizer test run; the fonts' caches would be reported here
    # on every input.
    ASAN_OPTIONS=detect_leaks=0:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        build-fuzz/velmo_fuzz -max_total_time="${VELMO_FUZZ_SECONDS:-60}" -timeout=10 \
        -detect_leaks=0 -artifact_prefix="$dir/artifacts/" "$dir/corpus" >"$dir/log" 2>&1 ||
        status=$?
    grep -v -E '^(INFO|#[0-9]+|This plugin)' "$dir/log" | tail -n 40 || true
    if [ "$status" -ne 0 ]; then
        echo "fuzz: FAILED (status $status); the input that failed:"
        for f in "$dir"/artifacts/*; do [ -e "$f" ] && { echo "$f"; base64 "$f"; }; done
        return 1
    fi
    echo "fuzz: $(grep -o 'Done [0-9]* runs' "$dir/log" | tail -1), $(ls "$dir/corpus" | wc -l)" \
        "inputs in the corpus, no crash, hang or sanitizer report"
}

echo "== the builds test, sanitize and fuzz, side by side"
side_by_side test build_test sanitize build_sanitize fuzz build_fuzz

echo "== every test of the normal build; the sanitizer build's offscreen tests and the request" \
    "matrix on Xvfb; fuzzing the typed input for about a minute"
# Side by side where the machine has room for the end-to-end groups of both test runs at once;
# on a smaller one, one after another, so that no more groups run at once than one run lets.
if [ "$jobs" -ge 8 ]; then
    side_by_side test test_test sanitize test_sanitize fuzz fuzz
else
    side_by_side test test_test
    side_by_side sanitize test_sanitize
    side_by_side fuzz fuzz
fi
echo "== the timing tests of both builds, with nothing beside them"
side_by_side timing test_timing
