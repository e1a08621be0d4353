#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

# Installs what is missing, builds the clock and starts it on this display.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
velmo_install_missing "${velmo_packages_build[@]}"
cmake --preset release
cmake --build --preset release -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "The clock is built (build-release/velmo), but there is no display to show it on: DISPLAY is not set." >&2
    echo "Run this from a desktop session, or set DISPLAY." >&2
    exit 1
fi
exec build-release/velmo
