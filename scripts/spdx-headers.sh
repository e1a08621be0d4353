#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

# Gives every file of the tree that can hold a comment the two SPDX lines (copyright and
# licence) at its top, in the comment syntax of its kind, when it has none yet; running it again
# changes nothing. Files that cannot hold a comment (pictures, JSON, the fuzz corpus, Debian's
# own formats) are covered by .reuse/dep5 instead and left alone. A file of a kind not named
# here stops the script, so that whoever adds one decides how it is licensed.
#     scripts/spdx-headers.sh           add the lines where missing
#     scripts/spdx-headers.sh --check   change nothing; list the files that lack them
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
[ "${1:-}" = "--check" ] && check=1

# Spelt in two halves so that this script's own code is not read as a licence statement.
tag="SPDX"
copyright_line="${tag}-FileCopyrightText: 2026 Velmo developers"
licence_line="${tag}-License-Identifier: MIT"

# The comment around a line for the file in $1, as "prefix|suffix"; empty when dep5 covers the
# file; "?" for a kind this script does not know.
comment_style() {
    case "$1" in
    LICENSE | LICENSES/* | .reuse/*) echo "" ;;
    *.png | *.json | tests/fuzz/corpus/*) echo "" ;;
    debian/changelog | debian/copyright | debian/source/format) echo "" ;;
    *.cpp | *.h) echo "// |" ;;
    *.py | *.sh | *.cmake | CMakeLists.txt | */CMakeLists.txt | *.desktop | .gitignore | \
        .clang-format | .ci/* | debian/*) echo "# |" ;;
    *.md | *.xml | *.svg | *.qrc) echo "<!-- | -->" ;;
    *.[1-8]) echo '.\" |' ;;
    *) echo "?" ;;
    esac
}

missing=0
unknown=0
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue # deleted but still in the index
    style="$(comment_style "$file")"
    [ -z "$style" ] && continue
    if [ "$style" = "?" ]; then
        echo "$file: no comment syntax known; add its kind to $0 or cover it in .reuse/dep5" >&2
        unknown=1
        continue
    fi
    grep -q "${tag}-License-Identifier:" "$file" && continue
    missing=1
    if [ "$check" -eq 1 ]; then
        echo "$file"
        continue
    fi
    prefix="${style%%|*}"
    suffix="${style#*|}"
    header="$prefix$copyright_line$suffix"$'\n'"$prefix$licence_line$suffix"
    # A man page takes no blank line: roff would print it.
    case "$file" in
    *.[1-8]) ;;
    *) header+=$'\n' ;;
    esac
    tmp="$(mktemp "$file.XXXXXX")"
    # The header goes below a first line that must stay first: an interpreter line or an XML
    # declaration.
    first="$(head -n 1 "$file")"
    if [[ "$first" == "#!"* || "$first" == "<?xml"* ]]; then
        { printf '%s\n' "$first" "$header"; tail -n +2 "$file"; } >"$tmp"
    else
        { printf '%s\n' "$header"; cat "$file"; } >"$tmp"
    fi
    chmod --reference="$file" "$tmp"
    mv "$tmp" "$file"
    echo "added: $file"
done < <(git ls-files -z --cached --others --exclude-standard)

[ "$unknown" -eq 0 ] || exit 1
[ "$check" -eq 1 ] && [ "$missing" -eq 1 ] && exit 1
exit 0
