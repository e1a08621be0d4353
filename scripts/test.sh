#!/usr/bin/env bash
# Installs what is missing, builds the clock, its tests and benchmarks, and runs every test:
# the normal build, then the offscreen tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, halting on the first report.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
velmo_install_missing "${velmo_packages_build[@]}" "${velmo_packages_test[@]}"
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen

echo "== build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMO_TESTS=ON -DVELMO_BENCH=ON
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

echo "== sanitizer build and offscreen tests"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELMO_SANITIZE=ON -DVELMO_TESTS=ON -DVELMO_BENCH=OFF
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --output-on-failure -j"$jobs" -LE 'e2e|packaging')

echo "== fuzzing the typed input for about a minute"
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMO_FUZZ=ON -DVELMO_TESTS=OFF -DVELMO_BENCH=OFF
cmake --build build-fuzz -j"$jobs" --target velmo_fuzz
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
