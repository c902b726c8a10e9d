#!/usr/bin/env bash
# Cross-builds the engine, the game, the app's library and their tests for 64-bit ARM with
# Debian's aarch64 toolchain into build-arm64/, and runs the tests under qemu-aarch64.
# The pictures and sounds are the ones the build machine's build made (build/generated/,
# from scripts/build.sh), so the generators are not built again.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -d build/generated ]; then
    echo "test-arm64.sh: build/generated is missing; run scripts/build.sh first" >&2
    exit 1
fi
# -O1 without debug information: the quickest build whose tests run in reasonable time
# under the emulator.
cmake -S . -B build-arm64 -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" \
    -DVELLORAN_GENERATED_DIR="$PWD/build/generated" >/dev/null
cmake --build build-arm64 --parallel "$(nproc)"
cd build-arm64
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
