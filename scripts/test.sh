#!/usr/bin/env bash
# Installs what is missing, builds the clock, its tests and benchmarks, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
velmo_install_missing "${velmo_packages_build[@]}" "${velmo_packages_test[@]}"
jobs="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")
