#!/usr/bin/env bash
# The sanitizer job: builds every test and the fuzz targets once with clang's
# AddressSanitizer (LeakSanitizer included), UBSan with undefined behaviour fatal, and
# libFuzzer's coverage, into build-sanitize/; runs the whole suite, then each fuzz target
# searching for FUZZ_SECONDS from its seeds (default 10; 0 runs each seed once and searches
# nothing; longer searches: scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-10}"
cmake -S . -B build-sanitize -G Ninja \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= \
    -DCMAKE_C_FLAGS="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
    -DVELLORAN_SANITIZE=ON -DVELLORAN_FUZZ=ON -DVELLORAN_FUZZ_SECONDS="$seconds" \
    -DVELLORAN_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize --parallel "$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cd build-sanitize
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
