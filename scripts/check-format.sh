#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

# Checks every tracked C++ file against the checked-in .clang-format, changing nothing; fails
# naming each file that differs. `clang-format -i FILE` puts a file in order.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed (scripts/deps.sh installs it)" >&2; exit 2; }
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
differ=()
for f in "${files[@]}"; do
    clang-format --style=file --dry-run --Werror "$f" >/dev/null 2>&1 || differ+=("$f")
done
if [ ${#differ[@]} -ne 0 ]; then
    echo "check-format: ${#differ[@]} of ${#files[@]} C++ files do not follow .clang-format:"
    printf '    %s\n' "${differ[@]}"
    exit 1
fi
echo "check-format: all ${#files[@]} C++ files follow .clang-format"
