#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the build machine's, then the
# ARM64 build's under qemu.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
cd ..
bash scripts/test-arm64.sh
