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
