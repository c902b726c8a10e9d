#!/usr/bin/env bash
# Runs fuzz targets for longer than CI does: bash scripts/fuzz.sh SECONDS [JOBS] [TARGET...]
# (every target when none is named), JOBS at a time (default 2), in the build of
# scripts/sanitize.sh. New inputs go to build-sanitize/fuzz/corpus/<target>/, crashes to
# build-sanitize/fuzz/artifacts/, each run's output to build-sanitize/fuzz/<target>.log; a
# line per target reports its executions and findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:?usage: fuzz.sh SECONDS [JOBS] [TARGET...]}"
jobs="${2:-2}"
shift $(( $# >= 2 ? 2 : 1 ))
fuzz="$PWD/build-sanitize/fuzz"
[ -d "$fuzz" ] || { echo "build the fuzz targets first: bash scripts/sanitize.sh" >&2; exit 2; }
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for program in "$fuzz"/fuzz_*; do targets+=("$(basename "$program" | sed 's/^fuzz_//')"); done
fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
run() {
    local target="$1"
    mkdir -p "$fuzz/corpus/$target" "$fuzz/artifacts"
    local started="$fuzz/$target.started"
    touch "$started"
    local status=0
    "$fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$fuzz/artifacts/$target-" \
        "$fuzz/corpus/$target" "fuzz/corpus/$target" >"$fuzz/$target.log" 2>&1 || status=$?
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$fuzz/$target.log")
    local found
    found=$(find "$fuzz/artifacts" -name "$target-*" -newer "$started" | wc -l)
    echo "$target: ${runs:-?} executions in $seconds s, exit $status, $found finding(s)"
}
export -f run
export fuzz seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run {}'
