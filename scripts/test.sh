#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

# Installs what is missing, checks that the C++ files follow .clang-format, builds the presets
# test, sanitize and fuzz (CMakePresets.json), runs the tests of both test builds and a bounded
# fuzz run. Every stage runs, also after another failed (a stage whose build failed is told as
# not run); the command ends with one summary: each stage's
# result, each failed test with the path of its log. Its status is 1 when anything failed or did
# not run. HACKING.md ("The suites") says what runs side by side and why. The logs are kept in
# build-logs/.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
# deps.sh sets -e for its own use; here a failing step is told in the summary, not an end.
set +e
if ! velmo_install_missing "${velmo_packages_build[@]}" "${velmo_packages_test[@]}"; then
    echo "== the packages of scripts/deps.sh could not be installed: nothing was built or run"
    exit 1
fi

jobs="${VELMO_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
# A failed end-to-end group keeps its session's folder: the logs and failure.png.
export VELMO_E2E_KEEP_FAILED=1
logs="$PWD/build-logs"
rm -rf "$logs"
mkdir -p "$logs/failed"
started=$SECONDS

stages=() # in the order of the summary
declare -A result
# stage NAME RESULT: records a stage's result for the summary.
stage() {
    stages+=("$1")
    result[$1]="$2"
}
log_of() { echo "build-logs/${1// /-}.log"; } # a stage's log

# side_by_side VERB (NAME FUNCTION)...: runs each function in the background, its output in
# its log (log_of NAME); prints a line every 20 s while any runs, and one as each ends. Sets
# result[NAME] to passed or FAILED.
side_by_side() {
    local verb="$1" i list start=$SECONDS next=$((SECONDS + 20))
    local -a names=() pids=()
    shift
    while [ $# -gt 0 ]; do
        "$2" >"$(log_of "$1")" 2>&1 &
        pids+=($!)
        names+=("$1")
        stages+=("$1")
        shift 2
    done
    while [ ${#pids[@]} -gt 0 ]; do
        sleep 1
        local -a still=() still_names=()
        for i in "${!pids[@]}"; do
            if kill -0 "${pids[$i]}" 2>/dev/null; then
                still+=("${pids[$i]}")
                still_names+=("${names[$i]}")
                continue
            fi
            local name="${names[$i]}" status=0
            wait "${pids[$i]}" || status=$?
            if [ "$status" = 0 ]; then
                result[$name]=passed
                echo "== $name: passed ($((SECONDS - start)) s)"
            else
                result[$name]=FAILED
                [ "$status" -gt 128 ] && result[$name]+=" (ended by signal $((status - 128)))"
                echo "== $name: ${result[$name]} ($((SECONDS - start)) s); the end of $(log_of "$name"):"
                tail -n 25 "$(log_of "$name")" | sed 's/^/   /'
            fi
        done
        pids=("${still[@]+"${still[@]}"}")
        names=("${still_names[@]+"${still_names[@]}"}")
        if [ ${#pids[@]} -gt 0 ] && [ $SECONDS -ge $next ]; then
            printf -v list '%s, ' "${names[@]#* }"
            echo "… $verb ${list%, }: $((SECONDS - start)) s"
            next=$((SECONDS + 20))
        fi
    done
}

# ctest_run STAGE REPORT ctest-arguments...: ctest with a JUnit report build-logs/REPORT.xml;
# each failed test's output goes into a log of its own in build-logs/failed/REPORT/, and the lines
# naming them into the stage's .failed file for the summary.
ctest_run() {
    local failed folder="$logs/failed/$2" report="$logs/$2.xml" status=0
    failed="$(log_of "$1").failed"
    shift 2
    ctest "$@" --output-junit "$report" || status=$?
    mkdir -p "$folder"
    [ -s "$report" ] && python3 scripts/failed_tests.py "$report" "$folder" >>"$failed"
    return "$status"
}

echo "== format"
if ./scripts/check-format.sh >"$(log_of format)" 2>&1; then
    stage format passed
else
    stage format FAILED
    cat "$(log_of format)"
fi

build_test() { cmake --preset test && cmake --build --preset test -j"$jobs"; }
build_sanitize() { cmake --preset sanitize && cmake --build --preset sanitize -j"$jobs"; }
build_fuzz() { cmake --preset fuzz && cmake --build --preset fuzz -j"$jobs"; }
echo "== the builds test, sanitize and fuzz, side by side"
side_by_side building "build test" build_test "build sanitize" build_sanitize \
    "build fuzz" build_fuzz

tests_test() { ctest_run "tests test" tests-test --preset test -j"$jobs"; }
tests_sanitize() { ctest_run "tests sanitize" tests-sanitize --preset sanitize -j"$jobs"; }

fuzz() {
    local dir="$logs/fuzz" status=0
    rm -rf "$dir"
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

# The stages whose build passed, side by side where the machine has room for the end-to-end
# groups of both test runs at once, else one after another (HACKING.md, "The suites").
runs=()
for pair in "tests test:build test:tests_test" "tests sanitize:build sanitize:tests_sanitize" \
    "fuzz:build fuzz:fuzz"; do
    IFS=: read -r name build fn <<<"$pair"
    if [ "${result[$build]}" = passed ]; then
        runs+=("$name" "$fn")
    else
        stage "$name" "did not run: the $build failed"
    fi
done
echo "== the tests of the normal build; the sanitizer build's offscreen tests and the request" \
    "matrix on Xvfb; fuzzing the typed input for about a minute"
if [ ${#runs[@]} -gt 0 ]; then
    if [ "$jobs" -ge 8 ]; then
        side_by_side testing "${runs[@]}"
    else
        for ((i = 0; i < ${#runs[@]}; i += 2)); do side_by_side testing "${runs[@]:i:2}"; done
    fi
fi

status=0
echo
echo "== summary ($((SECONDS - started)) s; logs in build-logs/)"
for name in "${stages[@]}"; do
    echo "$name: ${result[$name]}"
    case "${result[$name]}" in
    passed*) ;;
    *)
        status=1
        [ -e "$(log_of "$name").failed" ] && cat "$(log_of "$name").failed"
        [ -e "$(log_of "$name")" ] && echo "  log: $(log_of "$name")"
        ;;
    esac
    # ctest's own closing line for each test run
    if [ -e "$(log_of "$name")" ]; then
        grep -h -E '^[0-9]+% tests passed' "$(log_of "$name")" | sed 's/^/  /'
    fi
done
# Every ctest test of both runs, counted from their reports, on one line.
python3 - "$logs"/tests-*.xml <<'COUNT'
import sys, xml.etree.ElementTree as ET
passed = failed = 0
for report in sys.argv[1:]:
    try:
        cases = ET.parse(report).getroot().iter("testcase")
    except (OSError, ET.ParseError):
        continue
    for case in cases:
        if case.get("status") == "run" and case.find("failure") is None:
            passed += 1
        else:
            failed += 1
print(f"tests: {passed} passed, {failed} failed")
COUNT
exit "$status"
