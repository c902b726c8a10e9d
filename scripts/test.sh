#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then the sanitizer job runs them
# all again under AddressSanitizer and UBSan, with each fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
(cd build && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
bash scripts/sanitize.sh
