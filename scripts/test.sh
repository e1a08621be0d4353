#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

# Installs what is missing, checks that the C++ files follow .clang-format, builds the clock,
# its tests and benchmarks, and runs every test:
# the normal build, then the offscreen tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, halting on the first report, with the window system's requests to
# every window on Xvfb under each window manager, then a bounded fuzz run. The three
# configurations are the presets test, sanitize and fuzz of CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
velmo_install_missing "${velmo_packages_build[@]}" "${velmo_packages_test[@]}"

echo "== format"
./scripts/check-format.sh
jobs="${VELMO_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen

echo "== build and test"
cmake --preset test
cmake --build --preset test -j"$jobs"
ctest --preset test -j"$jobs"

echo "== sanitizer build: offscreen tests and the request matrix on Xvfb"
cmake --preset sanitize
cmake --build --preset sanitize -j"$jobs"
ctest --preset sanitize -j"$jobs"

echo "== fuzzing the typed input for about a minute"
cmake --preset fuzz
cmake --build --preset fuzz -j"$jobs"
fuzzdir="$(mktemp -d)"
trap 'rm -rf "$fuzzdir"' EXIT
mkdir -p "$fuzzdir/corpus" "$fuzzdir/artifacts"
cp tests/fuzz/corpus/* "$fuzzdir/corpus/"
# Leaks are the business of the sanitizer test run above; the fonts' caches would be reported
# here on every input.
status=0
ASAN_OPTIONS=detect_leaks=0:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    build-fuzz/velmo_fuzz -max_total_time="${VELMO_FUZZ_SECONDS:-60}" -timeout=10 -detect_leaks=0 \
    -artifact_prefix="$fuzzdir/artifacts/" "$fuzzdir/corpus" >"$fuzzdir/log" 2>&1 || status=$?
grep -v -E '^(INFO|#[0-9]+|This plugin)' "$fuzzdir/log" | tail -n 40 || true
if [ "$status" -ne 0 ]; then
    echo "fuzz: FAILED (status $status); the input that failed:"
    for f in "$fuzzdir"/artifacts/*; do [ -e "$f" ] && { echo "$f"; base64 "$f"; }; done
    exit 1
fi
echo "fuzz: $(grep -o 'Done [0-9]* runs' "$fuzzdir/log" | tail -1), $(ls "$fuzzdir/corpus" | wc -l) inputs in the corpus, no crash, hang or sanitizer report"
